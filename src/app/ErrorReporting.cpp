#include "app/ErrorReporting.h"

#include "config/Translation.h"
#include "view/QtText.h"

#include <QMessageBox>
#include <QString>

#include <exception>

namespace bw {

namespace {

void ShowError(QWidget* parent, const QString& detail) {
    QString text = ToQString(TranslateMessage("frmMain_sUnexpectedError"));
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    QMessageBox box(QMessageBox::Critical, ApplicationTitleText(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

bool DeliverShowingErrors(const std::function<bool()>& deliver, QWidget* parent) {
    try {
        return deliver();
    } catch (const std::exception& error) {
        ShowError(parent, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowError(parent, QString());
    }
    return false;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return DeliverShowingErrors([&] { return QApplication::notify(receiver, event); },
                                activeWindow());
}

}  // namespace bw
