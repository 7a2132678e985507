// Help pages and web links: everything the dialogs open in the desktop's browser or mail
// program goes through OpenUrl, never through a shell.
//
// A dialog with a help page gets its button and the F1 key from AddHelpButton before it
// is translated:
//     AddHelpButton(this, buttonsLayout, "dialogmacros.html");
//     TranslateWindow(this);
// The button is named "btnHelp" with a caption tag, so the window's language group needs
// "<window>_btnHelp_Caption".
#pragma once

#include <functional>
#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QUrl;
class QWidget;

namespace bw {

// The page of the current language (GetDocumentationFolder() + page); when that file is
// missing the English page (program folder + "doc/English/" + page); empty when neither
// exists.
std::string HelpPagePath(const std::string& page);
// Opens HelpPagePath(page); nothing when it is empty.
void OpenHelpPage(const std::string& page);

// Hands the address to the desktop (QDesktopServices), or to the opener a test set.
void OpenUrl(const QUrl& url);
using UrlOpener = std::function<void(const QUrl&)>;
// Replaces the desktop by the opener (an empty one brings the desktop back); returns the
// one before.
UrlOpener SetUrlOpener(UrlOpener opener);

// A "Help" button named btnHelp, appended to the layout (or put in the box's help role),
// that opens the page; F1 anywhere in the dialog opens it too.
QPushButton* AddHelpButton(QDialog* dialog, QBoxLayout* buttons, const char* page);
QPushButton* AddHelpButton(QDialog* dialog, QDialogButtonBox* buttons, const char* page);
// Only the F1 key, for a window that has no room for the button.
void InstallHelpKey(QWidget* window, const char* page);

}  // namespace bw
