#include "app/StatusBar.h"

#include "view/StatusPanels.h"
#include "config/Config.h"
#include "view/Game.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

namespace bw {

namespace {

// A panel's text cut with "…" at its own right edge, so a long title or a big number never
// runs into the next panel.
class PanelLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(0, 0, -StatusPanelGap(font()), 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

}  // namespace

int StatusPanelGap(const QFont& font) { return QFontMetrics(font).averageCharWidth() * 2; }

int StatusPanelWidth(const QFont& font, int id) {
    return QFontMetrics(font).horizontalAdvance(StatusPanelLabel(id) + StatusPanelTemplate(id)) +
           StatusPanelGap(font);
}

StatusBar::StatusBar(QStatusBar* bar) : bar_(bar) {}

QLabel* StatusBar::Panel(int j) const {
    return j >= 0 && j < PanelCount() ? panels_[std::size_t(j)] : nullptr;
}

void StatusBar::RebuildPanels(int count) {
    for (QLabel* panel : panels_) {
        bar_->removeWidget(panel);
        delete panel;
    }
    panels_.clear();
    for (int j = 0; j < count; ++j) {
        auto* panel = new PanelLabel(bar_);
        // The width is the text's, so no margin may eat into it.
        panel->setContentsMargins(0, 0, 0, 0);
        panel->setMargin(0);
        panel->setFixedWidth(0);
        bar_->addWidget(panel);
        panels_.push_back(panel);
    }
}

void StatusBar::Refresh(const Game& game, bool full) {
    if (bar_->isHidden()) return;
    StatusContent content(game);
    Refresh(content, full);
}

void StatusBar::Refresh(StatusContent& content, bool full) {
    if (bar_->isHidden()) return;
    const std::vector<int> order = GetStatusbarPanelOrder();
    if (PanelCount() != int(order.size())) RebuildPanels(int(order.size()));
    for (std::size_t j = 0; j < order.size(); ++j) {
        const int id = order[j];
        if (!full && !StatusPanelRefreshesAlways(id)) continue;
        QLabel* panel = panels_[j];
        const int width = StatusPanelWidth(bar_->font(), id);
        if (panel->minimumWidth() != width || panel->maximumWidth() != width)
            panel->setFixedWidth(width);
        panel->setText(content.PanelText(id));
    }
}

void RefreshWindowTitle(QWidget* window, const Game& game) {
    window->setWindowTitle(WindowTitle(game.GetLevelSet()));
}

}  // namespace bw
