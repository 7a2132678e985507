// boxwright-cli: opens level sets as the game does and answers with one JSON object on
// standard output, so scripts and tests can drive the model without the window.
//
// Exit status: 0 on success; a reader result (1..3) when loading failed; 1 when a file
// could not be written; 64 for bad arguments; 70 for an internal error.
//
// walk, drag and optimize print the fields of play; their "result" is the step result of
// the last step performed (a planned step, else the last letter of --moves).
//
// edit prints the editing grid with the editor's state, and with --to/--output the fields
// convert adds for its save.

#include "editor/EditingLevel.h"
#include "engine/PathSearch.h"
#include "engine/PlayingLevel.h"
#include "level/LevelPack.h"
#include "level/LevelSet.h"
#include "level/LevelSetFormats.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "CliOutput.h"
#include "EditOps.h"
#include "PositionsCommands.h"
#include "SolveCommand.h"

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
#include <string_view>
#include <vector>

namespace bw::cli {
namespace {

Json RowsJson(const Level& level) {
    Json rows = Json::array();
    for (const std::string& row : level.BoardRows()) rows.push_back(Text(row));
    return rows;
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
LoadResult LoadSet(const LoadOptions& load, std::unique_ptr<LevelSet>& set) {
    set = std::make_unique<LevelSet>();
    if (load.files.size() == 1 && load.format >= 0)
        return LoadLevelSet(*set, load.files.front(), LevelSetFormat(load.format));
    return OpenLevelSetFiles(set, load.files);
}

// 0 with the set loaded; otherwise the failure has been printed and the exit status is
// returned.
int LoadOrReport(const LoadOptions& load, std::unique_ptr<LevelSet>& set) {
    const LoadResult result = LoadSet(load, set);
    if (result == LoadOk) return 0;
    set.reset();
    const int emitted = Emit(Json{{"result", result}, {"message", LoadResultMessageKey(result)}});
    return emitted != 0 ? emitted : result;
}

// The records of the level packs among the files that could not be read; a single file
// read with another format went to another reader.
unsigned UnreadPackRecords(const LoadOptions& load) {
    if (load.files.size() == 1 && load.format >= 0 && load.format != FormatLP0 &&
        load.format != FormatALL)
        return 0;
    unsigned unread = 0;
    for (const std::string& file : load.files) unread += UnreadLevelPackRecords(file);
    return unread;
}

// The first fields of info and convert: the result; "truncated" only for a set that was
// cut at the most levels a set holds, or whose strings a level pack could not hold when
// it was written; "damaged" only when level packs had records that could not be read.
Json LoadedFields(const LevelSet& set, const LoadOptions& load, bool stringsCut = false) {
    Json out{{"result", LoadOk}};
    if (set.IsTruncated() || stringsCut) out["truncated"] = true;
    if (const unsigned unread = UnreadPackRecords(load)) out["damaged"] = unread;
    return out;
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
        Json out = LoadedFields(*set, *load);
        out["title"] = Text(set->GetTitle());
        out["author"] = Text(set->GetAuthor());
        out["copyright"] = Text(set->GetCopyright());
        out["description"] = Text(set->GetDescription());
        out["levels"] = std::move(levels);
        return Emit(out);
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

// Writes the set as convert does; 0 when written, otherwise the failure has been
// printed and the exit status is returned. stringsCut: the level pack writer had to cut
// strings.
int SaveOrReport(const LevelSet& set, const std::string& output, int format, bool& stringsCut) {
    stringsCut = format == FormatLP0 && LevelPackCutStrings(set) > 0;
    if (SaveLevelSet(set, output, LevelSetFormat(format))) return 0;
    const int emitted =
        Emit(Json{{"result", LoadIOError}, {"message", LoadResultMessageKey(LoadIOError)}});
    return emitted != 0 ? emitted : 1;
}

// The fields convert adds for what it wrote.
void AddSavedFields(Json& out, const LevelSet& set, const std::string& output) {
    out["output"] = Text(output);
    out["levels"] = set.GetCount();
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
        bool stringsCut = false;
        if (int status = SaveOrReport(*set, opts->output, opts->to, stringsCut)) return status;
        Json out = LoadedFields(*set, opts->load, stringsCut);
        AddSavedFields(out, *set, opts->output);
        return Emit(out);
    }});
}

// Loads the set, opens the level and plays the moves. 0 when the level is ready; otherwise
// the failure has been reported and the exit status is returned. The level links to a
// stored level of the set, so both are handed out.
int OpenAndPlay(const CLI::App& app, const LoadOptions& load, int levelNumber,
                const std::string& moves, std::unique_ptr<LevelSet>& set,
                std::unique_ptr<PlayingLevel>& level, std::int32_t& result) {
    if (int status = LoadOrReport(load, set)) return status;
    const StoredLevel* stored =
        levelNumber < set->GetCount() ? set->GetLevel(std::uint16_t(levelNumber)) : nullptr;
    if (!stored)
        return Usage(app, "--level " + std::to_string(levelNumber) +
                              " is out of range: the set holds " +
                              std::to_string(set->GetCount()) + " level(s)");
    level = std::make_unique<PlayingLevel>(*stored);
    result = level->PlayMoveString(moves);
    return 0;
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
        std::unique_ptr<PlayingLevel> level;
        std::int32_t result = 0;
        if (int status = OpenAndPlay(app, opts->load, opts->level, opts->moves, set, level, result))
            return status;
        return Emit(PlayFields(*level, result));
    }});
}

