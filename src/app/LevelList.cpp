#include "app/LevelList.h"

#include "dialogs/TranslateWindow.h"
#include "config/Config.h"
#include "view/Game.h"
#include "view/QtText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace bw {

namespace {

constexpr int MarkerSize = 16;

const StoredLevel* LevelAt(const Game& game, int row) {
    const LevelSet* set = game.GetLevelSet();
    if (set == nullptr || row < 0 || row >= set->GetCount()) return nullptr;
    return set->GetLevel(std::uint16_t(row));
}

}  // namespace

LevelListModel::LevelListModel(const Game& game, QObject* parent)
    : QAbstractTableModel(parent),
      game_(game),
      captions_{QStringLiteral("Nr"), QStringLiteral("Title"), QStringLiteral("Author"),
                QStringLiteral("Size")},
      marker_(MarkerIcon()) {}

QIcon LevelListModel::MarkerIcon() {
    QPixmap pixmap(MarkerSize, MarkerSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A right-pointing arrowhead: "you are here".
    QPainterPath arrow;
    arrow.moveTo(4, 2);
    arrow.lineTo(13, 8);
    arrow.lineTo(4, 14);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(0x80, 0x30, 0x00), 1));
    painter.setBrush(QColor(0xF0, 0x90, 0x20));
    painter.drawPath(arrow);
    painter.end();
    return QIcon(pixmap);
}

void LevelListModel::Refresh(int first, int last) {
    const LevelSet* set = game_.GetLevelSet();
    const int target = set != nullptr ? int(set->GetCount()) : 0;
    if (target != rows_) {
        beginResetModel();
        rows_ = target;
        endResetModel();
        return;
    }
    if (rows_ == 0) return;
    first = std::clamp(first, 0, rows_ - 1);
    last = last < 0 ? rows_ - 1 : std::clamp(last, first, rows_ - 1);
    emit dataChanged(index(first, 0), index(last, LevelColumnCount - 1));
}

void LevelListModel::SetReorderEnabled(bool enabled) { reorder_ = enabled; }

int LevelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int LevelListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : LevelColumnCount;
}

QVariant LevelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const int row = index.row();
    if (role == Qt::UserRole) return row;
    const StoredLevel* level = LevelAt(game_, row);
    if (level == nullptr) return {};
    if (role == Qt::DisplayRole) return LevelColumnText(level, row, index.column());
    if (role == Qt::DecorationRole && index.column() == LevelColumnNr &&
        row == game_.GetCurrentLevel())
        return marker_;
    // Every row is as tall as the one with the marker, so rows keep their height when the
    // marker moves.
    if (role == Qt::SizeHintRole && index.column() == LevelColumnNr)
        return QSize(-1, MarkerSize + 2);
    return {};
}

QVariant LevelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < LevelColumnCount)
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LevelListModel::setHeaderData(int section, Qt::Orientation orientation,
                                   const QVariant& value, int role) {
    if (!TakeColumnCaption(captions_, section, orientation, value, role)) return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags LevelListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (reorder_) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return flags;
}

Qt::DropActions LevelListModel::supportedDropActions() const { return Qt::MoveAction; }

LevelListView::LevelListView(const Game& game, QWidget* parent)
    : QTreeView(parent), model_(new LevelListModel(game, this)) {
    setObjectName(QStringLiteral("lvLevels"));
    SetTag(this, TagCaption);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // keeps the list virtual: no row is measured unseen
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The keys belong to the board.
    setFocusPolicy(Qt::NoFocus);
    // The selection stays visible while another control (or none) has the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    SetReorderEnabled(false);

    pmLevelsList_ = new QMenu(this);
    pmLevelsList_->setObjectName(QStringLiteral("pmLevelsList"));
    miLevelsListOpen_ = pmLevelsList_->addAction(QStringLiteral("Open"));
    miLevelsListOpen_->setObjectName(QStringLiteral("miLevelsListOpen"));
    SetTag(miLevelsListOpen_, TagCaption);
    pmLevelsList_->setDefaultAction(miLevelsListOpen_);
    miLevelsListAbout_ = pmLevelsList_->addAction(QStringLiteral("About level..."));
    miLevelsListAbout_->setObjectName(QStringLiteral("miLevelsListAbout"));
    SetTag(miLevelsListAbout_, TagCaption);
    connect(miLevelsListOpen_, &QAction::triggered, this, [this] {
        if (const int row = SelectedRow(); row >= 0) emit levelActivated(row);
    });
    connect(miLevelsListAbout_, &QAction::triggered, this, [this] {
        if (const int row = SelectedRow(); row >= 0) emit aboutLevelRequested(row);
    });
}

