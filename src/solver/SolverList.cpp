// Finding plug-ins, naming them, and what a plug-in is given: the pure part of the host.
#include "solver/SolverHost.h"

#include "platform/Folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bw {

const char* SolverMessageKey(int code) {
    switch (code) {
    case SolverConstraintsNotMet: return "frmSolver_sConstraintsNotMet";
    case SolverInvalid: return "frmSolver_sInvalid";
    case SolverImpossible: return "frmSolver_sImpossible";
    case SolverGiveUp:
    case 8:
    case 9: return "frmSolver_sGiveUp";
    case SolverSolutionTooLong: return "frmSolver_sSolutionTooLong";
    case SolverInvalidConfiguration: return "frmSolver_sInvalidConfiguration";
    default: return "frmSolver_sFailure";
    }
}

std::vector<std::string> ListSolvers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    if (folder.empty()) return paths;
    const std::string base = AsFolder(folder);
    std::error_code error;
    fs::directory_iterator it(base, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
        // Links are followed: a link to a library counts, one to a folder does not. Only
        // regular files: opening a pipe or a device as a library could block.
        std::error_code statError;
        if (!fs::is_regular_file(it->path(), statError)) continue;
        paths.push_back(base + name);
    }
    // std::string compares as unsigned bytes, so "B.so" comes before "a.so".
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string SolverHostProgram() { return ExecutableFolder() + "boxwright-solver-host"; }

std::string SolverDisplayName(const std::string& pluginPath, const SolverProbe& probe) {
    // A plug-in with a name function is shown by what it wrote, even nothing: one whose
    // name does not fit its buffer writes nothing and so shows an empty name.
    if (probe.loaded && probe.hasName) return probe.name;
    std::string file = pluginPath.substr(pluginPath.find_last_of('/') + 1);
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
        file.resize(file.size() - 3);
    return file.empty() ? "Solver" : file;
}

bool ExceedsConstraints(const Level& level, const SolverConstraints& limits) {
    if (limits.maxWidth > 0 && level.GetWidth() > limits.maxWidth) return true;
    if (limits.maxHeight > 0 && level.GetHeight() > limits.maxHeight) return true;
    if (limits.maxObjects > 0 && level.CountObjects() > limits.maxObjects) return true;
    return false;
}

std::string EncodeSolverBoard(const Level& level) {
    const int width = level.GetWidth(), height = level.GetHeight();
    std::string board;
    board.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char c = '#';
            switch (level.GetSquare(std::uint8_t(x), std::uint8_t(y))) {
            case Ground: c = ' '; break;
            case Store: c = '.'; break;
            case Object: c = '$'; break;
            case ObjectStore: c = '*'; break;
            case Mover: c = '@'; break;
            case MoverStore: c = '+'; break;
            default: break;  // Wall, None, and anything that is not one square code
            }
            board.push_back(c);
        }
    }
    return board;
}

}  // namespace bw
