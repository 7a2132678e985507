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

#include <QUrl>

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace bw {

// The page of the current language (GetDocumentationFolder() + page); when that file is
// missing the English page (program folder + "doc/English/" + page); empty when neither
// exists.
std::string HelpPagePath(const std::string& page);
// Opens HelpPagePath(page). When there is no such page, or it cannot be opened, a
// message (Help_sPageMissing, Help_sOpenFailed) says so over the active window; false
// then.
bool OpenHelpPage(const std::string& page);

// Hands the address to the desktop (QDesktopServices), or to the opener a test set. When
// that finds no program for it, the message Help_sOpenFailed says so; false then.
bool OpenUrl(const QUrl& url);
// True when the address was handed on.
using UrlOpener = std::function<bool(const QUrl&)>;
// Replaces the desktop by the opener (an empty one brings the desktop back); returns the
// one before.
UrlOpener SetUrlOpener(UrlOpener opener);
// An opener that gives no answer always succeeds.
template <typename Opener>
    requires std::invocable<Opener&, const QUrl&> &&
             std::is_void_v<std::invoke_result_t<Opener&, const QUrl&>>
UrlOpener SetUrlOpener(Opener opener) {
    return SetUrlOpener(UrlOpener([opener = std::move(opener)](const QUrl& url) mutable {
        opener(url);
        return true;
    }));
}

// A "Help" button named btnHelp, appended to the layout (or put in the box's help role),
// that opens the page; F1 anywhere in the dialog opens it too.
QPushButton* AddHelpButton(QDialog* dialog, QBoxLayout* buttons, const char* page);
QPushButton* AddHelpButton(QDialog* dialog, QDialogButtonBox* buttons, const char* page);
// Only the F1 key, for a window that has no room for the button.
void InstallHelpKey(QWidget* window, const char* page);

}  // namespace bw
