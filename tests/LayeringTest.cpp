// Includes point down the layers only: app -> dialogs -> view -> the model folders ->
// platform, and the model never includes Qt. Every source file under src/ and tools/ is
// read line by line; a wrong include fails with its file and line.
#include "platform/Files.h"
#include "platform/Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;             // below the source root
    std::vector<std::string_view> uses;  // folders of src/ it may include, its own too
    bool qt;                             // whether it may include Qt
};

// The model folders in the order of the arrows; what each may use is the real graph.
const std::vector<std::string_view> Model = {"platform", "level",  "engine", "positions",
                                             "config",   "editor", "solver", "solve"};

std::vector<std::string_view> ModelAnd(std::vector<std::string_view> more) {
    more.insert(more.end(), Model.begin(), Model.end());
    return more;
}

const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"src/platform", {"platform"}, false},
        {"src/level", {"level", "platform"}, false},
        {"src/engine", {"engine", "level", "platform"}, false},
        {"src/positions", {"positions", "engine", "level", "platform"}, false},
        {"src/config", {"config", "platform"}, false},
        {"src/editor", {"editor", "level", "engine", "platform", "config"}, false},
        {"src/solver", {"solver", "level", "engine", "platform", "config"}, false},
        {"src/solve", {"solve", "level", "engine", "platform", "config"}, false},
        {"src/view", ModelAnd({"view"}), true},
        {"src/dialogs", ModelAnd({"dialogs", "view"}), true},
        {"src/app", ModelAnd({"app", "dialogs", "view"}), true},
        {"tools/skinmaker", Model, true},
        {"tools/animmaker", Model, true},
        {"tools/*", Model, false},  // every other tool
    };
    return layers;
}

const Layer* LayerOf(std::string_view file) {
    for (const Layer& layer : Layers()) {
        std::string_view folder = layer.folder;
        if (folder.ends_with("/*")) {
            folder.remove_suffix(1);
            if (file.starts_with(folder) && file.find('/', folder.size()) != std::string_view::npos)
                return &layer;
        } else if (file.starts_with(folder) && file.size() > folder.size() &&
                   file[folder.size()] == '/') {
            return &layer;
        }
    }
    return nullptr;
}

// "tools/cli" of "tools/cli/main.cpp".
std::string_view FolderOf(std::string_view path) {
    const std::size_t first = path.find('/');
    return path.substr(0, first == std::string_view::npos ? 0 : path.find('/', first + 1));
}

std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

bool IsQtHeader(std::string_view header) {
    return header.size() >= 2 && header[0] == 'Q' &&
           ((header[1] >= 'A' && header[1] <= 'Z') || header[1] == 't');
}

// Whether a path below the root names a file; the checker asks only this of the tree.
using Exists = std::function<bool(const std::string& path)>;

// What is wrong with one line of a source file (its path below the root), or nothing.
std::optional<std::string> CheckIncludeLine(const std::string& file, std::string_view line,
                                            const Exists& exists) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') return std::nullopt;
    line.remove_prefix(hash + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with("include")) return std::nullopt;
    line.remove_prefix(7);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.empty() || (line[0] != '"' && line[0] != '<')) return std::nullopt;
    const std::size_t close = line.find(line[0] == '"' ? '"' : '>', 1);
    if (close == std::string_view::npos) return "an include without its closing mark";
    const bool quoted = line[0] == '"';
    const std::string header(line.substr(1, close - 1));

    const Layer* layer = LayerOf(file);
    if (!layer) return file + " lies in no layer of the table";
    const bool qt = IsQtHeader(header);
    if (qt && !layer->qt) return std::string(layer->folder) + " may not include Qt: " + header;
    if (qt) return std::nullopt;

    // Which folder of src/ the header lies in: beside the file first, then below src/.
    std::string target;
    if (quoted) {
        const std::string beside =
            (fs::path(file).parent_path() / header).lexically_normal().generic_string();
        if (exists(beside)) {
            if (beside.starts_with("src/")) target = beside.substr(4);
            else if (FolderOf(beside) == FolderOf(file)) return std::nullopt;  // a tool's own
            else return file + " reaches outside its folder: " + header;
        }
    }
    if (target.empty()) {
        const std::string underSrc = "src/" + header;
        const std::string first = header.substr(0, header.find('/'));
        if (exists(underSrc)) {
            target = header;
        } else if (quoted || std::find(Model.begin(), Model.end(), first) != Model.end() ||
                   first == "view" || first == "dialogs" || first == "app") {
            return "no such header under src/: " + header;
        } else {
            return std::nullopt;  // a system or library header
        }
    }
    const std::string folder = target.substr(0, target.find('/'));
    if (std::find(layer->uses.begin(), layer->uses.end(), folder) == layer->uses.end())
        return std::string(layer->folder) + " may not include " + target + " (it uses " +
               Join(layer->uses) + ")";
    return std::nullopt;
}

