// The text-solution import, which skips most of the replaying, against the rule played
// plainly: every text on every level in order from its start, line by line and block by
// block. Also its progress reports and what a cancelled import keeps.
#include "positions/PositionImport.h"

#include "positions/PositionStore.h"
#include "positions/PositionsTestSupport.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bw {
namespace {

using test::Board;
using test::CorridorRows;
using test::FileText;
using test::PutFile;
using Rows = std::vector<std::string>;

// ---- The rule, played plainly ----

std::optional<PositionData> PlainMatch(const LevelSet& set, std::string_view text) {
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        PlayingLevel level(*set.GetLevel(n));
        level.PlayMoveString(text);
        if (level.IsSolved()) return MakePositionData(level, "Import from XHT");
    }
    return std::nullopt;
}

std::vector<std::string_view> PlainLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
    }
    return lines;
}

std::vector<PositionData> PlainImport(const LevelSet& set, std::string_view bytes) {
    std::vector<PositionData> found;
    auto match = [&](std::string_view text) {
        const std::optional<PositionData> record = PlainMatch(set, text);
        if (record) found.push_back(*record);
        return record.has_value();
    };
    std::string block;
    for (std::string_view line : PlainLines(bytes)) {
        if (match(line)) {
            block.clear();
        } else if (!line.empty() && line.find_first_not_of("udlrUDLR") == std::string_view::npos) {
            block += line;
        } else {
            match(block);
            block.clear();
        }
    }
    if (!block.empty()) match(block);
    return found;
}

// Records as text, so a difference shows which one and how.
std::vector<std::string> Described(const std::vector<PositionData>& records) {
    std::vector<std::string> out;
    for (const PositionData& r : records)
        out.push_back(std::to_string(r.levelCrc) + (r.solved ? " solved " : " open ") + r.name +
                      " [" + r.moves + "] " + std::to_string(r.pushes));
    return out;
}

// The number in the set of the level each record belongs to (the first with its board).
std::vector<int> LevelsOf(const LevelSet& set, const std::vector<PositionData>& records) {
    std::vector<int> levels;
    for (const PositionData& r : records) {
        int found = -1;
        for (std::uint16_t n = 0; n < set.GetCount() && found < 0; ++n)
            if (set.GetLevel(n)->BoardChecksum() == r.levelCrc) found = n;
        levels.push_back(found);
    }
    return levels;
}

LevelSet SetOfLevels(std::vector<std::unique_ptr<StoredLevel>> levels) {
    LevelSet set;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i]->SetNumber(std::uint16_t(i));
        set.AddLevel(std::move(levels[i]));
    }
    return set;
}

// ---- Boards ----

const Rows Room = {"######", "#@   #", "# $. #", "######"};  // "dR"
const Rows NoMover = {"#####", "# $.#", "#####"};
const Rows NoMoverSolved = {"#####", "# * #", "#####"};
const Rows MoreObjectsThanStores = {"######", "#@$$.#", "######"};
const Rows ObjectInACorner = {"######", "#$  .#", "#@   #", "######"};
// The engine moves the last Mover in column order: "R" pushes, "lR" only walks.
const Rows TwoMovers = {"#######", "#@ @$.#", "#######"};
// "ullDulldRRurD". "ullDul" pushes an object where no store can be reached; "dllUdlU"
// pushes both against the top wall side by side.
const Rows Pair = {"########", "#      #", "# $$ @ #", "#  ..  #", "########"};
// "llUdlU" ends with both objects on their stores in a block with the walls.
const Rows CornerStores = {"######", "#..  #", "#$$  #", "#   @#", "######"};
// Solved at the start; "rr" pushes the object off its store into a dead end.
const Rows SolvedAtStart = {"######", "#@ * #", "######"};

// The corridor with a square that is both ground and store, a code no reader makes.
std::unique_ptr<StoredLevel> OddCorridor() {
    auto level = Board(CorridorRows());
    level->SetSquare(2, 1, Ground | Store);
    return level;
}

