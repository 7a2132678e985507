// Importing movie collections, position files and text solutions into the general file,
// and exporting a solution as text.
#include "positions/PositionImport.h"

#include "level/LevelPack.h"
#include "positions/PositionStore.h"
#include "positions/PositionsTestSupport.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Board;
using test::CorridorRows;
using test::FileText;
using test::PutFile;
using test::Record;
using test::SetOf;

// ---- Movie files ----

// Move words: the direction sits in the top four bits; the rest is noise we must ignore.
// (Down is 0x4000; no test needs it.)
constexpr std::uint16_t WordUp = 0x0000, WordRight = 0x2000, WordLeft = 0x6000;

void PutLe32(std::string& out, std::int32_t value) {
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

std::string Field(std::string_view magic, std::size_t size) {
    std::string field(magic);
    field.resize(size, '\0');
    return field;
}

struct Movie {
    std::vector<std::string> rows;
    std::vector<std::uint16_t> words;
};

std::string MovieBytes(const Movie& movie, std::string_view magic = MovieMagic) {
    std::string out = Field(magic, 16);
    out += std::string(12, '\x11');
    PutLe32(out, std::int32_t(movie.words.size()));
    out += std::string(8, '\x22');
    auto level = Board(movie.rows);
    out += LevelFileRecordBytes(*level);
    out += LevelFileRecordBytes(*Board({"###", "#@#", "###"}));  // read and not used
    for (std::uint16_t w : movie.words) {
        out += char(w & 0xFF);
        out += char(w >> 8);
    }
    out += std::string(4, '\x33');
    return out;
}

// The count of movies is the number given, by default as many as there are.
std::string CollectionBytes(const std::vector<Movie>& movies,
                            std::optional<std::int32_t> count = std::nullopt) {
    std::string out = Field(MovieCollectionMagic, 28);
    out += std::string(4, '\x44');
    PutLe32(out, count.value_or(std::int32_t(movies.size())));
    out += std::string(12, '\x55');
    for (const Movie& m : movies) out += MovieBytes(m);
    return out;
}

// The corridor solved, with a blocked step and words of no direction among the moves.
const Movie SolvedCorridor{CorridorRows(),
                           {WordLeft, 0x1000, WordRight | 0x0ABC, 0xF000, WordRight, WordRight}};
// Another board, walked about without solving it.
const std::vector<std::string> RoomRows = {"######", "#@   #", "# $. #", "######"};
const Movie RoomWalk{RoomRows, {WordRight, WordRight, WordLeft, WordUp}};

int ReadAll(const std::string& bytes, std::vector<PositionData>& records) {
    std::istringstream in(bytes);
    return ReadMovies(in, [&](PositionData&& r) { records.push_back(std::move(r)); });
}

TEST(ImportMoviesTest, EachMovieIsPlayedOnItsOwnLevelAndSavedAsItEnds) {
    std::vector<PositionData> records;
    ASSERT_EQ(ReadAll(CollectionBytes({SolvedCorridor, RoomWalk}), records), ImportOk);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].levelCrc, Board(CorridorRows())->BoardChecksum());
    EXPECT_EQ(records[0].moves, "rRR") << "blocked steps and other words make no step";
    EXPECT_EQ(records[0].pushes, 2u);
    EXPECT_TRUE(records[0].solved);
    EXPECT_EQ(records[0].name, "Import from G4B Movie");
    // Solving nothing still makes a position of its level.
    EXPECT_EQ(records[1].levelCrc, Board(RoomRows)->BoardChecksum());
    EXPECT_EQ(records[1].moves, "rrl");
    EXPECT_FALSE(records[1].solved);
}

