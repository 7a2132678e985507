#include "dialogs/TfrmOpenPosition.h"

#include "dialogs/DialogParts.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmSendKeystrokeToWindow.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "positions/PositionImport.h"
#include "positions/PositionStore.h"
#include "platform/X11Keys.h"
#include "view/QtText.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <numbers>
#include <thread>
#include <unordered_map>

namespace bw {

namespace {

constexpr int RoleList = Qt::UserRole;
constexpr int RoleRecord = Qt::UserRole + 1;  // index into the list's records; -1 at a root
constexpr int RoleIcon = Qt::UserRole + 2;

constexpr int PersonalList = 0;
constexpr int GeneralList = 1;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The small pictures of the tree, drawn here so the dialog needs no image files.
QIcon DrawKindIcon(int kind) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto person = [&p](qreal x, const QColor& colour) {
        p.setPen(QPen(colour.darker(160), 1));
        p.setBrush(colour);
        p.drawEllipse(QRectF(x + 2, 1.5, 5, 5));
        p.drawRoundedRect(QRectF(x, 7.5, 9, 7.5), 3, 3);
    };
    auto box = [&p](const QColor& colour) {
        p.setPen(QPen(colour.darker(170), 1));
        p.setBrush(colour);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(2.5, 2.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 2.5), QPointF(2.5, 13.5));
    };
    auto tick = [&p](const QColor& colour) {
        QPainterPath path;
        path.moveTo(2, 8.5);
        path.lineTo(6, 12.5);
        path.lineTo(14, 3.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    };
    auto letter = [&p](const QString& text, const QColor& colour) {
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(7, 7, 9, 9), Qt::AlignCenter, text);
    };
    switch (kind) {
    case PositionIconPersonalRoot:
        person(3.5, QColor(80, 130, 220));
        break;
    case PositionIconGeneralRoot:
        person(0.5, QColor(120, 170, 120));
        person(6.5, QColor(80, 150, 80));
        break;
    case PositionIconPosition:
        box(QColor(200, 160, 90));
        break;
    case PositionIconSolution:
        tick(QColor(40, 150, 40));
        break;
    case PositionIconBestMoves:
        tick(QColor(40, 150, 40));
        letter("M", QColor(30, 60, 200));
        break;
    case PositionIconBestPushes:
        tick(QColor(40, 150, 40));
        letter("P", QColor(200, 60, 30));
        break;
    case PositionIconBestBoth: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2 == 0) ? 7.5 : 3.2;
            const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
            if (i == 0) star.moveTo(point);
            else star.lineTo(point);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(170, 120, 0), 1));
        p.setBrush(QColor(255, 200, 0));
        p.drawPath(star);
        break;
    }
    default:
        break;
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// The file to write a record to, from a save dialog of the program's own that prepare has
// given its filters; nothing when the player cancels.
template <typename Prepare>
std::optional<std::string> AskFileToWrite(QWidget* parent, Prepare prepare) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace

// The records of one list that belong to the level, with the list's best solutions.
struct TfrmOpenPosition::List {
    std::vector<PositionData> records;
    MovesPushes byMoves;
    MovesPushes byPushes;
    QTreeWidgetItem* root = nullptr;
    // The tree: records below the root, and below the records of each (folded) moves.
    std::vector<std::size_t> rootChildren;
    std::unordered_map<std::string, std::vector<std::size_t>> children;
};

// ---- PositionTree ------------------------------------------------------------------------

PositionTree::PositionTree(TfrmOpenPosition& owner, QWidget* parent)
    : QTreeWidget(parent), owner_(owner) {}

QStringList PositionTree::mimeTypes() const { return {QString::fromLatin1(MimeType)}; }

// A drag carries the node itself, which stays valid while the tree is not refilled; a
// drop from another program (another process) or of a node that is gone is refused.
QMimeData* PositionTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    if (items.size() != 1 || owner_.RecordOfNode(items.front()) == nullptr) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QCoreApplication::applicationPid() << quintptr(items.front());
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimeType), bytes);
    return mime;
}

Qt::DropActions PositionTree::supportedDropActions() const { return Qt::CopyAction; }

