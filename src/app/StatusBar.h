// The main window's status bar: one QLabel per configured panel.
//
// The window keeps one StatusBar over its sbStatusbar and calls, for RefreshStatus(full):
//     statusBar.Refresh(game, full);          // steps 1 and 2: panels
//     if (full) RefreshWindowTitle(this, game);  // step 3: window title
// and then updates its position window itself (step 4). Refresh does nothing while the
// status bar is hidden (hidden explicitly, i.e. QWidget::isHidden, so a window that is not
// shown yet still gets its panels once the bar has been switched on).
#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QLabel;
class QStatusBar;
class QWidget;

namespace bw {

class Game;
class StatusContent;

// The room kept free after a panel's text, so neighbouring panels stay apart.
int StatusPanelGap(const QFont& font);
// The width a panel of that kind is given: the text width of its label + its template,
// in the font, and the gap.
int StatusPanelWidth(const QFont& font, int id);

class StatusBar {
public:
    // The bar is borrowed; its panels are made and owned by the bar's widget tree.
    explicit StatusBar(QStatusBar* bar);

    // Reads StatusbarPanelOrder. When the number of panels differs from the number of ids,
    // all panels are replaced by one per id. Then for each panel whose kind refreshes
    // always, or every panel when full: width (only changed when it differs) and text.
    void Refresh(const Game& game, bool full);
    // The same with the content given (tests, or a caller that has one already).
    void Refresh(StatusContent& content, bool full);

    int PanelCount() const { return int(panels_.size()); }
    // Panel j from the left, nullptr out of range.
    QLabel* Panel(int j) const;

private:
    void RebuildPanels(int count);

    QStatusBar* bar_;
    std::vector<QLabel*> panels_;
};

// Sets the window's title by WindowTitle (StatusPanels.h) for the game's level set.
void RefreshWindowTitle(QWidget* window, const Game& game);

}  // namespace bw
