#include "dialogs/TfrmGotoPosition.h"

#include "dialogs/TranslateWindow.h"

#include <QCloseEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace bw {

TfrmGotoPosition::TfrmGotoPosition(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("frmGotoPosition");
    SetTag(this, TagCaption);
    setWindowTitle("Go to position");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    tbPosition = new QSlider(Qt::Horizontal, this);
    tbPosition->setObjectName("tbPosition");
    tbPosition->setRange(0, 0);
    tbPosition->setTickPosition(QSlider::NoTicks);
    layout->addWidget(tbPosition);
    resize(320, sizeHint().height());
    connect(tbPosition, &QSlider::valueChanged, this, [this](int value) {
        if (!setting_) emit positionChosen(value);
    });
    TranslateWindow(this);
}

void TfrmGotoPosition::SetPosition(int maximum, int position) {
    setting_ = true;
    tbPosition->setMaximum(maximum);
    tbPosition->setValue(position);
    setting_ = false;
}

void TfrmGotoPosition::closeEvent(QCloseEvent* event) {
    // The main window owns the window's life: it destroys it when its command runs.
    event->ignore();
    emit closeRequested();
}

}  // namespace bw