std::vector<std::unique_ptr<StoredLevel>> Boards(const std::vector<Rows>& boards) {
    std::vector<std::unique_ptr<StoredLevel>> levels;
    for (const Rows& rows : boards) levels.push_back(Board(rows));
    return levels;
}

struct Case {
    const char* what;
    std::vector<std::unique_ptr<StoredLevel>> levels;
    std::string text;
    std::vector<int> levelsFound;  // of the records, in order
};

std::vector<Case> Cases() {
    const Rows corridor = CorridorRows();
    std::vector<Case> cases;
    cases.push_back({"one line solves one level", Boards({corridor}), "XHT\r\nrRR\r\n", {0}});
    cases.push_back({"a line that solves several levels goes to the first",
                     Boards({Room, corridor, corridor}), "rRR\r\ndR\r\n", {1, 0}});
    cases.push_back({"lines and their block that solve nothing", Boards({corridor, Room, Pair}),
                     "uuu\r\nll\r\nRd\r\n", {}});
    cases.push_back({"digits repeat the next letter, only the last one counts, blanks are skipped",
                     Boards({corridor}), "r2R\r\n r R R \r\nr0RRR\r\n3r\r\n12R\r\n", {0, 0, 0, 0}});
    cases.push_back({"steps after the last mark do not count", Boards({corridor}),
                     "rRR*ll\r\n*rRR\r\nrR*R\r\nrRR*l*\r\n", {0, 0}});
    cases.push_back({"duplicate lines each give their record", Boards({Room, corridor}),
                     "dR\r\ndR\r\nrRR\r\ndR\r\n", {0, 0, 1, 0}});
    cases.push_back({"blocks closed by a line of text, a blank line and the end", Boards({Pair}),
                     "ull\r\nDulld\r\nRRurD\r\nnext\r\nullDul\r\nldRRurD\r\n\r\nu\nllDulldRRurD",
                     {0, 0, 0}});
    cases.push_back({"steps into walls do not end the replay", Boards({Pair}),
                     "uuullDullldRRurDrrrr\r\n", {0}});
    cases.push_back({"a push where no store can be reached, or into a frozen block",
                     Boards({Pair}), "ullDulRRurD\r\ndllUdlUrrrr\r\n", {}});
    cases.push_back({"objects on their stores may stand in a block", Boards({CornerStores}),
                     "llUdlU\r\n", {0}});
    cases.push_back({"levels that no text can solve are passed over",
                     Boards({NoMover, MoreObjectsThanStores, ObjectInACorner, corridor}),
                     "rRR\r\nRRRR\r\n", {3, 3}});
    cases.push_back({"a level without a Mover solved from the start takes every text",
                     Boards({NoMoverSolved, corridor}), "rRR\r\nXHT\r\n\r\n", {0, 0, 0}});
    cases.push_back({"a board solved at its start, and a push that unsolves it",
                     Boards({SolvedAtStart}), "XHT\r\nrr\r\nrrl\r\n", {0}});
    cases.push_back({"two Movers: the engine's choice of Mover counts", Boards({TwoMovers}),
                     "R\r\nlR\r\nlRR\r\n", {0, 0}});
    std::vector<std::unique_ptr<StoredLevel>> odd;
    odd.push_back(OddCorridor());
    cases.push_back({"unusual square codes are played as the engine plays them", std::move(odd),
                     "rRR\r\n", {0}});
    return cases;
}

TEST(TextSolutionMatchTest, FindsWhatPlayingEveryTextOnEveryLevelFinds) {
    for (Case& c : Cases()) {
        const LevelSet set = SetOfLevels(std::move(c.levels));
        const std::vector<PositionData> plain = PlainImport(set, c.text);
        EXPECT_EQ(LevelsOf(set, plain), c.levelsFound) << c.what << " (the plain rule)";
        EXPECT_EQ(Described(MatchTextSolutions(set, c.text)), Described(plain)) << c.what;
    }
}