// ---- The level editor ----

Json EditFields(const EditSession& session) {
    const EditingLevel& level = session.Level();
    Json squares = Json::array();
    for (int y = 0; y < level.GetHeight(); ++y) {
        Json row = Json::array();
        for (int x = 0; x < level.GetWidth(); ++x)
            row.push_back(int(level.GetSquare(std::uint8_t(x), std::uint8_t(y))));
        squares.push_back(std::move(row));
    }
    return Json{
        {"width", level.GetWidth()},
        {"height", level.GetHeight()},
        {"squares", std::move(squares)},
        {"canundo", level.CanUndo()},
        {"canredo", level.CanRedo()},
        {"modified", level.IsLevelModified()},
        {"item", int(session.Item())},
        {"tool", session.Tool()},
        {"crc", ChecksumHex(session.Stored().BoardChecksum())},
    };
}

void AddEdit(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LoadOptions load;
        int level = 0;
        std::string ops;
        int to = -1;
        std::string output;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand(
        "edit", "Edit a level as in edit mode (Pencil, item None), optionally saving the set");
    AddLoadOptions(*sub, opts->load);
    sub->add_option("--level", opts->level, "Level number, counted from 0")
        ->capture_default_str()
        ->check(CLI::Range(0, 0xFFFF));
    sub->add_option("--ops", opts->ops,
                    "Operations separated by \";\": item CODE (0 1 2 4 8 16 32 64), tool N "
                    "(1 Pencil, 2 Dropper, 3 Fill, 4 Line, 5 Rectangle, 6 Filled rectangle), "
                    "click X1,Y1 X2,Y2, key u|l|r|d, undo, redo, resize W H, rotate, flip, "
                    "scroll u|d|l|r, apply")
        ->required();
    CLI::Option* to = sub->add_option("--to", opts->to, "Format code to save the set in after "
                                                        "the operations")
                          ->check(WritableFormat());
    CLI::Option* output = sub->add_option("--output", opts->output, "File to save the set to");
    to->needs(output);
    output->needs(to);
    subcommands.push_back({sub, [opts, sub](const CLI::App&) {
        std::vector<EditOp> ops;
        std::string error;
        if (!ParseEditOps(opts->ops, ops, error)) return Usage(*sub, "--ops: " + error);
        std::unique_ptr<LevelSet> set;
        if (int status = LoadOrReport(opts->load, set)) return status;
        if (opts->level >= set->GetCount() || !set->GetLevel(std::uint16_t(opts->level)))
            return Usage(*sub, "--level " + std::to_string(opts->level) +
                                   " is out of range: the set holds " +
                                   std::to_string(set->GetCount()) + " level(s)");
        EditSession session(*set, std::uint16_t(opts->level));
        for (const EditOp& op : ops)
            if (!session.Run(op, error)) return Usage(*sub, "--ops: " + error);
        Json out = EditFields(session);
        if (opts->to >= 0) {  // --output comes with it
            bool stringsCut = false;
            if (int status = SaveOrReport(*set, opts->output, opts->to, stringsCut)) return status;
            AddSavedFields(out, *set, opts->output);
            if (stringsCut) out["truncated"] = true;
        }
        return Emit(out);
    }});
}