TEST(LayeringTest, TheCheckerCatchesEveryWrongDirection) {
    const std::set<std::string> tree = {
        "src/platform/Files.h", "src/level/Level.h",     "src/engine/PlayingLevel.h",
        "src/config/Config.h",  "src/view/Game.h",       "src/dialogs/Help.h",
        "src/app/TfrmMain.h",   "tools/cli/CliOutput.h", "tools/skinmaker/Art.h",
    };
    const Exists exists = [&tree](const std::string& path) { return tree.count(path) > 0; };
    const struct {
        const char* file;
        const char* line;
        bool allowed;
    } cases[] = {
        {"src/engine/PlayingLevel.cpp", "#include \"level/Level.h\"", true},
        {"src/level/Level.cpp", "#include \"engine/PlayingLevel.h\"", false},
        {"src/level/Level.cpp", "  #  include \"platform/Files.h\"  // why", true},
        {"src/platform/Files.cpp", "#include \"level/Level.h\"", false},
        {"src/config/Config.cpp", "#include \"level/Level.h\"", false},
        {"src/level/Level.cpp", "#include <QString>", false},
        {"src/platform/Files.cpp", "#include <QtCore/QFile>", false},
        {"src/view/Game.cpp", "#include <QPainter>", true},
        {"src/view/Game.cpp", "#include \"config/Config.h\"", true},
        {"src/view/Game.cpp", "#include \"dialogs/Help.h\"", false},
        {"src/dialogs/Help.cpp", "#include \"app/TfrmMain.h\"", false},
        {"src/app/TfrmMain.cpp", "#include \"dialogs/Help.h\"", true},
        {"src/app/TfrmMain.cpp", "#include \"veiw/Game.h\"", false},  // no such layer
        {"src/level/Level.cpp", "#include <level/Nothing.h>", false},
        {"src/solver/Host.cpp", "#include \"config/Config.h\"", true},
        {"src/solver/Host.cpp", "#include \"view/Game.h\"", false},
        {"src/other/Thing.cpp", "#include <vector>", false},  // a folder in no layer
        {"tools/cli/main.cpp", "#include \"CliOutput.h\"", true},
        {"tools/cli/main.cpp", "#include \"engine/PlayingLevel.h\"", true},
        {"tools/cli/main.cpp", "#include \"view/Game.h\"", false},
        {"tools/cli/main.cpp", "#include <QString>", false},
        {"tools/cli/main.cpp", "#include \"../skinmaker/Art.h\"", false},
        {"tools/helper/main.cpp", "#include \"dialogs/Help.h\"", false},
        {"tools/skinmaker/Art.cpp", "#include <QPainter>", true},
        {"tools/skinmaker/Art.cpp", "#include \"Art.h\"", true},
        {"src/level/Level.cpp", "#include <vector>", true},
        {"src/level/Level.cpp", "// #include \"engine/PlayingLevel.h\"", true},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = CheckIncludeLine(c.file, c.line, exists);
        EXPECT_EQ(!problem, c.allowed)
            << c.file << ": " << c.line << " -> " << problem.value_or("");
    }
}

TEST(LayeringTest, EverySourceFileIncludesDownwardsOnly) {
    const fs::path root = BW_SOURCE_DIR;
    const Exists exists = [&root](const std::string& path) {
        return fs::is_regular_file(root / path);
    };
    const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl"};
    std::vector<std::string> files;
    for (const char* top : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
                files.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_TRUE(std::binary_search(files.begin(), files.end(), "src/level/Level.h"))
        << "the sources were not found below " << root;

    for (const std::string& file : files) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes((root / file).string(), bytes)) << file;
        int number = 0;
        ForEachLine(bytes, [&](const TextLine& line) {
            ++number;
            const std::optional<std::string> problem = CheckIncludeLine(file, line.text, exists);
            if (problem) ADD_FAILURE() << file << ":" << number << ": " << *problem;
        });
    }
}

}  // namespace
}  // namespace bw
