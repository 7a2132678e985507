#include "dialogs/TfrmChooseLevel.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "level/LevelSet.h"
#include "level/SkinMiniature.h"
#include "view/QtText.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <span>

namespace bw {

namespace {

// Enough miniatures for many screens of the icon view; one is 9 KB, and drawing one again
// costs microseconds, so a set of 65,535 levels never holds them all.
constexpr int MiniatureCacheSize = 4096;

constexpr int ImageSize = 16;

bool IsSolutionColumn(int column) {
    return column >= ChooseColumnGeneralByMoves && column <= ChooseColumnPersonalByPushes;
}
bool IsGeneralColumn(int column) {
    return column == ChooseColumnGeneralByMoves || column == ChooseColumnGeneralByPushes;
}
bool IsByMovesColumn(int column) {
    return column == ChooseColumnGeneralByMoves || column == ChooseColumnPersonalByMoves;
}

void DrawPerson(QPainter& p, qreal x, qreal scale, const QColor& colour) {
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(x + 2 * scale, 1.5, 5 * scale, 5 * scale));
    p.drawRoundedRect(QRectF(x, 1.5 + 5.5 * scale, 9 * scale, 7 * scale), 3 * scale, 3 * scale);
}

// The images of the solution columns: whose list (two persons: the general one, one: the
// player's) and by what it is best (M moves, P pushes).
QIcon DrawColumnImage(bool general, bool byMoves) {
    QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (general) {
        DrawPerson(p, 0.5, 0.8, QColor(120, 170, 120));
        DrawPerson(p, 4.5, 0.8, QColor(80, 150, 80));
    } else {
        DrawPerson(p, 1.5, 0.9, QColor(80, 130, 220));
    }
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(byMoves ? QColor(30, 60, 200) : QColor(200, 60, 30));
    p.drawText(QRectF(8, 7, 8, 9), Qt::AlignCenter, byMoves ? QStringLiteral("M") : QStringLiteral("P"));
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

enum class ToolImage { Icons, Details, OnlyUnsolved };

QIcon DrawToolImage(ToolImage kind) {
    QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (kind) {
    case ToolImage::Icons:
        // Four little boards.
        for (int i = 0; i < 4; ++i) {
            const QRect r(1 + (i % 2) * 8, 1 + (i / 2) * 8, 6, 6);
            p.fillRect(r, QColor(169, 122, 98));
            p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
            p.fillRect(QRect(r.x() + 2, r.y() + 2, 2, 2), i % 3 == 0 ? QColor(255, 0, 0) : QColor(0, 200, 0));
        }
        break;
    case ToolImage::Details:
        for (int row = 0; row < 4; ++row) {
            p.fillRect(QRect(1, 2 + row * 4, 3, 2), QColor(60, 80, 120));
            p.fillRect(QRect(6, 2 + row * 4, 9, 2), QColor(110, 120, 140));
        }
        break;
    case ToolImage::OnlyUnsolved: {
        // An object off its store, and a funnel over it.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath funnel;
        funnel.moveTo(1.5, 1.5);
        funnel.lineTo(14.5, 1.5);
        funnel.lineTo(9.5, 7.5);
        funnel.lineTo(6.5, 7.5);
        funnel.closeSubpath();
        p.setPen(QPen(QColor(70, 90, 140), 1));
        p.setBrush(QColor(150, 180, 230));
        p.drawPath(funnel);
        p.setPen(QPen(QColor(140, 0, 0), 1));
        p.setBrush(QColor(230, 30, 30));
        p.drawRect(QRectF(4.5, 9.5, 6, 5.5));
        break;
    }
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// The icon view paints each item's miniature; the detail view never asks for one.
class MiniatureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant picture = index.data(ChooseMiniatureRole);
        if (picture.canConvert<QPixmap>()) {
            option->icon = QIcon(picture.value<QPixmap>());
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = QSize(MiniatureSize, MiniatureSize);
        }
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    }
};

}  // namespace

QImage LevelMiniatureImage(const Level& level) {
    std::array<std::uint8_t, MiniatureColorBytes> color{};
    std::array<std::uint8_t, MiniatureMaskBytes> mask{};
    SkinMiniature miniature{std::span(color), std::span(mask)};
    miniature.DrawLevel(level);
    QImage image(MiniatureSize, MiniatureSize, QImage::Format_ARGB32);
    for (int y = 0; y < MiniatureSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < MiniatureSize; ++x) {
            const std::size_t pixel = std::size_t(y) * MiniatureSize + std::size_t(x);
            line[x] = mask[pixel] == MiniatureMaskBlack
                          ? qRgb(color[pixel * 3], color[pixel * 3 + 1], color[pixel * 3 + 2])
                          : qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

// ---- ChooseLevelModel --------------------------------------------------------------------

ChooseLevelModel::ChooseLevelModel(const LevelSet* set, std::vector<PositionData> general,
                                   std::vector<PositionData> personal, QString noSolution,
                                   QObject* parent)
    : QAbstractTableModel(parent),
      set_(set),
      general_(std::move(general)),
      personal_(std::move(personal)),
      generalIndex_(general_),
      personalIndex_(personal_),
      noSolution_(std::move(noSolution)),
      captions_{QStringLiteral("Nr"), QStringLiteral("Title"), QStringLiteral("Author"),
                QStringLiteral("Size"), QStringLiteral("Solution"), QStringLiteral("Solution"),
                QStringLiteral("Solution"), QStringLiteral("Solution")},
      miniatures_(MiniatureCacheSize) {
    for (int column = ChooseColumnGeneralByMoves; column <= ChooseColumnPersonalByPushes; ++column)
        columnImages_[column - ChooseColumnGeneralByMoves] =
            DrawColumnImage(IsGeneralColumn(column), IsByMovesColumn(column));
    columnHints_[0] = ToQString(TranslateMessage("frmChooseLevel_sGeneralBestByMoves"));
    columnHints_[1] = ToQString(TranslateMessage("frmChooseLevel_sGeneralBestByPushes"));
    columnHints_[2] = ToQString(TranslateMessage("frmChooseLevel_sPersonalBestByMoves"));
    columnHints_[3] = ToQString(TranslateMessage("frmChooseLevel_sPersonalBestByPushes"));

    const int count = set_ != nullptr ? int(set_->GetCount()) : 0;
    crcs_.resize(std::size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        const StoredLevel* level = set_->GetLevel(std::uint16_t(k));
        if (level != nullptr) crcs_[std::size_t(k)] = level->BoardChecksum();
        // Unsolved: the personal list has no solution for the level (a general one does
        // not count).
        bool solved = false;
        for (std::size_t i : personalIndex_.Of(crcs_[std::size_t(k)]))
            if (personal_[i].solved) {
                solved = true;
                break;
            }
        if (!solved) unsolved_.push_back(k);
    }
}

void ChooseLevelModel::SetOnlyUnsolved(bool only) {
    if (only == onlyUnsolved_) return;
    beginResetModel();
    onlyUnsolved_ = only;
    endResetModel();
}

int ChooseLevelModel::LevelOfRow(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    return onlyUnsolved_ ? unsolved_[std::size_t(row)] : row;
}

int ChooseLevelModel::RowOfLevel(int level) const {
    if (level < 0 || level >= int(crcs_.size())) return -1;
    if (!onlyUnsolved_) return level;
    const auto it = std::lower_bound(unsolved_.begin(), unsolved_.end(), level);
    return it != unsolved_.end() && *it == level ? int(it - unsolved_.begin()) : -1;
}

int ChooseLevelModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return onlyUnsolved_ ? int(unsolved_.size()) : int(crcs_.size());
}

int ChooseLevelModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChooseColumnCount;
}

QString ChooseLevelModel::SolutionText(int level, int column) const {
    const bool general = IsGeneralColumn(column);
    const std::vector<PositionData>& records = general ? general_ : personal_;
    const PositionIndex& index = general ? generalIndex_ : personalIndex_;
    MovesPushes byMoves;
    MovesPushes byPushes;
    BestSolutions(records, index.Of(crcs_[std::size_t(level)]), byMoves, byPushes);
    const MovesPushes best = IsByMovesColumn(column) ? byMoves : byPushes;
    if (best == NoSolution) return noSolution_;
    return QString::number(best.moves) + QLatin1Char('/') + QString::number(best.pushes);
}

QPixmap ChooseLevelModel::Miniature(int level) const {
    if (const QPixmap* kept = miniatures_.object(level)) return *kept;
    const StoredLevel* stored = set_->GetLevel(std::uint16_t(level));
    if (stored == nullptr) return {};
    // On a tile of its own size: a small level sits in the tile's top-left corner, and the
    // tile shows where its picture ends.
    QImage tile(MiniatureSize, MiniatureSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(238, 238, 238));
    {
        QPainter painter(&tile);
        painter.setPen(QColor(205, 205, 205));
        painter.drawRect(0, 0, MiniatureSize - 1, MiniatureSize - 1);
        painter.drawImage(0, 0, LevelMiniatureImage(*stored));
    }
    auto* picture = new QPixmap(QPixmap::fromImage(tile));
    ++drawn_;
    const QPixmap result = *picture;
    miniatures_.insert(level, picture);
    return result;
}

QVariant ChooseLevelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int level = LevelOfRow(index.row());
    if (level < 0) return {};
    if (role == Qt::UserRole) return level;
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (IsSolutionColumn(column)) return SolutionText(level, column);
        return LevelColumnText(set_->GetLevel(std::uint16_t(level)), level, column);
    case ChooseMiniatureRole:
        if (column != ChooseColumnNr) return {};
        return Miniature(level);
    case Qt::ToolTipRole:
        // The icon view shows only the number; the title comes with the pointer.
        if (column != ChooseColumnNr) return {};
        if (const StoredLevel* stored = set_->GetLevel(std::uint16_t(level)))
            return ToQString(stored->GetName());
        return {};
    case Qt::TextAlignmentRole:
        if (column == ChooseColumnNr || IsSolutionColumn(column))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant ChooseLevelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ChooseColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: return captions_[section];
    case Qt::DecorationRole:
        if (IsSolutionColumn(section)) return columnImages_[section - ChooseColumnGeneralByMoves];
        return {};
    case Qt::ToolTipRole:
        if (IsSolutionColumn(section)) return columnHints_[section - ChooseColumnGeneralByMoves];
        return {};
    default: return QAbstractTableModel::headerData(section, orientation, role);
    }
}

