// positions FILE.sav
//   {"records": [{"crc", "solved", "name", "moves", "pushes"}, ...]} in file order; a
//   missing or unreadable file has no records, as the game reads it.
//
// import --general FILE.sav [--format CODE] LEVELFILE... -- IMPORTFILE...
//   Imports the files into the general position file FILE.sav as the game's import
//   command does, matching text solutions against the level set made of the LEVELFILEs:
//   {"result": 0, "general": FILE.sav, "imported": records or lines added,
//    "files": [{"file", "kind": "movies" | "positions" | "text" | "skipped",
//               "result": 0 done | 1 cannot open | 2 damaged movie file, stopped there
//                         | 4 the general file could not be written,
//               "imported": n}, ...]}
//   Exit status 1 when the general file could not be written; a level set that cannot
//   be read is reported as by the other subcommands.

#include "CliOutput.h"
#include "PositionsCommands.h"

#include "level/LevelSet.h"
#include "level/LevelSetFormats.h"
#include "platform/Encoding.h"
#include "positions/PositionImport.h"
#include "positions/PositionStore.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace bw::cli {
namespace {

const char* KindName(ImportKind kind) {
    switch (kind) {
    case ImportKind::Movies: return "movies";
    case ImportKind::PositionFile: return "positions";
    case ImportKind::TextSolutions: return "text";
    case ImportKind::Skipped: break;
    }
    return "skipped";
}

void AddPositions(CLI::App& top, std::vector<std::pair<CLI::App*, CommandRunner>>& commands) {
    auto file = std::make_shared<std::string>();
    CLI::App* sub = top.add_subcommand("positions", "Print the records of a position file");
    sub->add_option("FILE", *file, "Position file (.sav)")->required();
    commands.emplace_back(sub, [file](const CLI::App&) {
        Json records = Json::array();
        for (const PositionData& record : ReadPositions(*file)) {
            records.push_back(Json{
                {"crc", ChecksumHex(record.levelCrc)},
                {"solved", record.solved},
                {"name", Text(record.name)},
                {"moves", Text(record.moves)},
                {"pushes", record.pushes},
            });
        }
        return Emit(Json{{"records", std::move(records)}});
    });
}

void AddImport(CLI::App& top, std::vector<std::pair<CLI::App*, CommandRunner>>& commands) {
    struct Options {
        std::string general;
        int format = -1;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* sub = top.add_subcommand(
        "import", "Import movie (.mov), position (.sav) and text solution (.xht) files into a "
                  "general position file");
    sub->add_option("--general", opts->general, "The general position file to import into")
        ->required();
    sub->add_option("--format", opts->format,
                    "Format code 0..14 to read a single LEVELFILE with; without it the format "
                    "is detected")
        ->check(CLI::Range(0, int(FormatALL)));
    // Two lists split by "--" are more than the option parser takes apart, so the
    // arguments after the options arrive as they are.
    sub->prefix_command();
    sub->footer("Arguments: LEVELFILE... -- IMPORTFILE...\n  The level files make the set that "
                "text solutions are matched against; the files after \"--\" are imported.");
    commands.emplace_back(sub, [opts, sub](const CLI::App&) {
        const std::vector<std::string> rest = sub->remaining();
        std::vector<std::string> levelFiles, importFiles;
        bool separated = false;
        for (const std::string& arg : rest) {
            if (!separated && arg == "--") separated = true;
            else (separated ? importFiles : levelFiles).push_back(arg);
        }
        if (!separated || levelFiles.empty())
            return Usage(*sub, "expected LEVELFILE... -- IMPORTFILE...");

        auto set = std::make_unique<LevelSet>();
        const LoadResult loaded =
            levelFiles.size() == 1 && opts->format >= 0
                ? LoadLevelSet(*set, levelFiles.front(), LevelSetFormat(opts->format))
                : OpenLevelSetFiles(set, levelFiles);
        if (loaded != LoadOk) {
            const int emitted =
                Emit(Json{{"result", loaded}, {"message", LoadResultMessageKey(loaded)}});
            return emitted != 0 ? emitted : loaded;
        }

        std::size_t total = 0;
        bool notWritten = false;
        Json files = Json::array();
        for (const ImportFileOutcome& file : ImportPositionFiles(*set, importFiles, opts->general)) {
            total += file.outcome.added;
            notWritten = notWritten || file.outcome.result == ImportNotWritten;
            files.push_back(Json{
                {"file", Text(file.path)},
                {"kind", KindName(file.kind)},
                {"result", file.outcome.result},
                {"imported", file.outcome.added},
            });
        }
        const int emitted = Emit(Json{
            {"result", LoadOk},
            {"general", Text(opts->general)},
            {"imported", total},
            {"files", std::move(files)},
        });
        return emitted != 0 ? emitted : notWritten ? 1 : 0;
    });
}

}  // namespace

void AddPositionsCommands(CLI::App& top,
                          std::vector<std::pair<CLI::App*, CommandRunner>>& commands) {
    AddPositions(top, commands);
    AddImport(top, commands);
}

}  // namespace bw::cli
