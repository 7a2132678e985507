// boxwright-cli: opens level sets as the game does and answers with one JSON object on
// standard output, so scripts and tests can drive the model without the window.
//
// Exit status: 0 on success; a reader result (1..3) when loading failed; 1 when a file
// could not be written; 64 for bad arguments; 70 for an internal error.

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "level/LevelSetFormats.h"
#include "platform/Encoding.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace bw::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr int ExitUsage = 64;     // EX_USAGE
constexpr int ExitSoftware = 70;  // EX_SOFTWARE
constexpr int ExitIoError = 74;   // EX_IOERR: standard output could not be written

// Model strings are the files' bytes; JSON needs UTF-8.
std::string Text(const std::string& bytes) { return BytesToUtf8(bytes); }

int Emit(const Json& object) {
    std::cout << object.dump(2) << '\n';
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "boxwright-cli: cannot write to standard output\n";
        return ExitIoError;
    }
    return 0;
}

// Prints the message and the usage of the chosen subcommand (or of the program).
int Usage(const CLI::App& app, const std::string& message) {
    std::cerr << "boxwright-cli: " << message << "\n\n" << app.help();
    return ExitUsage;
}

Json RowsJson(const Level& level) {
    Json rows = Json::array();
    for (const std::string& row : level.BoardRows()) rows.push_back(Text(row));
    return rows;
}

std::string ChecksumHex(std::uint32_t crc) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", unsigned(crc));
    return buffer;
}

Json LevelJson(const StoredLevel& level) {
    return Json{
        {"number", level.GetNumber()},
        {"name", Text(level.GetName())},
        {"author", Text(level.GetAuthor())},
        {"comment", Text(level.GetComment())},
        {"width", level.GetWidth()},
        {"height", level.GetHeight()},
        {"crc", ChecksumHex(level.BoardChecksum())},
        {"rows", RowsJson(level)},
    };
}

// The fields of every subcommand that leaves a level being played.
Json PlayFields(const PlayingLevel& level, std::int32_t result) {
    return Json{
        {"result", result},
        {"solved", level.IsSolved()},
        {"moves", level.GetMoveCount()},
        {"pushes", level.GetPushCount()},
        {"linepushes", level.GetLinePushCount()},
        {"boxchanges", level.GetBoxChangeCount()},
        {"pushingsessions", level.GetPushingSessionCount()},
        {"redo", level.GetRedoCount()},
        {"movestring", Text(level.GetMoveString())},
        {"rows", RowsJson(level)},
    };
}

// ---- Loading, shared by every subcommand ----

struct LoadOptions {
    std::vector<std::string> files;
    int format = -1;  // not given
};

void AddLoadOptions(CLI::App& sub, LoadOptions& load) {
    sub.add_option("FILE", load.files, "Level files, opened together as one level set")
        ->required();
    sub.add_option("--format", load.format,
                   "Format code 0..14 to read a single FILE with; without it (or with several "
                   "files) the format is detected")
        ->check(CLI::Range(0, int(FormatALL)));
}

// As the game opens files: one file with a chosen format goes straight to that reader;
// anything else is the multi-file open, which ignores the format as the open dialog does
// for a multiple selection.
int LoadSet(const LoadOptions& load, std::unique_ptr<LevelSet>& set) {
    set = std::make_unique<LevelSet>();
    if (load.files.size() == 1 && load.format >= 0)
        return LoadLevelSet(*set, load.files.front(), LevelSetFormat(load.format));
    return OpenLevelSetFiles(set, load.files);
}

// 0 with the set loaded; otherwise the failure has been printed and the exit status is
// returned.
int LoadOrReport(const LoadOptions& load, std::unique_ptr<LevelSet>& set) {
    const int result = LoadSet(load, set);
    if (result == LoadOk) return 0;
    set.reset();
    const int emitted = Emit(Json{{"result", result}, {"message", LoadResultMessageKey(result)}});
    return emitted != 0 ? emitted : result;
}

// ---- Subcommands ----

using Runner = std::function<int(const CLI::App& top)>;
struct Subcommand {
    CLI::App* app;
    Runner run;
};

