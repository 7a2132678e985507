// The dialog that browses the saved positions and solutions of the current level: the
// player's personal list and the general list, each as a tree in which a position whose
// moves continue another one's stands below it.
//
// Use (the main window, with a level open in play mode):
//   TfrmOpenPosition dialog(level->GetStoredLevel()->BoardChecksum(),
//                           level->GetStoredLevel()->GetName(), game.GetPlayerName(), this);
//   if (dialog.exec() == QDialog::Accepted) {
//       // back to the start (honouring RememberMovesWhenBackToStart), then
//       std::int32_t result = game.PlayMoves(dialog.MoveStringToPlay());
//       ...  // repaint, status, LevelFinished when result has MoveSolved
//   }
// or, shorter, TfrmOpenPosition::ChoosePosition(...), which gives the text to play.
//
// The dialog reads the files itself (GetPositionFilePath(player) and
// GetGeneralPositionFilePath() of the configuration), and its rename, delete, drag and
// popup commands change the files at once; a change the store could not make is shown in
// a message box. The dialog is translated (group frmOpenPosition) when it is created.
#pragma once

#include "positions/PositionData.h"

#include <QDialog>
#include <QIcon>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace bw {

enum class StoreResult;
class TfrmOpenPosition;

// The tree of the dialog: drags a record node, takes drops on the other list's root.
// Internal to the dialog; public only so that moc sees it.
class PositionTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit PositionTree(TfrmOpenPosition& owner, QWidget* parent);

    // The mime type of a dragged record node.
    static constexpr const char* MimeType = "application/x-boxwright-position-node";

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TfrmOpenPosition& owner_;
};

class TfrmOpenPosition : public QDialog {
    Q_OBJECT

public:
    // The positions of the level whose stored board has that checksum; levelTitle is the
    // level's name as the set holds it (shown in the root captions); playerName is the
    // current player (the empty name lists the general file under both roots).
    TfrmOpenPosition(std::uint32_t levelCrc, std::string levelTitle, std::string playerName,
                     QWidget* parent = nullptr);
    ~TfrmOpenPosition() override;

    // Runs the dialog; on OK the text to replay from the level's start (see
    // MoveStringToPlay), nothing on Cancel.
    static std::optional<std::string> ChoosePosition(QWidget* parent, std::uint32_t levelCrc,
                                                     const std::string& levelTitle,
                                                     const std::string& playerName);

    // After exec() gave Accepted: the chosen record (nullptr when no record is selected;
    // the dialog accepts only with one). Valid while the dialog lives.
    const PositionData* SelectedRecord() const;
    bool StartAtBeginning() const;
    // The chosen record's moves with "*" in front when "Start at beginning" is ticked (so
    // the whole line becomes redo steps); empty without a selected record.
    std::string MoveStringToPlay() const;

    // Reads both files again and rebuilds the tree (done on creation and after every
    // change the dialog makes).
    void FillTree();

    // What a node shows: its record (nullptr for the two roots), which list it belongs
    // to, and the index of its icon in ilPositionKind (PositionIcon* of PositionData.h).
    const PositionData* RecordOfNode(const QTreeWidgetItem* node) const;
    bool IsPersonalNode(const QTreeWidgetItem* node) const;
    static int IconIndexOfNode(const QTreeWidgetItem* node);
    QTreeWidgetItem* PersonalRoot() const;
    QTreeWidgetItem* GeneralRoot() const;

    // The commands on a record node (the popup's items call these on the node under the
    // popup). Each returns false when nothing was changed.
    bool RenameNode(QTreeWidgetItem* node);
    // Asks first (yes/no); false when the player says no.
    bool DeleteNode(QTreeWidgetItem* node);
    // Appends a copy of the node's record to the list of the target root (the other one).
    bool DropNodeOn(QTreeWidgetItem* node, QTreeWidgetItem* targetRoot);
    // Whether the node may be dropped there: a record node on the other list's root.
    bool CanDrop(const QTreeWidgetItem* node, const QTreeWidgetItem* target) const;
    void CopyNodeAsText(const QTreeWidgetItem* node) const;
    bool GiveNodeToOtherUser(QTreeWidgetItem* node);
    bool ExportNode(QTreeWidgetItem* node);
    // Asks for another game's window title and the delay, then types the record's moves
    // there as arrow keys. False when nothing was sent (cancelled, no such window, several
    // of them, no X display).
    bool SendNodeAsKeystrokes(QTreeWidgetItem* node);
    // Whether keys can reach other programs' windows here: only on an X11 display, and
    // only when the program runs on it.
    static bool CanSendKeystrokes();

    // Components (names as in the language file's keys; the tree and the popup carry no
    // texts of their own).
    PositionTree* tvPositions;
    QCheckBox* cbStartAtBeginning;
    QPushButton* btnOpen;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QMenu* pmPosition;
    QAction* miOpen;
    QAction* miRename;
    QAction* miDelete;
    QAction* miCopyAsUDLR;
    QAction* miGiveToOtherUser;
    QAction* miSendKeystrokes;  // disabled, with a hint saying why, without X11
    QAction* miExport;
    // The icons by PositionIcon* index: the two roots, position, solution, best by moves,
    // best by pushes, best by both.
    std::vector<QIcon> ilPositionKind;

private:
    friend class PositionTree;

    struct List;

    void tvPositionsCurrentItemChanged(QTreeWidgetItem* current);
    void tvPositionsItemDoubleClicked(QTreeWidgetItem* item);
    void tvPositionsContextMenuRequested(const QPoint& point);
    // The popup's items are enabled only for a record node.
    void UpdateCommands(const QTreeWidgetItem* node);
    void btnOpenClick();
    // The node the popup's commands act on: the one under the popup when it opened, else
    // the current one.
    QTreeWidgetItem* CommandNode() const;
    // Index of the node's list in lists_ and of its record there; false for a root.
    bool Locate(const QTreeWidgetItem* node, int& list, std::size_t& record) const;
    std::string ListPath(int list) const;
    void AddList(int list, const std::string& captionKey, int icon);
    static void LinkRecords(List& l);
    void AddChildren(QTreeWidgetItem* parent, int list, const std::vector<std::size_t>& records);
    void ShowFailure(const char* messageKey);
    bool AskDelete();
    // After a change of the files: the tree shows them again, and a failed change says
    // so. True when the change was made.
    bool ShowChange(StoreResult result, const char* failureKey);

    std::uint32_t levelCrc_;
    std::string levelTitle_;
    std::string playerName_;
    std::vector<List> lists_;  // 0 personal, 1 general
    QTreeWidgetItem* popupNode_ = nullptr;
    std::string moveWord_;  // after a count of 1
    std::string movesWord_;
    std::string pushWord_;
    std::string pushesWord_;
    bool canSendKeystrokes_ = false;
};

}  // namespace bw
