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

qreal PaintSurface::PixelRatio() const {
    return pixelRatio_ > 0 ? pixelRatio_ : devicePixelRatioF();
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    const qreal ratio = PixelRatio();
    const bool fresh = bitmap_.deviceIndependentSize() == QSizeF(size()) &&
                       bitmap_.devicePixelRatio() == ratio;
    if ((!current_ || !fresh) && paintHandler_) {
        painting_ = true;
        paintHandler_();
        painting_ = false;
    }
    QPainter painter(this);
    // The image's own pixels are device pixels.
    const QRectF target(event->rect());
    const qreal own = bitmap_.devicePixelRatio();
    painter.drawImage(target, bitmap_,
                      QRectF(target.x() * own, target.y() * own, target.width() * own,
                             target.height() * own));
}

}  // namespace bw