TEST(ImportMoviesTest, AWrongMagicStopsTheImportAndKeepsWhatCameBefore) {
    std::vector<PositionData> records;
    std::string bytes = CollectionBytes({});
    bytes[0] = 'p';
    EXPECT_EQ(ReadAll(bytes, records), ImportDamaged);
    EXPECT_TRUE(records.empty());

    bytes = CollectionBytes({SolvedCorridor}, 2) + MovieBytes(RoomWalk, "PlovPlayerMovie!");
    EXPECT_EQ(ReadAll(bytes, records), ImportDamaged);
    EXPECT_EQ(records.size(), 1u);

    // The magic is compared up to its NUL: more text before the NUL is another magic.
    records.clear();
    bytes = CollectionBytes({});
    bytes[27] = 'X';
    EXPECT_EQ(ReadAll(bytes, records), ImportDamaged);

    // Fewer movies announced than there are: the rest is not read. None announced, or a
    // count below zero: nothing to read.
    for (std::int32_t count : {1, 0, -5}) {
        records.clear();
        EXPECT_EQ(ReadAll(CollectionBytes({SolvedCorridor, RoomWalk}, count), records), ImportOk);
        EXPECT_EQ(records.size(), std::size_t(std::max(count, 0)));
    }
}

TEST(ImportMoviesTest, AFileCutAnywhereStopsThereWithTheCompleteMoviesKept) {
    const std::string whole = CollectionBytes({SolvedCorridor, RoomWalk});
    const std::size_t firstEnd = 48 + MovieBytes(SolvedCorridor).size();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<PositionData> records;
        ASSERT_EQ(ReadAll(whole.substr(0, cut), records), ImportDamaged) << cut;
        // A movie counts once its words are read; only its 4 unused end bytes may be missing.
        const std::size_t expected = cut >= whole.size() - 4 ? 2 : cut >= firstEnd - 4 ? 1 : 0;
        ASSERT_EQ(records.size(), expected) << cut;
    }
}

TEST(ImportMoviesTest, DamagedCountsAndRecordsStopTheImport) {
    std::vector<PositionData> records;
    // A count of words below zero, or one far past the end of the file.
    for (std::int32_t words : {-1, 0x7FFFFFFF}) {
        std::string bytes = CollectionBytes({SolvedCorridor});
        for (int i = 0; i < 4; ++i) bytes[48 + 28 + i] = char((std::uint32_t(words) >> (8 * i)) & 0xFF);
        records.clear();
        EXPECT_EQ(ReadAll(bytes, records), ImportDamaged) << words;
        EXPECT_TRUE(records.empty());
    }
    // A level record of an unknown kind.
    std::string bytes = CollectionBytes({SolvedCorridor});
    bytes[48 + 40 + 17] = '\x7F';
    records.clear();
    EXPECT_EQ(ReadAll(bytes, records), ImportDamaged);
    EXPECT_TRUE(records.empty());
}

class ImportTest : public test::ScratchFolder {
protected:
    ImportTest() : ScratchFolder("bw-positions-") {}
    std::string File(const std::string& name) const { return PathOf(name); }
    std::string General() const { return File("General.sav"); }
};

TEST_F(ImportTest, MoviesGoToTheGeneralFileOnceEach) {
    PutFile(File("movies.mov"), CollectionBytes({SolvedCorridor, RoomWalk}));
    ImportOutcome outcome = ImportMovies(File("movies.mov"), General());
    EXPECT_EQ(outcome.result, ImportOk);
    EXPECT_EQ(outcome.added, 2u);
    const std::string once = FileText(General());
    outcome = ImportMovies(File("movies.mov"), General());
    EXPECT_EQ(outcome.result, ImportOk);
    EXPECT_EQ(outcome.added, 0u);
    EXPECT_EQ(FileText(General()), once) << "the duplicate test keeps it from growing";

    EXPECT_EQ(ImportMovies(File("none.mov"), General()).result, ImportCannotOpen);
    EXPECT_EQ(ImportMovies(Path(), General()).result, ImportCannotOpen);
    EXPECT_EQ(ImportMovies(File("movies.mov"), File("no/folder/General.sav")).result,
              ImportNotWritten);

    // A cut file keeps the movies before the cut, and says it stopped.
    const std::string whole = CollectionBytes({RoomWalk, SolvedCorridor});
    PutFile(File("cut.mov"), whole.substr(0, whole.size() - 10));
    fs::remove(General());
    outcome = ImportMovies(File("cut.mov"), General());
    EXPECT_EQ(outcome.result, ImportDamaged);
    EXPECT_EQ(outcome.added, 1u);
    EXPECT_EQ(ReadPositions(General()).at(0).moves, "rrl");
}

