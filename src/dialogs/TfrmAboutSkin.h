// The skin information dialog (frmAboutSkin): what the skin file's header says about it.
//
// Use (actViewSkinAbout and the about box's skin "More..." button):
//   TfrmAboutSkin::Run(this, game.GetSkin());
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QUrl;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

class Skin;

// The address a website text opens, or an empty one when the text does not look like an
// address ("Unknown", blanks inside); "www.a.org" becomes "http://www.a.org".
QUrl WebsiteUrl(const std::string& website);
// "mailto:" + the address, or an empty one when the text is not an e-mail address.
QUrl EmailUrl(const std::string& email);

class TfrmAboutSkin : public QDialog {
    Q_OBJECT

public:
    // Translated and filled from the skin.
    explicit TfrmAboutSkin(const Skin& skin, QWidget* parent = nullptr);

    static void Run(QWidget* parent, const Skin& skin);

    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblAuthor;
    QLineEdit* edtAuthor;
    QLabel* lblCopyright;
    QLineEdit* edtCopyright;
    QLabel* lblWebsite;
    QLabel* lblWebsiteLink;  // a link when the text is an address, else the plain text
    QLabel* lblEmail;
    QLabel* lblEmailLink;
    QLabel* lblDescription;
    QPlainTextEdit* memDescription;
    QPushButton* btnOK;
    QPushButton* btnHelp;
};

}  // namespace bw