void LevelListView::RefreshLevelList() {
    // Rows are produced when they are shown, so announcing the rows in view is enough: the
    // others are produced afresh when scrolled to, and a set of 65,535 levels costs what
    // a set of ten does.
    int first = 0;
    int last = -1;  // to the end
    if (const QModelIndex top = indexAt(QPoint(0, 0)); top.isValid()) first = top.row();
    if (const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1)); bottom.isValid())
        last = bottom.row();
    else if (!isVisible())
        last = first;
    model_->Refresh(first, last);
    viewport()->update();
}

void LevelListView::SetReorderEnabled(bool enabled) {
    reorder_ = enabled;
    if (enabled != model_->ReorderEnabled()) {
        model_->SetReorderEnabled(enabled);
        RefreshLevelList();  // the rows' flags change
    }
    setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(enabled);
    setDragDropMode(enabled ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void LevelListView::ShowCurrentLevel(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    scrollTo(model_->index(row, LevelColumnNr));
}

void LevelListView::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, LevelColumnNr);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int LevelListView::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    return rows.front().data(Qt::UserRole).toInt();
}

int LevelListView::NrColumnMinimumWidth() const {
    // The marker, a gap and five digits, inside the cell's margins.
    return MarkerSize + 4 + fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
}

void LevelListView::ApplyColumnWidths() {
    setColumnWidth(LevelColumnNr, std::max(GetLevelsViewNrWidth(), NrColumnMinimumWidth()));
    setColumnWidth(LevelColumnTitle, GetLevelsViewTitleWidth());
    setColumnWidth(LevelColumnAuthor, GetLevelsViewAuthorWidth());
    setColumnWidth(LevelColumnSize, GetLevelsViewSizeWidth());
}

void LevelListView::SaveColumnWidths() const {
    SetLevelsViewNrWidth(columnWidth(LevelColumnNr));
    SetLevelsViewTitleWidth(columnWidth(LevelColumnTitle));
    SetLevelsViewAuthorWidth(columnWidth(LevelColumnAuthor));
    SetLevelsViewSizeWidth(columnWidth(LevelColumnSize));
}

void LevelListView::DropRow(int from, int to) {
    const int rows = model_->rowCount();
    if (from < 0 || from >= rows || to < 0 || to >= rows) return;
    if (from != to) emit levelMoveRequested(from, to);
    RefreshLevelList();
    SelectRow(to);
}

void LevelListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    clearFocus();
}

void LevelListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (const int row = SelectedRow(); row >= 0) emit levelActivated(row);
}

void LevelListView::contextMenuEvent(QContextMenuEvent* event) {
    pmLevelsList_->exec(event->globalPos());
}

void LevelListView::startDrag(Qt::DropActions) {
    const int row = SelectedRow();
    if (!reorder_ || row < 0) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model_->mimeData(selectionModel()->selectedIndexes()));
    dragRow_ = row;
    drag->exec(Qt::MoveAction);
    dragRow_ = -1;
}

bool LevelListView::AcceptsDrop(const QDropEvent* event) const {
    return reorder_ && dragRow_ >= 0 && event->source() == this &&
           indexAt(event->position().toPoint()).isValid();
}

void LevelListView::dragEnterEvent(QDragEnterEvent* event) {
    if (reorder_ && dragRow_ >= 0 && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void LevelListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!AcceptsDrop(event)) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);  // scrolling at the edges, the drop indicator
    event->acceptProposedAction();
}

void LevelListView::dropEvent(QDropEvent* event) {
    const bool accepted = AcceptsDrop(event);
    const int to = accepted ? indexAt(event->position().toPoint()).row() : -1;
    const int from = dragRow_;
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (!accepted) {
        event->ignore();
        return;
    }
    // The move is ours; the drag must not remove anything from the model.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    DropRow(from, to);
}

}  // namespace bw
