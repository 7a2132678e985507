// The thirteen kinds of status bar panel and what each one shows; no widgets.
//
// A panel shows its label (a translation) followed by its content. The panels that only
// change with the level, the player or the position files are refreshed on a full
// refresh only; the cheap counts on every refresh.
#pragma once

#include "config/Config.h"
#include "positions/PositionData.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace bw {

class Game;
class LevelSet;
class PlayingLevel;

inline constexpr int StatusPanelKindCount = 13;
inline constexpr int PanelLevelNumber = 0;
inline constexpr int PanelMoves = 1;
inline constexpr int PanelPushes = 2;
inline constexpr int PanelTitle = 3;
inline constexpr int PanelAuthor = 4;
inline constexpr int PanelPlayer = 5;
inline constexpr int PanelMyBestByMoves = 6;
inline constexpr int PanelMyBestByPushes = 7;
inline constexpr int PanelGeneralBestByMoves = 8;
inline constexpr int PanelGeneralBestByPushes = 9;
inline constexpr int PanelLinePushes = 10;
inline constexpr int PanelBoxChanges = 11;
inline constexpr int PanelPushingSessions = 12;

// "frmMain_sbStatusbar_Panels_Items" + id + "_Text".
std::string StatusPanelLabelKey(int id);
// "frmConfigStatusbar_lbAvailable_Items" + id: the kind's name in the configuration dialog.
std::string StatusPanelNameKey(int id);
// The translations of those keys (LanguageName, falling back to English).
QString StatusPanelLabel(int id);
QString StatusPanelName(int id);
// What the panel is sized for after its label: "#####", "AAAAAAAAAAAAAAA", "#### / ###"
// ...; empty for an id that is no kind.
QString StatusPanelTemplate(int id);
// True for the counts (moves, pushes, line pushes, box changes, pushing sessions), which
// are refreshed on every call; the other kinds on a full refresh only.
bool StatusPanelRefreshesAlways(int id);

// "moves/pushes", or "-" when there is no solution.
QString BestSolutionText(MovesPushes best);

// What the panels show during one refresh. The position files are read at most once
// each (the player's for ids 6 and 7, the general one for 8 and 9), and only when a
// panel of theirs asks, so make one per refresh and drop it afterwards.
class StatusContent {
public:
    // The game's level set, current level, played level (none in edit mode) and player.
    explicit StatusContent(const Game& game);
    // The same parts given one by one. playing may be nullptr (counts read 0).
    StatusContent(const LevelSet* set, int currentLevel, const PlayingLevel* playing,
                  std::string playerName);

    // A level set is open and one of its levels is current.
    bool HasCurrentLevel() const;
    // The text after the label; empty without a current level or for an id that is no
    // kind.
    QString Content(int id);
    // The label alone without a current level, else label + content.
    QString PanelText(int id);

private:
    const std::vector<PositionData>& PersonalRecords();
    const std::vector<PositionData>& GeneralRecords();

    const LevelSet* set_ = nullptr;
    int current_ = -1;
    const PlayingLevel* playing_ = nullptr;
    std::string player_;
    std::optional<std::vector<PositionData>> personal_;
    std::optional<std::vector<PositionData>> general_;
};

// The window title: "Boxwright", and with a level set open " - " and its title, or
// " - " and the translation of "frmMain_sUntitled" when the title is empty.
QString WindowTitle(const LevelSet* set);

}  // namespace bw
