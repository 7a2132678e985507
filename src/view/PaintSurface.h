// The widget the board is drawn on: it shows an off-screen image that its owner draws.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace bw {

class PaintSurface : public QWidget {
public:
    explicit PaintSurface(QWidget* parent = nullptr);

    // Drawn into by the board view; the widget only copies it to the screen. It has
    // PixelRatio() device pixels per widget pixel (its devicePixelRatio says so).
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }

    // Called from the paint event when the image is out of date (never presented, or not
    // of the widget's size), to draw it afresh.
    void SetPaintHandler(std::function<void()> handler) { paintHandler_ = std::move(handler); }
    // The image is up to date: copy it to the screen.
    void Present();

    // Device pixels per widget pixel: the screen's, unless one was set (0 follows the
    // screen again).
    qreal PixelRatio() const;
    void SetPixelRatio(qreal ratio) { pixelRatio_ = ratio; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
    std::function<void()> paintHandler_;
    bool current_ = false;
    bool painting_ = false;
    qreal pixelRatio_ = 0;
};

}  // namespace bw
