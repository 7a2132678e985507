#include "dialogs/TfrmAboutSkin.h"

#include "dialogs/DialogParts.h"
#include "dialogs/Help.h"
#include "view/QtText.h"
#include "view/Skin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace bw {

namespace {

// The text as a link to the address, or as plain text when there is none.
QLabel* MakeLink(QWidget* parent, const char* name, const std::string& text, const QUrl& url) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    const QString shown = ToQString(text);
    if (url.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(shown);
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                shown.toHtmlEscaped()));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
        label->setToolTip(url.toString());
        QObject::connect(label, &QLabel::linkActivated, label,
                         [url](const QString&) { OpenUrl(url); });
    }
    return label;
}

bool HasBlank(const QString& text) {
    for (QChar c : text)
        if (c.isSpace()) return true;
    return false;
}

}  // namespace

QUrl WebsiteUrl(const std::string& website) {
    const QString text = ToQString(website).trimmed();
    if (text.isEmpty() || HasBlank(text) || !text.contains(QLatin1Char('.'))) return {};
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url;
}

QUrl EmailUrl(const std::string& email) {
    QString text = ToQString(email).trimmed();
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) text = text.mid(7);
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (HasBlank(text) || at <= 0 || at == text.size() - 1 ||
        text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(text);
    return url;
}

TfrmAboutSkin::TfrmAboutSkin(const Skin& skin, QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmAboutSkin"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About skin"));

    lblName = MakeCaptionLabel(this, "lblName", QStringLiteral("Name:"));
    edtName = MakeField(this, "edtName", skin.GetName());
    lblAuthor = MakeCaptionLabel(this, "lblAuthor", QStringLiteral("Author:"));
    edtAuthor = MakeField(this, "edtAuthor", skin.GetAuthor());
    lblCopyright = MakeCaptionLabel(this, "lblCopyright", QStringLiteral("Copyright:"));
    edtCopyright = MakeField(this, "edtCopyright", skin.GetCopyright());
    lblWebsite = MakeCaptionLabel(this, "lblWebsite", QStringLiteral("Website:"));
    lblWebsiteLink =
        MakeLink(this, "lblWebsiteLink", skin.GetWebsite(), WebsiteUrl(skin.GetWebsite()));
    lblEmail = MakeCaptionLabel(this, "lblEmail", QStringLiteral("E-mail:"));
    lblEmailLink = MakeLink(this, "lblEmailLink", skin.GetEmail(), EmailUrl(skin.GetEmail()));
    lblDescription = MakeCaptionLabel(this, "lblDescription", QStringLiteral("Description:"));
    // The skin turns each "\n" of the file into CR LF; the box wants one break.
    QString description = ToQString(skin.GetDescription());
    description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memDescription = MakeMemoField(this, "memDescription", description);
    btnOK = MakeOkButton(this);

    auto* fields = new QFormLayout;
    fields->addRow(lblName, edtName);
    fields->addRow(lblAuthor, edtAuthor);
    fields->addRow(lblCopyright, edtCopyright);
    fields->addRow(lblWebsite, lblWebsiteLink);
    fields->addRow(lblEmail, lblEmailLink);
    fields->addRow(lblDescription, memDescription);
    const ButtonRow buttons = MakeButtonRow(this, {btnOK}, "dialogaboutskin.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    TranslateWindow(this);
    resize(460, 340);
    btnOK->setFocus();
}

void TfrmAboutSkin::Run(QWidget* parent, const Skin& skin) {
    TfrmAboutSkin dialog(skin, parent);
    dialog.exec();
}

}  // namespace bw