// ---- Pointer play: walks, drags, possible targets and the optimizer ----

struct Square2 {
    int x = 0;
    int y = 0;
};

// "X,Y" with both in 0..255, the range of board coordinates.
bool ParseSquare(const std::string& text, Square2& square) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](std::string_view digits, int& value) {
        const char* end = digits.data() + digits.size();
        auto [last, error] = std::from_chars(digits.data(), end, value);
        return error == std::errc() && last == end && value >= 0 && value <= 255;
    };
    const std::string_view all(text);
    return number(all.substr(0, comma), square.x) && number(all.substr(comma + 1), square.y);
}

CLI::Validator SquareValidator() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            Square2 square;
            if (ParseSquare(value, square)) return {};
            return "not a square X,Y with X and Y in 0..255: " + value;
        },
        "X,Y", "square");
}

// The options every pointer-play subcommand shares: which level, and what to play first.
struct LevelOptions {
    LoadOptions load;
    int level = 0;
    std::string moves;
    std::string optimize = "pushes";
};

void AddLevelOptions(CLI::App& sub, LevelOptions& opts, bool movesRequired) {
    AddLoadOptions(sub, opts.load);
    sub.add_option("--level", opts.level, "Level number, counted from 0")
        ->capture_default_str()
        ->check(CLI::Range(0, 0xFFFF));
    CLI::Option* moves = sub.add_option(
        "--moves", opts.moves,
        movesRequired ? "Move string to play and then optimize"
                      : "Move string to play first (as for play)");
    if (movesRequired) moves->required();
}

void AddOptimizeOption(CLI::App& sub, LevelOptions& opts) {
    sub.add_option("--optimize", opts.optimize,
                   "What a drag minimises first: moves or pushes (the other breaks ties)")
        ->capture_default_str()
        ->check(CLI::IsMember({"moves", "pushes"}));
}

// A square option, X,Y.
void AddSquareOption(CLI::App& sub, const std::string& name, std::string& square,
                     const std::string& description) {
    sub.add_option(name, square, description)->required()->check(SquareValidator());
}

PlayingLevel::PushOptimize OptimizeMode(const LevelOptions& opts) {
    return opts.optimize == "moves" ? PlayingLevel::PushOptimize::Moves
                                    : PlayingLevel::PushOptimize::Pushes;
}

int OpenAndPlay(const CLI::App& app, const LevelOptions& opts, std::unique_ptr<LevelSet>& set,
                std::unique_ptr<PlayingLevel>& level, std::int32_t& result) {
    return OpenAndPlay(app, opts.load, opts.level, opts.moves, set, level, result);
}

// Plays every planned step, so the result is the last one's, and prints the fields of
// play with whether there was a plan.
int EmitPlanned(PlayingLevel& level, std::int32_t result, bool planned) {
    if (planned)
        while (level.CanRedo()) result = level.Redo();
    Json out = PlayFields(level, result);
    out["planned"] = planned;
    return Emit(out);
}

Square2 SquareOf(const std::string& text) {
    Square2 square;
    ParseSquare(text, square);  // validated while parsing the arguments
    return square;
}

void AddWalk(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LevelOptions level;
        std::string to;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand(
        "walk", "Plan a shortest walk of the Mover to a square and play it");
    AddLevelOptions(*sub, opts->level, false);
    AddSquareOption(*sub, "--to", opts->to, "Square to walk to, X,Y counted from 0");
    subcommands.push_back({sub, [opts](const CLI::App& app) {
        std::unique_ptr<LevelSet> set;
        std::unique_ptr<PlayingLevel> level;
        std::int32_t result = 0;
        if (int status = OpenAndPlay(app, opts->level, set, level, result)) return status;
        const Square2 to = SquareOf(opts->to);
        const bool planned = level->WalkTo(std::uint8_t(to.x), std::uint8_t(to.y));
        return EmitPlanned(*level, result, planned);
    }});
}

