#include "dialogs/TfrmAbout.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Help.h"
#include "view/QtText.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace bw {

namespace {

// A text of the program, a skin or a level set: shown as it is, never translated.
QLabel* MakePlainLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeMoreButton(QWidget* parent, const char* name) {
    QPushButton* button = MakeButton(parent, name, QStringLiteral("More..."));
    button->setAutoDefault(false);
    return button;
}

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

TfrmAbout::TfrmAbout(AboutBoxContent content, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), content_(std::move(content)) {
    setObjectName(QStringLiteral("frmAbout"));

    // Without a border of its own the window draws one, so it stands apart from the one
    // beneath.
    pnlBorder = new QFrame(this);
    pnlBorder->setObjectName(QStringLiteral("pnlBorder"));
    pnlBorder->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBorder->setLineWidth(2);

    lblProgramName = MakePlainLabel(pnlBorder, "lblProgramName", ApplicationTitleText());
    QFont big = lblProgramName->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    lblProgramName->setFont(big);
    lblVersion = MakeCaptionLabel(pnlBorder, "lblVersion", QStringLiteral("Version: "));
    lblSkinAuthorCaption =
        MakeCaptionLabel(pnlBorder, "lblSkinAuthorCaption", QStringLiteral("Skin author:"));
    lblSkinAuthor = MakePlainLabel(pnlBorder, "lblSkinAuthor", ToQString(content_.skinAuthor));
    btnSkinMore = MakeMoreButton(pnlBorder, "btnSkinMore");
    lblLevelSetAuthorCaption = MakeCaptionLabel(pnlBorder, "lblLevelSetAuthorCaption",
                                                QStringLiteral("Level set author:"));
    lblLevelSetAuthor =
        MakePlainLabel(pnlBorder, "lblLevelSetAuthor", ToQString(content_.levelSetAuthor));
    btnLevelSetMore = MakeMoreButton(pnlBorder, "btnLevelSetMore");
    btnLevelSetMore->setEnabled(content_.levelCurrent);
    lblTranslatorCaption =
        MakeCaptionLabel(pnlBorder, "lblTranslatorCaption", QStringLiteral("Translator:"));
    lblTranslator = MakePlainLabel(pnlBorder, "lblTranslator", {});
    btnTranslationMore = MakeMoreButton(pnlBorder, "btnTranslationMore");

    const QString address = QString::fromLatin1(ProgramWebAddress);
    lblWebAddress = new QLabel(pnlBorder);
    lblWebAddress->setObjectName(QStringLiteral("lblWebAddress"));
    lblWebAddress->setTextFormat(Qt::RichText);
    lblWebAddress->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    lblWebAddress->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    lblWebAddress->setContextMenuPolicy(Qt::CustomContextMenu);
    pmWebAddress = new QMenu(this);
    pmWebAddress->setObjectName(QStringLiteral("pmWebAddress"));
    miCopyWebAddress = new QAction(QStringLiteral("Copy"), pmWebAddress);
    miCopyWebAddress->setObjectName(QStringLiteral("miCopyWebAddress"));
    SetTag(miCopyWebAddress, TagCaption);
    pmWebAddress->addAction(miCopyWebAddress);

    btnOK = MakeOkButton(pnlBorder);

    auto* credits = new QGridLayout;
    credits->addWidget(lblSkinAuthorCaption, 0, 0);
    credits->addWidget(lblSkinAuthor, 0, 1);
    credits->addWidget(btnSkinMore, 0, 2);
    credits->addWidget(lblLevelSetAuthorCaption, 1, 0);
    credits->addWidget(lblLevelSetAuthor, 1, 1);
    credits->addWidget(btnLevelSetMore, 1, 2);
    credits->addWidget(lblTranslatorCaption, 2, 0);
    credits->addWidget(lblTranslator, 2, 1);
    credits->addWidget(btnTranslationMore, 2, 2);
    credits->setColumnStretch(1, 1);
    const ButtonRow bottom = MakeButtonRow(this, {btnOK}, nullptr, lblWebAddress);
    auto* inner = new QVBoxLayout(pnlBorder);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(lblProgramName);
    inner->addWidget(lblVersion);
    inner->addSpacing(12);
    inner->addLayout(credits);
    inner->addSpacing(12);
    inner->addLayout(bottom.layout);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlBorder);

    connect(btnSkinMore, &QPushButton::clicked, this, [this] { Call(content_.showSkinAbout); });
    connect(btnLevelSetMore, &QPushButton::clicked, this,
            [this] { Call(content_.showLevelSetProperties); });
    connect(btnTranslationMore, &QPushButton::clicked, this,
            [this] { Call(content_.showTranslationAbout); });
    connect(lblWebAddress, &QLabel::linkActivated, this,
            [this](const QString&) { lblWebAddressLinkActivated(); });
    connect(lblWebAddress, &QWidget::customContextMenuRequested, this,
            &TfrmAbout::lblWebAddressContextMenu);
    connect(miCopyWebAddress, &QAction::triggered, this, &TfrmAbout::miCopyWebAddressClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    TranslateWindow(this);

    const QString version = QCoreApplication::applicationVersion();
    lblVersion->setText(lblVersion->text() +
                        (version.isEmpty() ? ToQString(TranslateMessage("frmAbout_sUnknown"))
                                           : version));
    lblTranslator->setText(ToQString(TranslateMessage("Translator")));
    setWindowTitle(ApplicationTitleText());
    btnOK->setFocus();
}

void TfrmAbout::lblWebAddressLinkActivated() {
    OpenUrl(QUrl(QString::fromLatin1(ProgramWebAddress)));
}

void TfrmAbout::lblWebAddressContextMenu(const QPoint& point) {
    pmWebAddress->exec(lblWebAddress->mapToGlobal(point));
}

void TfrmAbout::miCopyWebAddressClick() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(ProgramWebAddress));
}

void TfrmAbout::Run(QWidget* parent, const AboutBoxContent& content) {
    TfrmAbout dialog(content, parent);
    dialog.exec();
}

}  // namespace bw