// Small rooms, some with no Mover or an unusual code, and texts of random letters with
// digits, marks and blanks: on boards this small many of them solve a level. (No board
// has two Movers: the engine's undo back to a mark can lose both of them and never end.)
TEST(TextSolutionMatchTest, AgreesWithThePlainRuleOnRandomBoardsAndTexts) {
    std::mt19937 rng(7);
    auto chance = [&](unsigned percent) { return rng() % 100u < percent; };
    std::vector<std::unique_ptr<StoredLevel>> levels;
    // Enough levels to be shared out among several threads.
    for (int n = 0; n < 300; ++n) {
        const int w = 4 + int(rng() % 4u), h = 4 + int(rng() % 3u);
        auto level = std::make_unique<StoredLevel>(std::uint8_t(w), std::uint8_t(h));
        std::vector<std::pair<int, int>> floor;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const bool wall = x == 0 || y == 0 || x == w - 1 || y == h - 1 || chance(12);
                level->SetSquare(std::uint8_t(x), std::uint8_t(y), wall ? Wall : Ground);
                if (!wall) floor.emplace_back(x, y);
            }
        std::shuffle(floor.begin(), floor.end(), rng);
        const std::size_t objects = 1 + rng() % 3u, movers = chance(6) ? 0 : 1;
        if (floor.size() < 2 * objects + movers + 1) continue;
        std::size_t next = 0;
        auto put = [&](Square code) {
            const auto [x, y] = floor[next++];
            level->SetSquare(std::uint8_t(x), std::uint8_t(y), code);
        };
        // One object off its store: a board solved at its start would take every text.
        for (std::size_t i = 0; i < objects; ++i) put(i > 0 && chance(30) ? ObjectStore : Object);
        for (std::size_t i = 0; i < objects; ++i) put(Store);
        for (std::size_t i = 0; i < movers; ++i) put(chance(20) ? MoverStore : Mover);
        if (chance(4)) put(Ground | Store);
        levels.push_back(std::move(level));
    }
    const LevelSet set = SetOfLevels(std::move(levels));

    static const char letters[] = "udlrUDLR";
    std::string file = "XHT\r\n";
    for (int i = 0; i < 400; ++i) {
        std::string line;
        const std::size_t length = rng() % 25u;
        for (std::size_t k = 0; k < length; ++k) {
            if (chance(8)) line += char('0' + rng() % 10u);
            else if (chance(3)) line += '*';
            else if (chance(3)) line += ' ';
            line += letters[rng() % 8u];
        }
        file += line + (chance(50) ? "\r\n" : "\n");
        // Some lines twice, and now and then a line that closes a block.
        if (chance(10)) file += line + "\r\n";
        if (chance(8)) file += chance(50) ? "\r\n" : "Level\r\n";
    }
    const std::vector<PositionData> plain = PlainImport(set, file);
    std::size_t solutions = 0;
    for (const PositionData& r : plain) solutions += r.solved;
    ASSERT_GT(plain.size(), 40u) << "the random texts should solve many boards";
    ASSERT_EQ(solutions, plain.size());
    EXPECT_EQ(Described(MatchTextSolutions(set, file)), Described(plain));
}

// ---- Progress and cancelling ----

// A file of many rounds of matching: lines of text that solve the corridor, lines that
// solve nothing and lines without a step.
std::string LongFile() {
    std::string file;
    for (int i = 0; file.size() < 1200000; ++i)
        file += std::to_string(i % 7) + "rRR\r\nrR" + std::to_string(i) + "\r\n" +
                (i % 3 == 0 ? "XHT\r\n" : "dR\r\n");
    return file;
}