void AddInfo(CLI::App& top, std::vector<Subcommand>& subcommands) {
    auto load = std::make_shared<LoadOptions>();
    CLI::App* sub = top.add_subcommand("info", "Print the level set and its levels");
    AddLoadOptions(*sub, *load);
    subcommands.push_back({sub, [load](const CLI::App&) {
        std::unique_ptr<LevelSet> set;
        if (int status = LoadOrReport(*load, set)) return status;
        Json levels = Json::array();
        for (std::uint16_t n = 0; n < set->GetCount(); ++n)
            if (const StoredLevel* level = set->GetLevel(n)) levels.push_back(LevelJson(*level));
        return Emit(Json{
            {"result", LoadOk},
            {"title", Text(set->GetTitle())},
            {"author", Text(set->GetAuthor())},
            {"copyright", Text(set->GetCopyright())},
            {"description", Text(set->GetDescription())},
            {"levels", std::move(levels)},
        });
    }});
}

// A format code the program can write; checked while parsing so it is a usage error.
CLI::Validator WritableFormat() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            int code = -1;
            const char* end = value.data() + value.size();
            auto [last, error] = std::from_chars(value.data(), end, code);
            if (error != std::errc() || last != end || code < 0 || code >= FormatCount)
                return "not a format code 0.." + std::to_string(FormatCount - 1) + ": " + value;
            if (HasWriter(LevelSetFormat(code))) return {};
            std::string writable;
            for (int c = 0; c < FormatCount; ++c)
                if (HasWriter(LevelSetFormat(c)))
                    writable += (writable.empty() ? "" : ", ") + std::to_string(c);
            return "format " + value + " cannot be written (writable: " + writable + ")";
        },
        "CODE", "writable format");
}

void AddConvert(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LoadOptions load;
        int to = -1;
        std::string output;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand("convert", "Write the level set in another format");
    AddLoadOptions(*sub, opts->load);
    sub->add_option("--to", opts->to, "Format code to write")->required()->check(WritableFormat());
    sub->add_option("--output", opts->output, "File to write")->required();
    subcommands.push_back({sub, [opts](const CLI::App&) {
        std::unique_ptr<LevelSet> set;
        if (int status = LoadOrReport(opts->load, set)) return status;
        if (!SaveLevelSet(*set, opts->output, LevelSetFormat(opts->to))) {
            const int emitted = Emit(
                Json{{"result", LoadIOError}, {"message", LoadResultMessageKey(LoadIOError)}});
            return emitted != 0 ? emitted : 1;
        }
        return Emit(Json{
            {"result", LoadOk},
            {"output", Text(opts->output)},
            {"levels", set->GetCount()},
        });
    }});
}

void AddPlay(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LoadOptions load;
        int level = 0;
        std::string moves;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand("play", "Play a move string on a level");
    AddLoadOptions(*sub, opts->load);
    sub->add_option("--level", opts->level, "Level number, counted from 0")
        ->capture_default_str()
        ->check(CLI::Range(0, 0xFFFF));
    sub->add_option("--moves", opts->moves,
                    "Move string: u d l r (U D L R), a digit repeats the next letter, "
                    "\"*\" marks the current position")
        ->required();
    subcommands.push_back({sub, [opts](const CLI::App& app) {
        std::unique_ptr<LevelSet> set;
        if (int status = LoadOrReport(opts->load, set)) return status;
        const StoredLevel* stored =
            opts->level < set->GetCount() ? set->GetLevel(std::uint16_t(opts->level)) : nullptr;
        if (!stored)
            return Usage(app, "--level " + std::to_string(opts->level) +
                                  " is out of range: the set holds " +
                                  std::to_string(set->GetCount()) + " level(s)");
        PlayingLevel level(*stored);
        const std::int32_t result = level.PlayMoveString(opts->moves);
        return Emit(PlayFields(level, result));
    }});
}

int Run(int argc, char** argv) {
    CLI::App app{"Reads, converts and plays Boxwright level sets; prints one JSON object.",
                 "boxwright-cli"};
    app.require_subcommand(1);
    std::vector<Subcommand> subcommands;
    AddInfo(app, subcommands);
    AddConvert(app, subcommands);
    AddPlay(app, subcommands);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives as a "successful" parse error.
        if (e.get_exit_code() == int(CLI::ExitCodes::Success)) return app.exit(e);
        // CLI11 reports a misspelt subcommand only as a missing one.
        if (app.get_subcommands().empty() && !app.remaining().empty() &&
            app.remaining().front().rfind('-', 0) != 0)
            return Usage(app, "unknown subcommand: " + app.remaining().front());
        return Usage(app, e.what());
    }
    for (const Subcommand& sub : subcommands)
        if (sub.app->parsed()) return sub.run(app);
    return Usage(app, "no subcommand given");
}

}  // namespace
}  // namespace bw::cli

int main(int argc, char** argv) {
    try {
        return bw::cli::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "boxwright-cli: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "boxwright-cli: unexpected failure\n";
    }
    return bw::cli::ExitSoftware;
}
