// A store in a temporary folder with the shipped language files, and a board controller
// on an off-screen surface, for the status bar, level list and player tests.
#pragma once

#include "config/Config.h"
#include "config/ConfigTestSupport.h"
#include "level/LevelSet.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/ViewTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw::shelltest {

using test::ConfigFixture;
using test::MakeLevel;
using test::MakeSet;
using test::RecordingSounds;
using test::PutFile;

class ShellFixture : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        for (const char* name : {"English.txt", "Deutsch.txt"}) {
            std::filesystem::create_directories(LanguageFile(""));
            std::filesystem::copy_file(std::string(BW_SOURCE_DIR) + "/data/languages/" + name,
                                       LanguageFile(name));
        }
        SetLanguageName("English");
        game_ = std::make_unique<Game>(surface_, std::make_unique<RecordingSounds>(played_),
                                       [](const QString&) {});
    }
    void TearDown() override { game_.reset(); }

    // A set of levels with the given titles, authors and boards; the set's title.
    struct LevelSpec {
        std::string title;
        std::string author;
        std::vector<std::string> rows;
    };
    void OpenSet(const std::vector<LevelSpec>& specs, const std::string& setTitle = "Set") {
        std::vector<std::unique_ptr<StoredLevel>> levels;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            auto level = MakeLevel(specs[i].rows, std::uint16_t(i));
            level->SetName(specs[i].title);
            level->SetAuthor(specs[i].author);
            levels.push_back(std::move(level));
        }
        auto set = MakeSet(std::move(levels));
        set->SetTitle(setTitle);
        game_->SetLevelSet(std::move(set));
    }

    // A solved (or not) record of the set's level in a position file.
    void SaveRecord(const std::string& path, int level, const std::string& moves,
                    std::uint32_t pushes, bool solved = true) {
        PositionData record;
        record.levelCrc = game_->GetLevelSet()->GetLevel(std::uint16_t(level))->BoardChecksum();
        record.solved = solved;
        record.name = "r" + std::to_string(moves.size());
        record.moves = moves;
        record.pushes = pushes;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(AppendPosition(path, record, true), StoreResult::Done) << path;
    }

    PaintSurface surface_;
    std::vector<std::string> played_;
    std::unique_ptr<Game> game_;
};

inline const std::vector<std::string> SmallBoard = {"#######", "#@ $ .#", "#######"};
inline const std::vector<std::string> OtherBoard = {"######", "#@$ .#", "#    #", "######"};

// Runs the action once on the first modal dialog shown while the returned timer lives
// (the test answers the dialog with it).
inline std::unique_ptr<QTimer> WhenModalShown(std::function<void(QWidget*)> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        raw->stop();
        action(modal);
    });
    timer->start();
    return timer;
}

// Shows the window and waits until the platform has exposed it (bounded).
inline bool ShowAndWait(QWidget* window) {
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!window->isVisible() || !window->windowHandle() ||
           !window->windowHandle()->isExposed()) {
        if (clock.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A left-button event of that type at a point of the widget.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

// The events a double click brings, in the order the system sends them.
inline void DoubleClick(QWidget* widget, QPoint at) {
    Click(widget, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

}  // namespace bw::shelltest
