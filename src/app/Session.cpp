#include "app/Session.h"

#include "config/Config.h"
#include "level/LevelSet.h"
#include "positions/LevelScores.h"
#include "view/Game.h"

#include <algorithm>
#include <random>

namespace bw {

void Session::InstallLevelSet(std::unique_ptr<LevelSet> set) {
    quicksaves_.Clear();
    game_.SetLevelSet(std::move(set));
}

int Session::OpenFiles(const std::vector<std::string>& paths) {
    std::unique_ptr<LevelSet> set;
    const int result = OpenLevelSetFiles(set, paths);
    if (result != LoadOk) return result;
    SetActiveLevelSet(paths);
    InstallLevelSet(std::move(set));
    game_.OpenLevel(0);
    return result;
}

void Session::OpenAtStartup(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        (void)OpenFiles(arguments);
        return;
    }
    const std::vector<std::string> paths = GetActiveLevelSet();
    if (paths.empty()) return;
    // Opening selects level 0, which overwrites the key.
    const int active = GetActiveLevel();
    std::unique_ptr<LevelSet> set;
    if (OpenLevelSetFiles(set, paths) != LoadOk) return;
    InstallLevelSet(std::move(set));
    game_.OpenLevel(0);
    game_.OpenLevel(int(std::uint16_t(active)));
}

void Session::NewLevelSet() {
    quicksaves_.Clear();
    game_.NewLevelSet();
    SetActiveLevelSet(std::string());
}

void Session::CloseLevelSet() {
    InstallLevelSet(nullptr);
    SetActiveLevelSet(std::string());
}

std::string Session::PlayerFile() const { return GetPositionFilePath(game_.GetPlayerName()); }

std::vector<PositionData> Session::PlayerRecords() const { return ReadPositions(PlayerFile()); }

std::vector<bool> Session::SolvedLevels() const {
    const LevelSet* set = game_.GetLevelSet();
    if (set == nullptr) return {};
    return bw::SolvedLevels(*set, PlayerRecords());
}

int PreviousLevelTarget(int count, int current) {
    if (count == -1) return -1;
    if (current == -1) return 0;
    return current - 1 >= 0 ? current - 1 : -1;
}

int NextLevelTarget(int count, int current) {
    if (count == -1) return -1;
    if (current == -1) return 0;
    return current + 1 < count ? current + 1 : -1;
}

namespace {

bool Unsolved(const std::vector<bool>& solved, int k) {
    return k < 0 || std::size_t(k) >= solved.size() || !solved[std::size_t(k)];
}

}  // namespace

int PreviousUnsolvedTarget(int count, int current, const std::vector<bool>& solved) {
    if (count == -1) return -1;
    if (current == -1) return 0;
    for (int k = current - 1; k >= 0; --k)
        if (Unsolved(solved, k)) return k;
    return -1;
}

int NextUnsolvedTarget(int count, int current, const std::vector<bool>& solved) {
    if (count == -1) return -1;
    if (current == -1) return 0;
    for (int k = current + 1; k < count; ++k)
        if (Unsolved(solved, k)) return k;
    return -1;
}

int RandomUnsolvedTarget(int count, int current, const std::vector<bool>& solved,
                         std::uint32_t seed) {
    if (count == -1) return -1;
    if (current == -1) return 0;
    bool any = false;
    for (int k = 0; k < count && !any; ++k) any = Unsolved(solved, k);
    if (!any) return -1;
    std::minstd_rand random(seed == 0 ? 1 : seed);
    int k = 0;
    do k = int(random() % std::uint32_t(count));
    while (!Unsolved(solved, k));
    return k;
}

int AdvanceTarget(int count, int current) { return current + 1 < count ? current + 1 : 0; }

SolutionPrompt SolutionPromptFor(int whenSaveSolution, const std::vector<PositionData>& levelRecords,
                                 std::uint32_t moves, std::uint32_t pushes) {
    switch (whenSaveSolution) {
    case 1: return SolutionPrompt::AskName;
    case 2:
        return ImprovesOn(levelRecords, moves, pushes) ? SolutionPrompt::AskName
                                                       : SolutionPrompt::NoPrompt;
    case 3: return SolutionPrompt::AskWhetherToSave;
    default: return SolutionPrompt::NoPrompt;
    }
}

}  // namespace bw