bool ChooseLevelModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
    if (!TakeColumnCaption(captions_, section, orientation, value, role)) return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ChooseLevelModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// ---- TfrmChooseLevel ---------------------------------------------------------------------

TfrmChooseLevel::TfrmChooseLevel(const LevelSet* set, const std::string& playerName,
                                 int currentLevel, QWidget* parent)
    : QDialog(parent, DialogWindowFlags | Qt::WindowMaximizeButtonHint) {
    setObjectName("frmChooseLevel");
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Choose level"));
    setMinimumSize(200, 100);
    setSizeGripEnabled(true);

    model_ = new ChooseLevelModel(set, ReadPositions(GetGeneralPositionFilePath()),
                                  ReadPositions(GetPositionFilePath(playerName)),
                                  ToQString(TranslateMessage("frmChooseLevel_sNoSolution")), this);

    tbChooseLevel = new QToolBar(this);
    tbChooseLevel->setObjectName("tbChooseLevel");
    tbChooseLevel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbChooseLevel->setIconSize(QSize(ImageSize, ImageSize));
    auto toolButton = [this](const char* name, const QString& caption, ToolImage image) {
        auto* button = new QToolButton(tbChooseLevel);
        button->setObjectName(name);
        SetTag(button, TagCaptionAndHint);
        button->setText(caption);
        button->setIcon(DrawToolImage(image));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    tbIcons = toolButton("tbIcons", QStringLiteral("Icons"), ToolImage::Icons);
    tbDetails = toolButton("tbDetails", QStringLiteral("Details"), ToolImage::Details);
    auto* viewGroup = new QButtonGroup(this);
    viewGroup->setExclusive(true);
    viewGroup->addButton(tbIcons);
    viewGroup->addButton(tbDetails);
    tbChooseLevel->addWidget(tbIcons);
    tbChooseLevel->addWidget(tbDetails);
    tbChooseLevel->addSeparator();
    actViewOnlyUnsolved = new QAction(DrawToolImage(ToolImage::OnlyUnsolved),
                                      QStringLiteral("Only unsolved"), this);
    actViewOnlyUnsolved->setObjectName("actViewOnlyUnsolved");
    SetTag(actViewOnlyUnsolved, TagCaptionAndHint);
    actViewOnlyUnsolved->setCheckable(true);
    tbViewOnlyUnsolved = new QToolButton(tbChooseLevel);
    tbViewOnlyUnsolved->setObjectName("tbViewOnlyUnsolved");
    tbViewOnlyUnsolved->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbViewOnlyUnsolved->setDefaultAction(actViewOnlyUnsolved);
    tbChooseLevel->addWidget(tbViewOnlyUnsolved);

    lvLevels = new QTreeView(this);
    lvLevels->setObjectName("lvLevels");
    SetTag(lvLevels, TagCaption);
    lvLevels->setModel(model_);
    lvLevels->setRootIsDecorated(false);
    lvLevels->setItemsExpandable(false);
    lvLevels->setUniformRowHeights(true);  // no row is measured unseen
    lvLevels->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLevels->setSortingEnabled(false);
    lvLevels->setAllColumnsShowFocus(true);
    lvLevels->header()->setSectionsMovable(false);
    lvLevels->header()->setStretchLastSection(false);
    // Fixed widths: measuring the contents would produce every row.
    const int widths[ChooseColumnCount] = {56, 170, 120, 56, 78, 78, 78, 78};
    for (int column = 0; column < ChooseColumnCount; ++column)
        lvLevels->setColumnWidth(column, widths[column]);

    lvLevelIcons = new QListView(this);
    lvLevelIcons->setObjectName("lvLevelIcons");
    lvLevelIcons->setModel(model_);
    lvLevelIcons->setModelColumn(ChooseColumnNr);
    lvLevelIcons->setSelectionModel(lvLevels->selectionModel());
    lvLevelIcons->setItemDelegate(new MiniatureDelegate(lvLevelIcons));
    lvLevelIcons->setViewMode(QListView::IconMode);
    lvLevelIcons->setMovement(QListView::Static);
    lvLevelIcons->setResizeMode(QListView::Adjust);
    lvLevelIcons->setWrapping(true);
    lvLevelIcons->setFlow(QListView::LeftToRight);
    lvLevelIcons->setUniformItemSizes(true);  // one item measured stands for all
    lvLevelIcons->setIconSize(QSize(MiniatureSize, MiniatureSize));
    lvLevelIcons->setGridSize(QSize(MiniatureSize + 28, MiniatureSize + 24));
    lvLevelIcons->setSpacing(0);
    lvLevelIcons->setDragEnabled(false);
    lvLevelIcons->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLevelIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pnlViews = new QStackedWidget(this);
    pnlViews->setObjectName("pnlViews");
    pnlViews->addWidget(lvLevels);
    pnlViews->addWidget(lvLevelIcons);

    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);
    const ButtonRow buttons = MakeButtonRow(this, {btnOK, btnCancel}, "dialogchooselevel.html");
    btnHelp = buttons.help;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(tbChooseLevel);
    layout->addWidget(pnlViews, 1);
    layout->addLayout(buttons.layout);
    resize(760, 440);

    connect(tbIcons, &QToolButton::clicked, this, [this] { ShowIcons(); });
    connect(tbDetails, &QToolButton::clicked, this, [this] { ShowDetails(); });
    connect(actViewOnlyUnsolved, &QAction::toggled, this, [this] { ApplyOnlyUnsolved(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(lvLevels),
                                    static_cast<QAbstractItemView*>(lvLevelIcons)})
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { ItemDoubleClicked(index); });

    TranslateWindow(this);

    if (GetChooseLevelViewStyle() == 2) ShowIcons();
    else ShowDetails();
    {
        // The toggle's signal would apply it a second time.
        const QSignalBlocker quiet(actViewOnlyUnsolved);
        actViewOnlyUnsolved->setChecked(GetChooseLevelShowOnlyUnsolved());
    }
    ApplyOnlyUnsolved();
    SelectRow(model_->RowOfLevel(currentLevel));
}