TEST_F(ImportTest, PositionFilesAreAppendedLineByLineAsTheyAre) {
    const std::string line1 = *PositionLine(Record(1, true, "a", "rR", 1));
    PutFile(General(), line1);
    // LF lines become CR LF lines; damaged lines are not checked; no duplicate test.
    PutFile(File("Bob.sav"), "0000000110000000100000000000000001\ngarbage\r\n\n" + line1);
    ImportOutcome outcome = ImportPositionFile(File("Bob.sav"), General());
    EXPECT_EQ(outcome.result, ImportOk);
    EXPECT_EQ(outcome.added, 4u);
    EXPECT_EQ(FileText(General()),
              line1 + "0000000110000000100000000000000001\r\ngarbage\r\n\r\n" + line1);
    EXPECT_EQ(ReadPositions(General()).size(), 3u);

    EXPECT_EQ(ImportPositionFile(File("none.sav"), General()).result, ImportCannotOpen);
    PutFile(File("empty.sav"), "");
    EXPECT_EQ(ImportPositionFile(File("empty.sav"), General()).added, 0u);
    EXPECT_EQ(ImportPositionFile(File("Bob.sav"), File("no/General.sav")).result, ImportNotWritten);
}

TEST_F(ImportTest, TheExtensionChoosesTheImporterAndGeneralFilesAreNeverImported) {
    const LevelSet set = SetOf({RoomRows, CorridorRows()});
    const std::string line = *PositionLine(Record(5, false, "x", "u", 0));
    PutFile(File("GENERAL.SAV"), line);
    PutFile(File("General2.sav"), line);
    PutFile(File("Other.SaV"), line);
    PutFile(File("movies.MOV"), CollectionBytes({RoomWalk}));
    PutFile(File("solution.Xht"), "XHT\r\nrRR\r\n");
    PutFile(File("notes.txt"), "rRR\r\n");
    PutFile(File("noextension"), line);
    const std::vector<std::string> paths = {
        File("GENERAL.SAV"), File("General2.sav"), File("Other.SaV"), File("movies.MOV"),
        File("solution.Xht"), File("notes.txt"), File("noextension"), General()};
    const std::string general = File("shared/GeneralSaves.sav");
    fs::create_directories(File("shared"));

    const std::vector<ImportFileOutcome> outcomes = ImportPositionFiles(set, paths, general);
    ASSERT_EQ(outcomes.size(), paths.size());
    const std::vector<ImportKind> kinds = {
        ImportKind::Skipped,      ImportKind::PositionFile, ImportKind::PositionFile,
        ImportKind::Movies,       ImportKind::TextSolutions, ImportKind::Skipped,
        ImportKind::Skipped,      ImportKind::Skipped};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(outcomes[i].kind, kinds[i]) << paths[i];
        EXPECT_EQ(outcomes[i].path, paths[i]);
    }
    const std::vector<PositionData> records = ReadPositions(general);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].name, MovieRecordName);
    EXPECT_EQ(records[3].name, TextSolutionRecordName);

    // The general file under another name is not imported into itself.
    const std::string before = FileText(general);
    fs::create_symlink(general, File("alias.sav"));
    const auto again = ImportPositionFiles(set, {File("alias.sav")}, general);
    EXPECT_EQ(again.at(0).kind, ImportKind::Skipped);
    EXPECT_EQ(FileText(general), before);

    // Text solutions need a level to match.
    const LevelSet empty;
    EXPECT_EQ(ImportPositionFiles(empty, {File("solution.Xht")}, general).at(0).kind,
              ImportKind::Skipped);
}

// ---- Text solutions ----

