#include "dialogs/TfrmAboutTranslation.h"

#include "config/Translation.h"
#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
#include "view/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

}  // namespace

TfrmAboutTranslation::TfrmAboutTranslation(const std::string& languageName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutTranslation"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About translation"));

    auto text = [&languageName](const char* key) { return Translate(languageName, key, false); };
    lblLanguage = MakeLabel(this, "lblLanguage", "Language:");
    edtLanguage = MakeField(this, "edtLanguage", text("LanguageName"));
    lblVersion = MakeLabel(this, "lblVersion", "Version:");
    edtVersion = MakeField(this, "edtVersion", text("Version"));
    lblTranslator = MakeLabel(this, "lblTranslator", "Translator:");
    edtTranslator = MakeField(this, "edtTranslator", text("Translator"));
    lblWebsite = MakeLabel(this, "lblWebsite", "Website:");
    edtWebsite = MakeField(this, "edtWebsite", text("Website"));
    lblEmail = MakeLabel(this, "lblEmail", "E-mail:");
    edtEmail = MakeField(this, "edtEmail", text("Email"));
    lblNotes = MakeLabel(this, "lblNotes", "Notes:");
    memNotes = new QPlainTextEdit(ToQString(text("Notes")), this);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setReadOnly(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(lblLanguage, edtLanguage);
    fields->addRow(lblVersion, edtVersion);
    fields->addRow(lblTranslator, edtTranslator);
    fields->addRow(lblWebsite, edtWebsite);
    fields->addRow(lblEmail, edtEmail);
    fields->addRow(lblNotes, memNotes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    btnHelp = AddHelpButton(this, buttons, "dialogabouttranslation.html");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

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
