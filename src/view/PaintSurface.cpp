#include "view/PaintSurface.h"

#include <QPainter>
#include <QPaintEvent>

namespace bw {

PaintSurface::PaintSurface(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the image, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintSurface::Present() {
    current_ = true;
    // Inside the paint event the image is copied right after the handler returns.
    if (!painting_) update();
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    if ((!current_ || bitmap_.size() != size()) && paintHandler_) {
        painting_ = true;
        paintHandler_();
        painting_ = false;
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), bitmap_, event->rect());
}

}  // namespace bw