TEST(ImportMatchSolutionTest, TheFirstLevelTheTextSolvesTakesTheRecord) {
    // Level 1 and 2 are the same corridor: the first takes it.
    const LevelSet set = SetOf({RoomRows, CorridorRows(), CorridorRows()});
    PositionData record;
    ASSERT_TRUE(MatchSolution(set, "rrR", record)) << "letter case does not decide pushes";
    EXPECT_EQ(record.levelCrc, set.GetLevel(1)->BoardChecksum());
    EXPECT_EQ(record.moves, "rRR");
    EXPECT_TRUE(record.solved);
    EXPECT_EQ(record.name, "Import from XHT");
    ASSERT_TRUE(MatchSolution(set, "dR", record));
    EXPECT_EQ(record.levelCrc, set.GetLevel(0)->BoardChecksum());
    EXPECT_EQ(record.moves, "dR");
    EXPECT_FALSE(MatchSolution(set, "rR", record));
    EXPECT_FALSE(MatchSolution(set, "", record));
    // A level solved at its start is solved by any text, steps or none.
    const LevelSet solvedAtStart = SetOf({CorridorRows(), {"#####", "#@ *#", "#####"}});
    ASSERT_TRUE(MatchSolution(solvedAtStart, "XHT", record));
    EXPECT_EQ(record.levelCrc, solvedAtStart.GetLevel(1)->BoardChecksum());
    EXPECT_EQ(record.moves, "");
}

TEST(ImportTextSolutionsTest, WrappedSolutionsAreJoinedUntilALineOfAnotherKind) {
    const LevelSet set = SetOf({RoomRows, CorridorRows()});
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> moves;  // of the records found, in order
    };
    const std::vector<Case> cases = {
        {"three lines and a blank line", "XHT\r\nr\r\nR\r\nR\r\n\r\n", {"rRR"}},
        {"three lines up to the end", "XHT\r\nr\r\nR\r\nR", {"rRR"}},
        {"LF line ends", "r\nR\nR\n", {"rRR"}},
        {"closed by a line of text", "rR\nR\nsolved!\n", {"rRR"}},
        {"a line that solves alone drops the block before it",
         "r\nrRR\nRR\n", {"rRR"}},
        {"two solutions, one after the other", "rRR\r\ndR\r\n", {"rRR", "dR"}},
        {"a block that solves nothing", "rr\r\nuu\r\n\r\n", {}},
        {"digits are not move letters but the line alone is played", "r2R\r\n", {"rRR"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> moves;
        for (const PositionData& r : MatchTextSolutions(set, c.text)) moves.push_back(r.moves);
        EXPECT_EQ(moves, c.moves) << c.what;
    }
}

TEST_F(ImportTest, AnExportedSolutionImportsAgainWithoutGrowingTheGeneralFile) {
    const LevelSet set = SetOf({RoomRows, CorridorRows()});
    const PositionData solution = Record(set.GetLevel(1)->BoardChecksum(), true, "mine", "rRR", 2);
    ASSERT_TRUE(ExportTextSolution(solution, File("out.xht")));
    EXPECT_EQ(FileText(File("out.xht")), "XHT\r\nrRR\r\n");

    ImportOutcome outcome = ImportTextSolutions(set, File("out.xht"), General());
    EXPECT_EQ(outcome.result, ImportOk);
    EXPECT_EQ(outcome.added, 1u);
    outcome = ImportTextSolutions(set, File("out.xht"), General());
    EXPECT_EQ(outcome.added, 0u);
    const std::vector<PositionData> records = ReadPositions(General());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].levelCrc, solution.levelCrc);
    EXPECT_EQ(records[0].name, "Import from XHT");

    EXPECT_EQ(ImportTextSolutions(set, File("none.xht"), General()).result, ImportCannotOpen);
    EXPECT_EQ(ImportTextSolutions(set, File("out.xht"), File("no/General.sav")).result,
              ImportNotWritten);
    EXPECT_FALSE(ExportTextSolution(solution, File("no/out.xht")));
    // An export over an existing file replaces it whole.
    ASSERT_TRUE(ExportTextSolution(Record(1, true, "", "u", 0), File("out.xht")));
    EXPECT_EQ(FileText(File("out.xht")), "XHT\r\nu\r\n");
}

}  // namespace
}  // namespace bw
