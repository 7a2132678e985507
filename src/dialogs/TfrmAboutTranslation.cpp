#include "dialogs/TfrmAboutTranslation.h"

#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "view/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmAboutTranslation::TfrmAboutTranslation(const std::string& languageName, QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmAboutTranslation"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About translation"));

    auto text = [&languageName](const char* key) { return Translate(languageName, key, false); };
    lblLanguage = MakeCaptionLabel(this, "lblLanguage", QStringLiteral("Language:"));
    edtLanguage = MakeField(this, "edtLanguage", text("LanguageName"));
    lblVersion = MakeCaptionLabel(this, "lblVersion", QStringLiteral("Version:"));
    edtVersion = MakeField(this, "edtVersion", text("Version"));
    lblTranslator = MakeCaptionLabel(this, "lblTranslator", QStringLiteral("Translator:"));
    edtTranslator = MakeField(this, "edtTranslator", text("Translator"));
    lblWebsite = MakeCaptionLabel(this, "lblWebsite", QStringLiteral("Website:"));
    edtWebsite = MakeField(this, "edtWebsite", text("Website"));
    lblEmail = MakeCaptionLabel(this, "lblEmail", QStringLiteral("E-mail:"));
    edtEmail = MakeField(this, "edtEmail", text("Email"));
    lblNotes = MakeCaptionLabel(this, "lblNotes", QStringLiteral("Notes:"));
    memNotes = MakeMemoField(this, "memNotes", ToQString(text("Notes")));
    btnOK = MakeOkButton(this);

    auto* fields = new QFormLayout;
    fields->addRow(lblLanguage, edtLanguage);
    fields->addRow(lblVersion, edtVersion);
    fields->addRow(lblTranslator, edtTranslator);
    fields->addRow(lblWebsite, edtWebsite);
    fields->addRow(lblEmail, edtEmail);
    fields->addRow(lblNotes, memNotes);
    const ButtonRow buttons = MakeButtonRow(this, {btnOK}, "dialogabouttranslation.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    TranslateWindow(this);
    resize(420, 320);
    btnOK->setFocus();
}

void TfrmAboutTranslation::Run(QWidget* parent, const std::string& languageName) {
    TfrmAboutTranslation dialog(languageName, parent);
    dialog.exec();
}

}  // namespace bw
