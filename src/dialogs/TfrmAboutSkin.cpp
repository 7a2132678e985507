#include "dialogs/TfrmAboutSkin.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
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

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTag(label, TagCaption);
    return label;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const std::string& text) {
    auto* edit = new QLineEdit(ToQString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setCursorPosition(0);
    return edit;
}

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

TfrmAboutSkin::TfrmAboutSkin(const Skin& skin, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutSkin"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About skin"));

    lblName = MakeLabel(this, "lblName", "Name:");
    edtName = MakeField(this, "edtName", skin.GetName());
    lblAuthor = MakeLabel(this, "lblAuthor", "Author:");
    edtAuthor = MakeField(this, "edtAuthor", skin.GetAuthor());
    lblCopyright = MakeLabel(this, "lblCopyright", "Copyright:");
    edtCopyright = MakeField(this, "edtCopyright", skin.GetCopyright());
    lblWebsite = MakeLabel(this, "lblWebsite", "Website:");
    lblWebsiteLink =
        MakeLink(this, "lblWebsiteLink", skin.GetWebsite(), WebsiteUrl(skin.GetWebsite()));
    lblEmail = MakeLabel(this, "lblEmail", "E-mail:");
    lblEmailLink = MakeLink(this, "lblEmailLink", skin.GetEmail(), EmailUrl(skin.GetEmail()));
    lblDescription = MakeLabel(this, "lblDescription", "Description:");
    memDescription = new QPlainTextEdit(this);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setReadOnly(true);
    // The skin turns each "\n" of the file into CR LF; the box wants one break.
    QString description = ToQString(skin.GetDescription());
    description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memDescription->setPlainText(description);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(lblName, edtName);
    fields->addRow(lblAuthor, edtAuthor);
    fields->addRow(lblCopyright, edtCopyright);
    fields->addRow(lblWebsite, lblWebsiteLink);
    fields->addRow(lblEmail, lblEmailLink);
    fields->addRow(lblDescription, memDescription);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    btnHelp = AddHelpButton(this, buttons, "dialogaboutskin.html");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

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