TEST(TextSolutionMatchTest, ProgressRisesToTheSizeOfTheFile) {
    const LevelSet set = test::SetOf({Room, CorridorRows()});
    const std::string file = LongFile();
    std::vector<std::uint64_t> done;
    bool cancelled = true;
    const std::vector<PositionData> records =
        MatchTextSolutions(set, file, [&](std::uint64_t d, std::uint64_t total) {
            EXPECT_EQ(total, file.size());
            done.push_back(d);
            return true;
        }, &cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(records.size(), PlainImport(set, file).size());
    ASSERT_GT(done.size(), 2u) << "a long file reports more than its end";
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), file.size());
}

// Cancelled when it reports a point inside the file: what it gives is what the lines before
// that point give.
TEST(TextSolutionMatchTest, ACancelledMatchKeepsTheLinesBeforeThePointItReported) {
    const LevelSet set = test::SetOf({Room, CorridorRows()});
    const std::string file = LongFile();
    std::uint64_t stoppedAt = 0;
    bool cancelled = false;
    const std::vector<PositionData> records =
        MatchTextSolutions(set, file, [&](std::uint64_t done, std::uint64_t total) {
            if (done == 0 || done >= total) return true;
            stoppedAt = done;
            return false;
        }, &cancelled);
    EXPECT_TRUE(cancelled);
    ASSERT_GT(stoppedAt, 0u);
    ASSERT_LT(stoppedAt, file.size());
    EXPECT_EQ(file[stoppedAt - 1], '\n') << "the point is the end of a line";
    const std::vector<PositionData> before = PlainImport(set, file.substr(0, stoppedAt));
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(Described(records), Described(before));
}

class ImportProgressTest : public test::ScratchFolder {
protected:
    ImportProgressTest() : ScratchFolder("bw-import-progress-") {}
    std::string General() const { return PathOf("General.sav"); }
};

TEST_F(ImportProgressTest, ACancelledFileWritesWhatItFoundAndTheFilesAfterItAreSkipped) {
    const LevelSet set = test::SetOf({Room, CorridorRows()});
    const std::string first = PathOf("first.xht"), second = PathOf("second.xht");
    const std::string positions = PathOf("Other.sav");
    PutFile(first, LongFile());
    PutFile(second, "dR\r\n");
    PutFile(positions, *PositionLine(test::Record(1, true, "x", "u", 0)));
    const std::uint64_t total = std::filesystem::file_size(first) + std::filesystem::file_size(second);

    // Not cancelled: every file, and the progress counts both text-solution files.
    std::uint64_t last = 0;
    const std::vector<ImportFileOutcome> all = ImportPositionFiles(
        set, {first, positions, second}, General(), [&](std::uint64_t done, std::uint64_t of) {
            EXPECT_EQ(of, total);
            EXPECT_GE(done, last);
            last = done;
            return true;
        });
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(last, total);
    for (const ImportFileOutcome& file : all) EXPECT_FALSE(file.outcome.cancelled) << file.path;
    // The duplicate test leaves one record per solution and level.
    EXPECT_EQ(all[0].outcome.added, 2u);
    EXPECT_EQ(all[1].outcome.added, 1u);
    EXPECT_EQ(all[2].outcome.added, 0u);

    std::filesystem::remove(General());
    const std::vector<ImportFileOutcome> cancelled = ImportPositionFiles(
        set, {first, positions, second}, General(),
        [&](std::uint64_t done, std::uint64_t) { return done == 0; });
    ASSERT_EQ(cancelled.size(), 3u);
    EXPECT_EQ(cancelled[0].kind, ImportKind::TextSolutions);
    EXPECT_TRUE(cancelled[0].outcome.cancelled);
    EXPECT_EQ(cancelled[0].outcome.result, ImportOk);
    EXPECT_GT(cancelled[0].outcome.added, 0u) << "the first round was kept";
    EXPECT_EQ(ReadPositions(General()).size(), cancelled[0].outcome.added);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(cancelled[i].kind, ImportKind::Skipped) << cancelled[i].path;
        EXPECT_EQ(cancelled[i].outcome.added, 0u);
    }
}

}  // namespace
}  // namespace bw
