#include "dialogs/Help.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "view/QtText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <utility>

namespace bw {

namespace {

UrlOpener& TestOpener() {
    static UrlOpener opener;
    return opener;
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The failure over the window the player is looking at, with what could not be opened
// on a line of its own.
void ShowOpenFailure(const char* key, const QString& what) {
    QWidget* over = QApplication::activeModalWidget();
    if (over == nullptr) over = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, ApplicationTitleText(),
                    ToQString(TranslateMessage(key)) + QStringLiteral("\n\n") + what,
                    QMessageBox::Ok, over);
    box.exec();
}

// F1 reaches the window when the focused component has no use for it.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QObject* window, std::string page) : QObject(window), page_(std::move(page)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            event->accept();
            OpenHelpPage(page_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string page_;
};

QPushButton* MakeHelpButton(QDialog* dialog, const char* page) {
    QPushButton* button = MakeButton(dialog, "btnHelp", QStringLiteral("Help"));
    button->setAutoDefault(false);
    const std::string name = page;
    QObject::connect(button, &QPushButton::clicked, dialog, [name] { OpenHelpPage(name); });
    InstallHelpKey(dialog, page);
    return button;
}

}  // namespace

std::string HelpPagePath(const std::string& page) {
    const std::string own = GetDocumentationFolder() + page;
    if (IsFile(own)) return own;
    const std::string english = GetProgramFolder() + "doc/English/" + page;
    if (IsFile(english)) return english;
    return {};
}

bool OpenHelpPage(const std::string& page) {
    const std::string path = HelpPagePath(page);
    if (path.empty()) {
        ShowOpenFailure("Help_sPageMissing",
                        PathToQString(GetDocumentationFolder() + page));
        return false;
    }
    return OpenUrl(QUrl::fromLocalFile(PathToQString(path)));
}

bool OpenUrl(const QUrl& url) {
    const bool opened = TestOpener() ? TestOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened) ShowOpenFailure("Help_sOpenFailed", url.toDisplayString(QUrl::PreferLocalFile));
    return opened;
}

UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(TestOpener(), std::move(opener)); }

QPushButton* AddHelpButton(QDialog* dialog, QBoxLayout* buttons, const char* page) {
    QPushButton* button = MakeHelpButton(dialog, page);
    buttons->addWidget(button);
    return button;
}

QPushButton* AddHelpButton(QDialog* dialog, QDialogButtonBox* buttons, const char* page) {
    QPushButton* button = MakeHelpButton(dialog, page);
    buttons->addButton(button, QDialogButtonBox::HelpRole);
    return button;
}

void InstallHelpKey(QWidget* window, const char* page) {
    window->installEventFilter(new HelpKeyFilter(window, page));
}

}  // namespace bw
