// Shared pieces of the position-window tests: a temporary configuration with the real
// language files, position files written from records, and answers to modal dialogs.
#pragma once

#include "config/Config.h"
#include "config/ConfigTestSupport.h"
#include "positions/PositionStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bw::test {

inline PositionData Record(std::uint32_t crc, std::string name, std::string moves, bool solved) {
    PositionData record;
    record.levelCrc = crc;
    record.name = std::move(name);
    record.moves = std::move(moves);
    record.solved = solved;
    for (char c : record.moves)
        if (c >= 'A' && c <= 'Z') ++record.pushes;
    return record;
}

inline std::string Lines(const std::vector<PositionData>& records) {
    std::string bytes;
    for (const PositionData& record : records) bytes += PositionLine(record).value();
    return bytes;
}

inline constexpr const char* ModalAnswerName = "bwModalAnswer";

// Runs act on the first modal widget of type T that becomes active; gives up after a few
// seconds so that a dialog that never comes cannot keep a timer alive.
template <typename T, typename Act>
void WhenModal(Act act) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(ModalAnswerName);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act]() mutable {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(widget);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// An answer prepared for a dialog that never came means the test did not do what it says.
inline void ExpectNoUnusedAnswers() {
    for (QTimer* timer : qApp->findChildren<QTimer*>(ModalAnswerName, Qt::FindDirectChildrenOnly)) {
        if (timer->isActive()) ADD_FAILURE() << "a dialog the test expected did not come";
        delete timer;
    }
}

// Input as the window system delivers it, pressed and released at a point of the widget
// (its centre by default).
inline void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons held, QPoint point) {
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget, std::optional<QPoint> at = std::nullopt,
                  Qt::MouseButton button = Qt::LeftButton) {
    const QPoint point = at.value_or(widget->rect().center());
    SendMouse(widget, QEvent::MouseButtonPress, button, button, point);
    SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, point);
}

inline void DoubleClick(QWidget* widget, QPoint point) {
    Click(widget, point);
    SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, point);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, point);
}

inline void PressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) PressKey(widget, c.toUpper().unicode(), QString(c));
}

// Puts the name into the file dialog's name field and accepts, as its Save button does.
// (The dialog leaves a name field that has the focus alone, hence the focus goes first.)
inline void ChooseFile(QFileDialog* dialog, const QString& name) {
    if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
    dialog->selectFile(name);
    static_cast<QDialog*>(dialog)->accept();
}

// Shows the window and lets it be laid out and exposed.
inline bool ShowAndWait(QWidget* window) {
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window->windowHandle() && window->windowHandle()->isExposed()) return true;
    }
    return false;
}

// The configuration in a temporary program folder that holds the shipped language files.
class PositionWindowFixture : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        for (const char* name : {"English.txt", "Deutsch.txt"}) {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/" + name, bytes));
            PutFile(LanguageFile(name), bytes);
        }
        SetLanguageName("English");
        std::filesystem::create_directories(GetUsersFolder());
    }
    void TearDown() override { ExpectNoUnusedAnswers(); }
};

}  // namespace bw::test
