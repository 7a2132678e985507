// What the window plays: the level set, the current level, the player and the mode, held
// by the board controller, with the operations that change them and the rules for where
// the level commands go. No widgets.
#pragma once

#include "level/LevelSetFormats.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class Game;
class LevelSet;

class Session {
public:
    explicit Session(Game& game) : game_(game) {}

    Game& GetGame() { return game_; }
    const Game& GetGame() const { return game_; }
    PositionManager& Quicksaves() { return quicksaves_; }
    const PositionManager& Quicksaves() const { return quicksaves_; }

    // Replaces the level set (nullptr closes it); the quicksaves of the old set go, since
    // they point into its levels.
    void InstallLevelSet(std::unique_ptr<LevelSet> set);
    // Opens the files as one set (each with detection); on success it replaces the
    // current set, level 0 is selected and ActiveLevelSet becomes the paths.
    [[nodiscard]] int OpenFiles(const std::vector<std::string>& paths);
    // Start-up: the files given, else ActiveLevelSet with the level of ActiveLevel.
    void OpenAtStartup(const std::vector<std::string>& arguments);
    // A new set of one empty level, or none; ActiveLevelSet becomes "".
    void NewLevelSet();
    void CloseLevelSet();

    // The player's position file and what it says now (read on each call).
    std::string PlayerFile() const;
    std::vector<PositionData> PlayerRecords() const;
    std::vector<bool> SolvedLevels() const;

private:
    Game& game_;
    PositionManager quicksaves_;
};

// Where the level commands go: the level index, or -1 when nothing happens.
int PreviousLevelTarget(int count, int current);
int NextLevelTarget(int count, int current);
int PreviousUnsolvedTarget(int count, int current, const std::vector<bool>& solved);
int NextUnsolvedTarget(int count, int current, const std::vector<bool>& solved);
// Draws from a generator seeded with seed until an unsolved level comes up (the current
// one may); -1 when every level is solved.
int RandomUnsolvedTarget(int count, int current, const std::vector<bool>& solved,
                         std::uint32_t seed);
// The level after a finished one with AutoLevelAdvance: the next, or 0 after the last.
int AdvanceTarget(int count, int current);

// What finishing a level asks before its solution is saved.
enum class SolutionPrompt : std::uint8_t { NoPrompt, AskName, AskWhetherToSave };
// By WhenSaveSolution (0 never, 1 always, 2 when better in moves or pushes than the
// player's best, 3 ask) for a line of moves and pushes and the player's records of the
// level.
SolutionPrompt SolutionPromptFor(int whenSaveSolution, const std::vector<PositionData>& levelRecords,
                                 std::uint32_t moves, std::uint32_t pushes);

}  // namespace bw
