// The level chooser: every level of the open set with its title, author, size and the
// best saved solutions (general and personal list, by moves and by pushes), as a detailed
// list or as a grid of miniatures, optionally only the levels the player has not solved.
//
// Use (the main window, with a level set open):
//   if (std::optional<int> level = TfrmChooseLevel::ChooseLevel(this, game.GetLevelSet(),
//                                                               game.GetPlayerName(),
//                                                               game.GetCurrentLevel()))
//       GoToLevel(*level);
//
// Both position files are read once, when the dialog is made; solutions saved while it is
// open show the next time. A row is made when a view asks for it: the records are indexed
// by level checksum, so a row costs the same in a set of ten levels and in one of 65,535.
// Miniatures are drawn for the items being painted and kept in a bounded cache.
#pragma once

#include "dialogs/LevelColumns.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QListView;
class QPushButton;
class QShowEvent;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;

namespace bw {

class Level;
class LevelSet;

// The level columns, then the best solutions.
inline constexpr int ChooseColumnNr = LevelColumnNr;
inline constexpr int ChooseColumnTitle = LevelColumnTitle;
inline constexpr int ChooseColumnAuthor = LevelColumnAuthor;
inline constexpr int ChooseColumnSize = LevelColumnSize;
inline constexpr int ChooseColumnGeneralByMoves = LevelColumnCount;
inline constexpr int ChooseColumnGeneralByPushes = ChooseColumnGeneralByMoves + 1;
inline constexpr int ChooseColumnPersonalByMoves = ChooseColumnGeneralByMoves + 2;
inline constexpr int ChooseColumnPersonalByPushes = ChooseColumnGeneralByMoves + 3;
inline constexpr int ChooseColumnCount = ChooseColumnGeneralByMoves + 4;

// Qt::UserRole of any cell is the row's level number; this role gives the level's 48 x 48
// miniature (a QPixmap) for the icon view.
inline constexpr int ChooseMiniatureRole = Qt::UserRole + 1;

// The 48 x 48 miniature of a level: its top-left 24 x 24 squares, two pixels each, and
// transparent where the level has no square.
QImage LevelMiniatureImage(const Level& level);

// The chooser's rows. The row count changes only with SetOnlyUnsolved; cells are produced
// on request.
class ChooseLevelModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // noSolution is the text of a solution cell without a solution.
    ChooseLevelModel(const LevelSet* set, std::vector<PositionData> general,
                     std::vector<PositionData> personal, QString noSolution,
                     QObject* parent = nullptr);

    // The level numbers, in set order, that the personal list holds no solution for.
    const std::vector<int>& Unsolved() const { return unsolved_; }
    void SetOnlyUnsolved(bool only);
    bool OnlyUnsolved() const { return onlyUnsolved_; }
    // The level shown in a row, -1 for none; the row of a level, -1 when it is not shown.
    int LevelOfRow(int row) const;
    int RowOfLevel(int level) const;

    // How many miniatures were drawn so far (each item's at most once while it stays in
    // the cache).
    int MiniaturesDrawn() const { return drawn_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString SolutionText(int level, int column) const;
    QPixmap Miniature(int level) const;

    const LevelSet* set_;
    std::vector<PositionData> general_;
    std::vector<PositionData> personal_;
    PositionIndex generalIndex_;
    PositionIndex personalIndex_;
    std::vector<std::uint32_t> crcs_;  // by level number
    std::vector<int> unsolved_;
    QString noSolution_;
    bool onlyUnsolved_ = false;
    QString captions_[ChooseColumnCount];
    QIcon columnImages_[4];
    QString columnHints_[4];
    mutable QCache<int, QPixmap> miniatures_;
    mutable int drawn_ = 0;
};

class TfrmChooseLevel : public QDialog {
    Q_OBJECT

public:
    // The levels of the set (nullptr: none) with the solutions of the player's personal
    // list and of the general list; the row of currentLevel is selected when it is shown.
    TfrmChooseLevel(const LevelSet* set, const std::string& playerName, int currentLevel = -1,
                    QWidget* parent = nullptr);
    ~TfrmChooseLevel() override;

    // Runs the dialog; the chosen level's number on OK, nothing on Cancel.
    static std::optional<int> ChooseLevel(QWidget* parent, const LevelSet* set,
                                          const std::string& playerName, int currentLevel);

    // The level of the selected item, -1 when none is selected.
    int SelectedLevel() const;
    // Selects the row (and scrolls to it); a row outside the list clears the selection.
    void SelectRow(int row);
    bool IconsShown() const;

    // The view switches; each writes ChooseLevelViewStyle (2 icons, 1 details).
    void ShowIcons();
    void ShowDetails();
    // Shows all levels or only the unsolved ones as actViewOnlyUnsolved says, and writes
    // ChooseLevelShowOnlyUnsolved.
    void ApplyOnlyUnsolved();

    ChooseLevelModel* Model() const { return model_; }

    // Components (names as in the language file's keys).
    QToolBar* tbChooseLevel;
    QToolButton* tbIcons;
    QToolButton* tbDetails;
    QToolButton* tbViewOnlyUnsolved;
    QAction* actViewOnlyUnsolved;
    QStackedWidget* pnlViews;
    QTreeView* lvLevels;       // the detail view
    QListView* lvLevelIcons;   // the miniatures of the same rows
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
    void ItemDoubleClicked(const QModelIndex& index);
    QAbstractItemView* ShownView() const;

    ChooseLevelModel* model_;
};

}  // namespace bw