namespace {

// The dragged node, when it is still one of this tree's record nodes.
QTreeWidgetItem* DraggedNode(const QTreeWidget& tree, const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(PositionTree::MimeType)))
        return nullptr;
    QByteArray bytes = data->data(QString::fromLatin1(PositionTree::MimeType));
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 process = 0;
    quintptr address = 0;
    in >> process >> address;
    if (in.status() != QDataStream::Ok || process != QCoreApplication::applicationPid())
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if (quintptr(*it) == address) return *it;
    return nullptr;
}

}  // namespace

void PositionTree::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedNode(*this, event->mimeData()) != nullptr) event->acceptProposedAction();
    else event->ignore();
}

void PositionTree::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* node = DraggedNode(*this, event->mimeData());
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (owner_.CanDrop(node, target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PositionTree::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* node = DraggedNode(*this, event->mimeData());
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (!owner_.CanDrop(node, target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    owner_.DropNodeOn(node, target);
}

// ---- TfrmOpenPosition --------------------------------------------------------------------

TfrmOpenPosition::TfrmOpenPosition(std::uint32_t levelCrc, std::string levelTitle,
                                   std::string playerName, QWidget* parent)
    : QDialog(parent, DialogWindowFlags),
      levelCrc_(levelCrc),
      levelTitle_(std::move(levelTitle)),
      playerName_(std::move(playerName)) {
    setObjectName("frmOpenPosition");
    SetTag(this, TagCaption);

    for (int kind = PositionIconPersonalRoot; kind <= PositionIconBestBoth; ++kind)
        ilPositionKind.push_back(DrawKindIcon(kind));

    tvPositions = new PositionTree(*this, this);
    tvPositions->setObjectName("tvPositions");
    tvPositions->setHeaderHidden(true);
    tvPositions->setColumnCount(1);
    tvPositions->setSelectionMode(QAbstractItemView::SingleSelection);
    tvPositions->setExpandsOnDoubleClick(false);
    tvPositions->setDragEnabled(true);
    tvPositions->setAcceptDrops(true);
    tvPositions->setDropIndicatorShown(true);
    tvPositions->setDragDropMode(QAbstractItemView::DragDrop);
    tvPositions->setDefaultDropAction(Qt::CopyAction);
    tvPositions->setContextMenuPolicy(Qt::CustomContextMenu);

    cbStartAtBeginning = new QCheckBox(this);
    cbStartAtBeginning->setObjectName("cbStartAtBeginning");
    SetTag(cbStartAtBeginning, TagCaption);

    btnOpen = MakeButton(this, "btnOpen", QStringLiteral("Open"));
    btnOpen->setDefault(true);
    btnCancel = MakeCancelButton(this);

    pmPosition = new QMenu(this);
    pmPosition->setObjectName("pmPosition");
    auto item = [this](const char* name) {
        auto* action = new QAction(pmPosition);
        action->setObjectName(name);
        SetTag(action, TagCaption);
        pmPosition->addAction(action);
        return action;
    };
    miOpen = item("miOpen");
    pmPosition->setDefaultAction(miOpen);
    pmPosition->addSeparator();
    miRename = item("miRename");
    miDelete = item("miDelete");
    pmPosition->addSeparator();
    miCopyAsUDLR = item("miCopyAsUDLR");
    miGiveToOtherUser = item("miGiveToOtherUser");
    miSendKeystrokes = item("miSendKeystrokes");
    miExport = item("miExport");

    const ButtonRow buttons = MakeButtonRow(this, {btnOpen, btnCancel},
                                            "dialogopenposition.html", cbStartAtBeginning);
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvPositions);
    layout->addLayout(buttons.layout);
    resize(460, 380);

    connect(tvPositions, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { tvPositionsCurrentItemChanged(current); });
    connect(tvPositions, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { tvPositionsItemDoubleClicked(node); });
    connect(tvPositions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { tvPositionsContextMenuRequested(point); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(miOpen, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* node = CommandNode(); RecordOfNode(node) != nullptr) {
            tvPositions->setCurrentItem(node);
            accept();
        }
    });
    connect(miRename, &QAction::triggered, this, [this] { RenameNode(CommandNode()); });
    connect(miDelete, &QAction::triggered, this, [this] { DeleteNode(CommandNode()); });
    connect(miCopyAsUDLR, &QAction::triggered, this, [this] { CopyNodeAsText(CommandNode()); });
    connect(miGiveToOtherUser, &QAction::triggered, this,
            [this] { GiveNodeToOtherUser(CommandNode()); });
    connect(miExport, &QAction::triggered, this, [this] { ExportNode(CommandNode()); });
    connect(miSendKeystrokes, &QAction::triggered, this,
            [this] { SendNodeAsKeystrokes(CommandNode()); });

    TranslateWindow(this);
    canSendKeystrokes_ = CanSendKeystrokes();
    if (!canSendKeystrokes_) {
        // A greyed item alone leaves the player guessing.
        const QString why = ToQString(TranslateMessage("frmOpenPosition_sKeystrokesNeedX11"));
        miSendKeystrokes->setToolTip(why);
        miSendKeystrokes->setStatusTip(why);
        pmPosition->setToolTipsVisible(true);
    }
    moveWord_ = TranslateMessage("frmOpenPosition_sMove");
    movesWord_ = TranslateMessage("frmOpenPosition_sMoves");
    pushWord_ = TranslateMessage("frmOpenPosition_sPush");
    pushesWord_ = TranslateMessage("frmOpenPosition_sPushes");
    FillTree();
}

TfrmOpenPosition::~TfrmOpenPosition() = default;

std::optional<std::string> TfrmOpenPosition::ChoosePosition(QWidget* parent,
                                                            std::uint32_t levelCrc,
                                                            const std::string& levelTitle,
                                                            const std::string& playerName) {
    TfrmOpenPosition dialog(levelCrc, levelTitle, playerName, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedRecord() == nullptr)
        return std::nullopt;
    return dialog.MoveStringToPlay();
}

const PositionData* TfrmOpenPosition::SelectedRecord() const {
    return RecordOfNode(tvPositions->currentItem());
}

bool TfrmOpenPosition::StartAtBeginning() const { return cbStartAtBeginning->isChecked(); }

std::string TfrmOpenPosition::MoveStringToPlay() const {
    const PositionData* record = SelectedRecord();
    if (record == nullptr) return {};
    return StartAtBeginning() ? "*" + record->moves : record->moves;
}

std::string TfrmOpenPosition::ListPath(int list) const {
    return list == PersonalList ? GetPositionFilePath(playerName_)
                                : GetGeneralPositionFilePath();
}

void TfrmOpenPosition::FillTree() {
    // The selected record stays selected when it is still there.
    std::optional<PositionData> selected;
    int selectedList = -1;
    if (const PositionData* record = SelectedRecord()) {
        selected = *record;
        selectedList = tvPositions->currentItem()->data(0, RoleList).toInt();
    }
    popupNode_ = nullptr;
    tvPositions->clear();
    lists_.clear();
    lists_.resize(2);
    AddList(PersonalList, "frmOpenPosition_sPersonalPositions", PositionIconPersonalRoot);
    AddList(GeneralList, "frmOpenPosition_sGeneralPositions", PositionIconGeneralRoot);
    tvPositions->expandAll();
    if (selected) {
        for (QTreeWidgetItemIterator it(tvPositions); *it; ++it) {
            const PositionData* record = RecordOfNode(*it);
            if (record && (*it)->data(0, RoleList).toInt() == selectedList &&
                SamePosition(*record, *selected)) {
                // Keeps the box as the player left it.
                const QSignalBlocker quiet(tvPositions);
                tvPositions->setCurrentItem(*it);
                break;
            }
        }
    }
    UpdateCommands(tvPositions->currentItem());
}

void TfrmOpenPosition::AddList(int list, const std::string& captionKey, int icon) {
    List& l = lists_[std::size_t(list)];
    l.records = PositionsOfLevel(ReadPositions(ListPath(list)), levelCrc_);
    l.byMoves = BestByMoves(l.records);
    l.byPushes = BestByPushes(l.records);
    l.root = new QTreeWidgetItem(tvPositions);
    l.root->setText(0, ToQString(TranslateMessage(captionKey) + levelTitle_));
    l.root->setIcon(0, ilPositionKind[std::size_t(icon)]);
    l.root->setData(0, RoleList, list);
    l.root->setData(0, RoleRecord, -1);
    l.root->setData(0, RoleIcon, icon);
    l.root->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    LinkRecords(l);
    AddChildren(l.root, list, l.rootChildren);
}

// A record stands below every record whose moves are the longest ones that begin its own
// (records of equal moves are siblings, so each of them holds the same children). A
// record of no moves at all (saved at the very start) is a leaf of the root, where it
// would otherwise never show.
void TfrmOpenPosition::LinkRecords(List& l) {
    const std::size_t count = l.records.size();
    std::vector<std::string> folded(count);
    for (std::size_t i = 0; i < count; ++i) {
        folded[i] = l.records[i].moves;
        for (char& c : folded[i]) c = FoldCase(c);
    }
    l.rootChildren.clear();
    l.children.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& moves = folded[i];
        std::size_t parent = count;  // none
        for (std::size_t j = 0; j < count; ++j) {
            const std::string& other = folded[j];
            if (!other.empty() && other.size() < moves.size() &&
                (parent == count || other.size() > folded[parent].size()) &&
                moves.compare(0, other.size(), other) == 0)
                parent = j;
        }
        if (parent == count) l.rootChildren.push_back(i);
        else l.children[folded[parent]].push_back(i);
    }
}

void TfrmOpenPosition::AddChildren(QTreeWidgetItem* parent, int list,
                                   const std::vector<std::size_t>& records) {
    const List& l = lists_[std::size_t(list)];
    for (std::size_t i : records) {
        const PositionData& record = l.records[i];
        const int icon = PositionIcon(record, l.byMoves, l.byPushes);
        auto* node = new QTreeWidgetItem(parent);
        node->setText(0, ToQString(PositionCaption(record,
                                                   record.MoveCount() == 1 ? moveWord_ : movesWord_,
                                                   record.pushes == 1 ? pushWord_ : pushesWord_)));
        node->setIcon(0, ilPositionKind[std::size_t(icon)]);
        node->setData(0, RoleList, list);
        node->setData(0, RoleRecord, qlonglong(i));
        node->setData(0, RoleIcon, icon);
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        if (record.moves.empty()) continue;
        std::string key = record.moves;
        for (char& c : key) c = FoldCase(c);
        if (auto found = l.children.find(key); found != l.children.end())
            AddChildren(node, list, found->second);
    }
}

bool TfrmOpenPosition::Locate(const QTreeWidgetItem* node, int& list,
                              std::size_t& record) const {
    if (node == nullptr || node->treeWidget() != tvPositions) return false;
    list = node->data(0, RoleList).toInt();
    const qlonglong index = node->data(0, RoleRecord).toLongLong();
    if (list < 0 || std::size_t(list) >= lists_.size() || index < 0 ||
        std::size_t(index) >= lists_[std::size_t(list)].records.size())
        return false;
    record = std::size_t(index);
    return true;
}

const PositionData* TfrmOpenPosition::RecordOfNode(const QTreeWidgetItem* node) const {
    int list = 0;
    std::size_t record = 0;
    if (!Locate(node, list, record)) return nullptr;
    return &lists_[std::size_t(list)].records[record];
}

bool TfrmOpenPosition::IsPersonalNode(const QTreeWidgetItem* node) const {
    return node != nullptr && node->data(0, RoleList).toInt() == PersonalList;
}

int TfrmOpenPosition::IconIndexOfNode(const QTreeWidgetItem* node) {
    return node == nullptr ? -1 : node->data(0, RoleIcon).toInt();
}

QTreeWidgetItem* TfrmOpenPosition::PersonalRoot() const {
    return lists_.empty() ? nullptr : lists_[PersonalList].root;
}

QTreeWidgetItem* TfrmOpenPosition::GeneralRoot() const {
    return lists_.size() < 2 ? nullptr : lists_[GeneralList].root;
}

QTreeWidgetItem* TfrmOpenPosition::CommandNode() const {
    return popupNode_ != nullptr ? popupNode_ : tvPositions->currentItem();
}

void TfrmOpenPosition::tvPositionsCurrentItemChanged(QTreeWidgetItem* current) {
    if (const PositionData* record = RecordOfNode(current))
        cbStartAtBeginning->setChecked(record->solved);
    // Without a popup the items act on the current node, so they follow it.
    UpdateCommands(current);
}

void TfrmOpenPosition::UpdateCommands(const QTreeWidgetItem* node) {
    const bool record = RecordOfNode(node) != nullptr;
    for (QAction* action : {miOpen, miRename, miDelete, miCopyAsUDLR, miGiveToOtherUser, miExport})
        action->setEnabled(record);
    miSendKeystrokes->setEnabled(record && canSendKeystrokes_);
}

void TfrmOpenPosition::tvPositionsItemDoubleClicked(QTreeWidgetItem* node) {
    if (RecordOfNode(node) == nullptr) return;
    tvPositions->setCurrentItem(node);
    accept();
}

void TfrmOpenPosition::tvPositionsContextMenuRequested(const QPoint& point) {
    QTreeWidgetItem* node = tvPositions->itemAt(point);
    UpdateCommands(node);
    popupNode_ = node;
    pmPosition->exec(tvPositions->viewport()->mapToGlobal(point));
    popupNode_ = nullptr;
    UpdateCommands(tvPositions->currentItem());
}

void TfrmOpenPosition::btnOpenClick() {
    if (SelectedRecord() != nullptr) accept();
}

void TfrmOpenPosition::ShowFailure(const char* messageKey) {
    QMessageBox box(QMessageBox::Warning, ApplicationTitleText(),
                    ToQString(TranslateMessage(messageKey)), QMessageBox::Ok, this);
    box.exec();
}

bool TfrmOpenPosition::AskDelete() {
    QMessageBox box(QMessageBox::Question, ApplicationTitleText(),
                    ToQString(TranslateMessage("frmOpenPosition_sDeleteQuestion")),
                    QMessageBox::Yes | QMessageBox::No, this);
    // A slip of the Enter key must not cost a solution.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TfrmOpenPosition::ShowChange(StoreResult result, const char* failureKey) {
    FillTree();
    if (result == StoreResult::Failed) ShowFailure(failureKey);
    return result == StoreResult::Done;
}

bool TfrmOpenPosition::RenameNode(QTreeWidgetItem* node) {
    int list = 0;
    std::size_t index = 0;
    if (!Locate(node, list, index)) return false;
    const PositionData old = lists_[std::size_t(list)].records[index];
    std::optional<std::string> name = TfrmEnterPositionName::AskPositionName(this, old.name);
    if (!name) return false;
    PositionData renamed = old;
    renamed.name = *name;
    const std::string path = ListPath(list);

    // The renamed record goes to the end of its file and the old one goes; unless the
    // file holds the renamed one already, it is written before the old one is removed,
    // so that a failed write never loses the record.
    std::vector<PositionData> others = ReadPositions(path);
    auto same = [](const PositionData& r) {
        return [&r](const PositionData& other) { return SamePosition(other, r); };
    };
    if (auto first = std::find_if(others.begin(), others.end(), same(old)); first != others.end())
        others.erase(first);
    const bool renamedThere = std::any_of(others.begin(), others.end(), same(renamed));
    StoreResult result = StoreResult::Done;
    if (!renamedThere) result = AppendPosition(path, renamed, true);
    if (result != StoreResult::Failed) {
        const StoreResult removed = DeletePosition(path, old);
        if (removed == StoreResult::Failed) result = StoreResult::Failed;
        else if (renamedThere) result = removed;
    }
    return ShowChange(result, "frmOpenPosition_sChangeFailed");
}

bool TfrmOpenPosition::DeleteNode(QTreeWidgetItem* node) {
    int list = 0;
    std::size_t index = 0;
    if (!Locate(node, list, index)) return false;
    if (!AskDelete()) return false;
    const StoreResult result =
        DeletePosition(ListPath(list), lists_[std::size_t(list)].records[index]);
    return ShowChange(result, "frmOpenPosition_sChangeFailed");
}

bool TfrmOpenPosition::CanDrop(const QTreeWidgetItem* node, const QTreeWidgetItem* target) const {
    if (RecordOfNode(node) == nullptr || target == nullptr) return false;
    if (target != PersonalRoot() && target != GeneralRoot()) return false;
    return target->data(0, RoleList).toInt() != node->data(0, RoleList).toInt();
}

bool TfrmOpenPosition::DropNodeOn(QTreeWidgetItem* node, QTreeWidgetItem* targetRoot) {
    if (!CanDrop(node, targetRoot)) return false;
    const PositionData record = *RecordOfNode(node);
    const StoreResult result =
        AppendPosition(ListPath(targetRoot->data(0, RoleList).toInt()), record);
    return ShowChange(result, "frmMain_sSaveFailed");
}

void TfrmOpenPosition::CopyNodeAsText(const QTreeWidgetItem* node) const {
    if (const PositionData* record = RecordOfNode(node))
        QGuiApplication::clipboard()->setText(ToQString(record->moves));
}

bool TfrmOpenPosition::GiveNodeToOtherUser(QTreeWidgetItem* node) {
    const PositionData* found = RecordOfNode(node);
    if (found == nullptr) return false;
    const PositionData record = *found;
    const std::optional<std::string> file = AskFileToWrite(this, [](QFileDialog& dialog) {
        dialog.setNameFilters({ToQString(TranslateMessage("frmMain_sFileTypeSAV")) + " (*.sav)",
                               ToQString(TranslateMessage("frmMain_sFileTypeALL")) + " (*)"});
        // Personal files are name.sav, and names are told apart by case here.
        dialog.setDefaultSuffix("sav");
        // The record is appended: an existing file is what we want, not a danger.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!IsPerUserMode()) dialog.setDirectory(PathToQString(GetUsersFolder()));
    });
    if (!file) return false;
    // The file may be one of the two lists.
    return ShowChange(AppendPositionToFile(*file, record), "frmMain_sSaveFailed");
}

bool TfrmOpenPosition::ExportNode(QTreeWidgetItem* node) {
    const PositionData* found = RecordOfNode(node);
    if (found == nullptr) return false;
    const PositionData record = *found;
    const std::optional<std::string> file = AskFileToWrite(this, [](QFileDialog& dialog) {
        dialog.setNameFilter(ToQString(TranslateMessage("frmMain_sFileTypeXHT")) + " (*.xht)");
    });
    if (!file) return false;
    if (!ExportTextSolution(record, *file)) {
        ShowFailure("frmOpenPosition_sExportFailed");
        return false;
    }
    return true;
}

bool TfrmOpenPosition::CanSendKeystrokes() {
    // On another platform plugin (Wayland, offscreen) an X server may still run, but the
    // player would not be typing into its windows.
    return QGuiApplication::platformName() == QLatin1String("xcb") && X11Display::Open() != nullptr;
}

bool TfrmOpenPosition::SendNodeAsKeystrokes(QTreeWidgetItem* node) {
    const PositionData* found = RecordOfNode(node);
    if (found == nullptr || !canSendKeystrokes_) return false;
    const std::string moves = found->moves;
    TfrmSendKeystrokeToWindow ask(this);
    if (ask.exec() != QDialog::Accepted) return false;
    const std::unique_ptr<X11Display> display = X11Display::Open();
    if (!display) return false;
    const std::vector<unsigned long> windows = display->FindWindows(ask.WindowTitleUtf8());
    if (windows.empty()) return false;
    if (windows.size() > 1) {
        // Typing into the wrong one of them could spoil a game there.
        ShowFailure("frmSendKeystrokeToWindow_sSeveralWindows");
        return false;
    }
    const auto delay = std::chrono::milliseconds(ask.DelayMs());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool sent = true;
    for (int key : KeystrokesForMoves(moves)) {
        if (key != 0 && !display->SendKey(windows.front(), key)) {
            sent = false;
            break;
        }
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
    }
    QGuiApplication::restoreOverrideCursor();
    if (!sent) ShowFailure("frmSendKeystrokeToWindow_sWindowGone");
    return sent;
}

}  // namespace bw