void AddDrag(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LevelOptions level;
        std::string from, to;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand(
        "drag", "Plan the best walks and pushes that bring an object to a square, and play them");
    AddLevelOptions(*sub, opts->level, false);
    AddSquareOption(*sub, "--from", opts->from, "Square of the object, X,Y");
    AddSquareOption(*sub, "--to", opts->to, "Square to bring it to, X,Y");
    AddOptimizeOption(*sub, opts->level);
    subcommands.push_back({sub, [opts](const CLI::App& app) {
        std::unique_ptr<LevelSet> set;
        std::unique_ptr<PlayingLevel> level;
        std::int32_t result = 0;
        if (int status = OpenAndPlay(app, opts->level, set, level, result)) return status;
        const Square2 from = SquareOf(opts->from), to = SquareOf(opts->to);
        const bool planned =
            level->PushObjectTo(std::uint8_t(from.x), std::uint8_t(from.y), std::uint8_t(to.x),
                                std::uint8_t(to.y), true, OptimizeMode(opts->level));
        return EmitPlanned(*level, result, planned);
    }});
}

void AddTargets(CLI::App& top, std::vector<Subcommand>& subcommands) {
    struct Options {
        LevelOptions level;
        std::string object;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand(
        "targets", "List the squares an object can be brought to");
    AddLevelOptions(*sub, opts->level, false);
    AddSquareOption(*sub, "--object", opts->object, "Square of the object, X,Y");
    AddOptimizeOption(*sub, opts->level);
    subcommands.push_back({sub, [opts](const CLI::App& app) {
        std::unique_ptr<LevelSet> set;
        std::unique_ptr<PlayingLevel> level;
        std::int32_t result = 0;
        if (int status = OpenAndPlay(app, opts->level, set, level, result)) return status;
        const Square2 object = SquareOf(opts->object);
        auto map = std::make_unique<TargetMap>();
        map->fill(0);
        level->MarkPossibleTargets(std::uint8_t(object.x), std::uint8_t(object.y), *map, true,
                                   OptimizeMode(opts->level));
        Json targets = Json::array();
        for (int x = 0; x < level->GetWidth(); ++x)
            for (int y = 0; y < level->GetHeight(); ++y)
                if ((*map)[MapIndex(std::uint8_t(x), std::uint8_t(y))])
                    targets.push_back(Json::array({x, y}));
        return Emit(Json{{"targets", std::move(targets)}});
    }});
}

void AddOptimize(CLI::App& top, std::vector<Subcommand>& subcommands) {
    auto opts = std::make_shared<LevelOptions>();
    CLI::App* sub = top.add_subcommand(
        "optimize", "Play a move string, then re-plan it push session by push session");
    AddLevelOptions(*sub, *opts, true);
    AddOptimizeOption(*sub, *opts);
    subcommands.push_back({sub, [opts](const CLI::App& app) {
        std::unique_ptr<LevelSet> set;
        std::unique_ptr<PlayingLevel> level;
        std::int32_t result = 0;
        if (int status = OpenAndPlay(app, *opts, set, level, result)) return status;
        const bool optimized = level->Optimize(true, OptimizeMode(*opts));
        Json out = PlayFields(*level, result);
        out["optimized"] = optimized;
        return Emit(out);
    }});
}

int Run(int argc, char** argv) {
    CLI::App app{"Reads, converts, plays and edits Boxwright level sets, plans walks and drags; "
                 "prints one JSON object.",
                 "boxwright-cli"};
    app.require_subcommand(1);
    std::vector<Subcommand> subcommands;
    AddInfo(app, subcommands);
    AddConvert(app, subcommands);
    AddPlay(app, subcommands);
    AddWalk(app, subcommands);
    AddDrag(app, subcommands);
    AddTargets(app, subcommands);
    AddOptimize(app, subcommands);
    AddEdit(app, subcommands);
    std::vector<std::pair<CLI::App*, CommandRunner>> positionCommands;
    AddPositionsCommands(app, positionCommands);
    AddSolveCommand(app, positionCommands);
    for (auto& [sub, run] : positionCommands) subcommands.push_back({sub, run});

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
    bw::IgnoreFileSizeSignal();
    try {
        return bw::cli::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "boxwright-cli: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "boxwright-cli: unexpected failure\n";
    }
    return bw::cli::ExitSoftware;
}
