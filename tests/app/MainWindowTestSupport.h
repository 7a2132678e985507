// The main window started on a throw-away program folder (languages, the Circle skin, an
// empty users folder) in program-folder mode, and the answering of its modal dialogs.
#pragma once

#include "app/LevelList.h"
#include "app/TfrmMain.h"
#include "config/Config.h"
#include "config/ConfigTestSupport.h"
#include "config/Translation.h"
#include "level/LevelSetFormats.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"
#include "view/SoundPlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThread>
#include <QWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw::mainwindowtest {

using test::FileText;
using test::PutFile;
using test::TempFolder;

class SilentSounds : public SoundPlayer {
public:
    void Play(const std::string&) override {}
};

// Answers every modal dialog that comes up while it lives, once each, with the handler;
// keeps what it saw.
class DialogAnswerer {
public:
    using Handler = std::function<void(QWidget* dialog)>;

    explicit DialogAnswerer(Handler handler) : handler_(std::move(handler)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == last_.data()) return;
            last_ = modal;
            seen_.push_back(modal->metaObject()->className());
            if (auto* box = qobject_cast<QMessageBox*>(modal)) messages_.push_back(box->text());
            handler_(modal);
        });
        timer_.start(5);
    }

    int Count() const { return int(seen_.size()); }
    const std::vector<std::string>& Seen() const { return seen_; }
    const std::vector<QString>& Messages() const { return messages_; }

private:
    Handler handler_;
    QTimer timer_;
    QPointer<QWidget> last_;
    std::vector<std::string> seen_;
    std::vector<QString> messages_;
};

// Says yes (or OK) to a message box and accepts any other dialog.
inline void SayYes(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::Ok})
            if (QAbstractButton* button = box->button(b)) {
                button->click();
                return;
            }
    }
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->accept();
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Key press and release as the window system delivers them (through the application).
inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

inline void MouseEvent(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void MouseClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    MouseEvent(widget, QEvent::MouseButtonPress, at, button, button);
    MouseEvent(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline QString Tr(const std::string& language, const std::string& key) {
    return ToQString(Translate(language, key, true));
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        namespace fs = std::filesystem;
        system_.programFolder = temp_.Path() + "prog/";
        system_.documentsFolder = temp_.Path() + "docs/";
        system_.loginName = "tester";
        system_.localeId = 9;
        const fs::path data = fs::path(BW_SOURCE_DIR) / "data";
        fs::create_directories(system_.programFolder + "languages");
        for (const char* name : {"English.txt", "Deutsch.txt"})
            fs::copy_file(data / "languages" / name, system_.programFolder + "languages/" + name);
        fs::create_directories(system_.programFolder + "skins");
        fs::copy(data / "skins" / "Circle", system_.programFolder + "skins/Circle",
                 fs::copy_options::recursive);
        fs::create_directories(system_.programFolder + "users");
        fs::create_directories(system_.programFolder + "levels");
    }

    void TearDown() override { window_.reset(); }

    // The solver's progress dialog shows this animation; the solver tests need it there.
    void InstallSolverAnimation() {
        namespace fs = std::filesystem;
        fs::create_directories(system_.programFolder + "animations");
        fs::copy_file(fs::path(BW_SOURCE_DIR) / "data/animations/aviSolver.png",
                      system_.programFolder + "animations/aviSolver.png");
    }

    // The first-run configuration, then settings for the test; the window starts later.
    void Configure(bool askForPlayer = false) {
        InitConfig(system_);
        WriteFirstRunDefaults();
        SetAskForPlayerAtStartup(askForPlayer);
        SetAutoLevelAdvance(false);
        SetWhenSaveSolution(0);
        SetActiveLevelSet(std::string());
    }

    void Start(std::vector<std::string> arguments = {}) {
        window_ = std::make_unique<TfrmMain>(system_, std::move(arguments),
                                             std::make_unique<SilentSounds>());
        window_->show();
        ASSERT_TRUE(WaitFor([this] {
            return window_->windowHandle() && window_->windowHandle()->isExposed();
        }));
        window_->UpdateActions();
    }

    // Runs a command as a menu would: with its enable rule evaluated first.
    void Run(QAction* command, int line = __builtin_LINE()) {
        window_->UpdateActions();
        ASSERT_TRUE(command->isEnabled())
            << command->objectName().toStdString() << " run at line " << line;
        command->trigger();
    }

    // Ends the run (shutdown writes its keys).
    void Stop() { window_.reset(); }

    std::string WriteLevels(const std::string& name, const std::string& text) {
        const std::string path = system_.programFolder + "levels/" + name;
        PutFile(path, text);
        return path;
    }

    TfrmMain& Window() { return *window_; }
    Game& GetGame() { return window_->GetGame(); }
    const PlayingLevel& Playing() { return *GetGame().GetPlayingLevel(); }
    Square SquareAt(int x, int y) {
        return GetGame().GetActiveLevel()->GetSquare(std::uint8_t(x), std::uint8_t(y));
    }

    // The middle of a square on the board, in board pixels.
    QPoint PixelOf(int x, int y) {
        const FieldGeometry g = GetGame().Geometry();
        return {g.originX + x * g.stepX + g.stepX / 2, g.originY + y * g.stepY + g.stepY / 2};
    }
    void ClickSquare(int x, int y) {
        MouseClick(window_->pbField, PixelOf(x, y));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        KeyClick(window_.get(), key, modifiers);
    }

    std::string PersonalFile() const { return system_.programFolder + "users/tester.sav"; }

    TempFolder temp_;
    SystemValues system_;
    std::unique_ptr<TfrmMain> window_;
};

}  // namespace bw::mainwindowtest
