// What the program does with an error that escapes an event handler: it is shown in a
// message box, and the program goes on.
#pragma once

#include <QApplication>

#include <functional>

class QWidget;

namespace bw {

// Runs the delivery of one event; an exception thrown from it is shown over the parent
// (the translated "frmMain_sUnexpectedError", then the error's own text) and the event
// counts as not handled.
bool DeliverShowingErrors(const std::function<bool()>& deliver, QWidget* parent);

// The program's application: every event goes through DeliverShowingErrors, over the
// active window.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace bw
