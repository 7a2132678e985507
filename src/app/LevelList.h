// The level list (lvLevels): one row per level of the game's level set, produced when
// shown, never stored.
//
// The main window makes one over its game, inside pnlLevels:
//     lvLevels = new LevelListView(game, pnlLevels);   // objectName "lvLevels", tag 1
//     lvLevels->ApplyColumnWidths();                   // start-up step 5
//     connect(lvLevels, &LevelListView::levelActivated, ... GoToLevel(index));
//     connect(lvLevels, &LevelListView::aboutLevelRequested, ... level properties);
//     connect(lvLevels, &LevelListView::levelMoveRequested, ... move level from -> to);
//     lvLevels->RefreshLevelList();                    // after anything that changes the set
//     lvLevels->SetReorderEnabled(mode == ModeEdit);   // mode changes
//     lvLevels->SaveColumnWidths();                    // shutdown
// The column captions are the header data of its model, set by TranslateWindow of the
// main window (frmMain_lvLevels_Columns_Items<n>_Caption). The context menu pmLevelsList
// with miLevelsListOpen ("Open", the default item) and miLevelsListAbout (tag 1 each) is
// the list's own child, so the main window's TranslateWindow reaches it.
#pragma once

#include "dialogs/LevelColumns.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QTreeView>

class QAction;
class QMenu;

namespace bw {

class Game;

// Rows of the level list. The row count changes only through Refresh; the cells are read
// from the game's level set whenever the view asks. Qt::UserRole of any cell is the row's
// level index.
class LevelListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LevelListModel(const Game& game, QObject* parent = nullptr);

    // No level set: no rows. Otherwise, when the row count differs from the level count,
    // the rows are replaced in one reset; else the cells of rows first to last (-1: to the
    // end) are announced as changed.
    void Refresh(int first = 0, int last = -1);
    // Whether rows may be dragged and dropped on; the view announces the change.
    void SetReorderEnabled(bool enabled);
    bool ReorderEnabled() const { return reorder_; }
    // The marker on the current level's row (column Nr), drawn afresh on each call.
    static QIcon MarkerIcon();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    const Game& game_;
    int rows_ = 0;
    bool reorder_ = false;
    QString captions_[LevelColumnCount];
    QIcon marker_;
};

class LevelListView : public QTreeView {
    Q_OBJECT
public:
    explicit LevelListView(const Game& game, QWidget* parent = nullptr);

    LevelListModel* Model() const { return model_; }
    // Re-counts the rows and redraws; only the rows in view are announced as changed.
    void RefreshLevelList();
    // Drag and drop reordering; the main window switches it on in edit mode only.
    void SetReorderEnabled(bool enabled);
    bool ReorderEnabled() const { return reorder_; }
    // Selects (and scrolls to) the row; a row outside the list clears the selection.
    void SelectRow(int row);
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Scrolls the row of the current level into view (the selection stays as it is).
    void ShowCurrentLevel(int row);
    // The Nr column's least width: the marker and five digits.
    int NrColumnMinimumWidth() const;

    // Column widths from and to LevelsViewNrWidth, ...TitleWidth, ...AuthorWidth,
    // ...SizeWidth.
    void ApplyColumnWidths();
    void SaveColumnWidths() const;

    // What dropping row from on row to does: levelMoveRequested(from, to) when they
    // differ, then RefreshLevelList and the row to selected. Public so a drop can be driven
    // without a drag session.
    void DropRow(int from, int to);

    QMenu* ContextMenu() const { return pmLevelsList_; }

signals:
    // Double-click or "Open": go to that level.
    void levelActivated(int index);
    // "About level...": the level properties of that level.
    void aboutLevelRequested(int index);
    // A drop in edit mode: move the level numbered from to the number to. The list
    // refreshes itself and selects the row to after the signal has been handled.
    void levelMoveRequested(int from, int to);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptsDrop(const QDropEvent* event) const;

    LevelListModel* model_;
    QMenu* pmLevelsList_;
    QAction* miLevelsListOpen_;
    QAction* miLevelsListAbout_;
    bool reorder_ = false;
    int dragRow_ = -1;
};

}  // namespace bw
