// What a language file says about itself (frmAboutTranslation): the reserved keys
// LanguageName, Version, Translator, Website, Email and Notes, read without falling back
// to English, so a key the file lacks shows as an empty field.
//
// Use (the settings dialog's "About translation..." for the selected language, the about
// box's translation "More..." for the current one):
//   TfrmAboutTranslation::Run(this, GetLanguageName());
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

class TfrmAboutTranslation : public QDialog {
    Q_OBJECT

public:
    // Translated in the current language; the fields come from languageName's file.
    explicit TfrmAboutTranslation(const std::string& languageName, QWidget* parent = nullptr);

    static void Run(QWidget* parent, const std::string& languageName);

    QLabel* lblLanguage;
    QLineEdit* edtLanguage;
    QLabel* lblVersion;
    QLineEdit* edtVersion;
    QLabel* lblTranslator;
    QLineEdit* edtTranslator;
    QLabel* lblWebsite;
    QLineEdit* edtWebsite;
    QLabel* lblEmail;
    QLineEdit* edtEmail;
    QLabel* lblNotes;
    QPlainTextEdit* memNotes;
    QPushButton* btnOK;
    QPushButton* btnHelp;
};

}  // namespace bw