TfrmChooseLevel::~TfrmChooseLevel() = default;

std::optional<int> TfrmChooseLevel::ChooseLevel(QWidget* parent, const LevelSet* set,
                                                const std::string& playerName,
                                                int currentLevel) {
    TfrmChooseLevel dialog(set, playerName, currentLevel, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const int level = dialog.SelectedLevel();
    if (level < 0) return std::nullopt;
    return level;
}

QAbstractItemView* TfrmChooseLevel::ShownView() const {
    return IconsShown() ? static_cast<QAbstractItemView*>(lvLevelIcons)
                        : static_cast<QAbstractItemView*>(lvLevels);
}

bool TfrmChooseLevel::IconsShown() const { return pnlViews->currentWidget() == lvLevelIcons; }

int TfrmChooseLevel::SelectedLevel() const {
    const QModelIndexList selected = lvLevels->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return -1;
    return model_->LevelOfRow(selected.front().row());
}

void TfrmChooseLevel::SelectRow(int row) {
    QItemSelectionModel* selection = lvLevels->selectionModel();
    if (row < 0 || row >= model_->rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, ChooseColumnNr);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShownView()->scrollTo(index);
}

void TfrmChooseLevel::ShowIcons() {
    const int row = model_->RowOfLevel(SelectedLevel());
    pnlViews->setCurrentWidget(lvLevelIcons);
    tbIcons->setChecked(true);
    SetChooseLevelViewStyle(2);
    if (row >= 0) SelectRow(row);
    lvLevelIcons->setFocus();
}

void TfrmChooseLevel::ShowDetails() {
    const int row = model_->RowOfLevel(SelectedLevel());
    pnlViews->setCurrentWidget(lvLevels);
    tbDetails->setChecked(true);
    SetChooseLevelViewStyle(1);
    // The icon view selects only the item's first cell; the whole row is shown here.
    if (row >= 0) SelectRow(row);
    lvLevels->setFocus();
}

void TfrmChooseLevel::ApplyOnlyUnsolved() {
    const bool only = actViewOnlyUnsolved->isChecked();
    const int level = SelectedLevel();
    model_->SetOnlyUnsolved(only);
    SetChooseLevelShowOnlyUnsolved(only);
    SelectRow(model_->RowOfLevel(level));
    ShownView()->viewport()->update();
}

void TfrmChooseLevel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only now the view knows its size: the chosen level comes to the middle.
    const QModelIndexList selected = lvLevels->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        ShownView()->scrollTo(selected.front().siblingAtColumn(ChooseColumnNr),
                              QAbstractItemView::PositionAtCenter);
}

void TfrmChooseLevel::btnOKClick() {
    if (SelectedLevel() >= 0) accept();
}

void TfrmChooseLevel::ItemDoubleClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    SelectRow(index.row());
    if (SelectedLevel() >= 0) accept();
}

}  // namespace bw
