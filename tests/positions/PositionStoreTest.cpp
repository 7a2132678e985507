// Position files: the line format, reading damaged files, appending with and without the
// duplicate test, deleting, and what happens when a file cannot be written.
#include "positions/PositionStore.h"

#include "positions/PositionsTestSupport.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Board;
using test::CorridorRows;
using test::FileText;
using test::FolderEntries;
using test::PutFile;
using test::Record;

const std::string AlphaLine = "0a1b2c3d100000005Alpha0000000500000002rRuUd\r\n";

TEST(PositionLineTest, TheExampleRecordRoundTripsByteForByte) {
    const PositionData alpha = Record(0x0A1B2C3D, true, "Alpha", "rRuUd", 2);
    EXPECT_EQ(PositionLine(alpha).value_or("(none)"), AlphaLine);

    PositionData read;
    ASSERT_TRUE(ParsePositionLine(AlphaLine.substr(0, AlphaLine.size() - 2), read));
    EXPECT_EQ(read.levelCrc, 0x0A1B2C3Du);
    EXPECT_TRUE(read.solved);
    EXPECT_EQ(read.name, "Alpha");
    EXPECT_EQ(read.moves, "rRuUd");
    EXPECT_EQ(read.pushes, 2u);
    EXPECT_EQ(PositionLine(read).value_or("(none)"), AlphaLine);

    // Empty fields, the largest numbers and raw bytes in the name.
    for (const PositionData& record :
         {Record(0, false, "", "", 0), Record(0xFFFFFFFF, false, "x\0\xff"s, "udlr", 0xFFFFFFFF)}) {
        const std::string line = PositionLine(record).value_or("");
        ASSERT_FALSE(line.empty());
        PositionData back;
        ASSERT_TRUE(ParsePositionLine(line.substr(0, line.size() - 2), back)) << line;
        EXPECT_EQ(PositionLine(back), line);
    }
    EXPECT_EQ(PositionLine(Record(0, false, "", "", 0)), "000000000000000000000000000000000\r\n");
}

TEST(PositionLineTest, ARecordWithALineBreakCannotBeALine) {
    EXPECT_FALSE(PositionLine(Record(1, false, "two\nlines", "r", 0)));
    EXPECT_FALSE(PositionLine(Record(1, false, "cr\r", "r", 0)));
    EXPECT_FALSE(PositionLine(Record(1, false, "", "r\nr", 0)));
}

TEST(PositionLineTest, LinesTooShortOrWithWrongFieldsAreRefused) {
    const std::string good = AlphaLine.substr(0, AlphaLine.size() - 2);
    struct Case {
        const char* what;
        std::string line;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"good", good, true},
        {"upper-case hex", "0A1B2C3D100000005Alpha0000000500000002rRuUd", true},
        {"bytes after the moves", good + "junk", true},
        {"empty", "", false},
        {"one short of the fixed fields", good.substr(0, 32), false},
        {"moves cut", good.substr(0, good.size() - 1), false},
        {"name length past the end", "0a1b2c3d1000000ffAlpha0000000500000002rRuUd", false},
        {"largest name length", "0a1b2c3d1ffffffffAlpha0000000500000002rRuUd", false},
        {"moves length past the end", "0a1b2c3d100000005Alpha0000000600000002rRuUd", false},
        {"largest moves length", "0a1b2c3d100000005Alphaffffffff00000002rRuUd", false},
        {"solved flag not a digit", "0a1b2c3dx00000005Alpha0000000500000002rRuUd", false},
        {"solved flag 2", "0a1b2c3d200000005Alpha0000000500000002rRuUd", false},
        {"crc not hex", "0a1b2c3g100000005Alpha0000000500000002rRuUd", false},
        {"blank in a number", "0a1b2c3d1 0000005Alpha0000000500000002rRuUd", false},
        {"sign in a number", "0a1b2c3d100000005Alpha+000000500000002rRuUd", false},
        {"pushes not hex", "0a1b2c3d100000005Alpha000000050000000zrRuUd", false},
        {"binary junk", "\x00\x01\xfe\xff\x80garbage\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"s, false},
    };
    for (const Case& c : cases) {
        PositionData record = Record(9, false, "untouched", "", 9);
        EXPECT_EQ(ParsePositionLine(c.line, record), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(record.name, "untouched") << c.what;
        }
    }
}

TEST(ParsePositionsTest, DamagedLinesAreSkippedAndTheRestIsReadInOrder) {
    const std::string bytes = "0000000110000000100000000000000001junk line\r\n"
                              "0000000110000000100000000000000001\n"  // LF only: fine
                              "\r\n"
                              "\x01\x02\x03\xff\n"s +
                              "0000000a000000001b0000000200000001rR\r\r\n"  // one CR dropped
                              "00000002000000000\n"                         // too short
                              "000000030000000000000000100000000r";        // no line end
    const std::vector<PositionData> records = ParsePositions(bytes);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].levelCrc, 1u);
    EXPECT_EQ(records[0].moves, "") << "the junk after an empty moves field is ignored";
    EXPECT_EQ(records[1].levelCrc, 1u);
    EXPECT_EQ(records[2].levelCrc, 0xAu);
    EXPECT_EQ(records[2].name, "b");
    EXPECT_EQ(records[2].moves, "rR");
    EXPECT_EQ(records[2].pushes, 1u);
    EXPECT_EQ(records[3].levelCrc, 3u);
    EXPECT_EQ(records[3].moves, "r");
}

TEST(ParsePositionsTest, AHundredMegabyteLineIsSkippedWithoutHarm) {
    std::string bytes = AlphaLine;
    // Announces a name nearly as long as the line, longer than there is room for.
    std::string huge = "000000011063fffff";
    huge.resize(100u << 20, 'x');
    bytes += huge + "\r\n" + AlphaLine;
    const std::vector<PositionData> records = ParsePositions(bytes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "Alpha");
}

class PositionFileTest : public test::ScratchFolder {
protected:
    PositionFileTest() : ScratchFolder("bw-positions-") {}
    std::string File(const std::string& name = "Anna.sav") const { return PathOf(name); }
    static bool Root() { return ::geteuid() == 0; }
};

TEST_F(PositionFileTest, AMissingOrUnreadableFileReadsAsEmpty) {
    EXPECT_TRUE(ReadPositions(File("none.sav")).empty());
    EXPECT_TRUE(ReadPositions(Path()).empty()) << "a folder";
    EXPECT_TRUE(ReadPositions(Path() + "no/such/folder/x.sav").empty());
}

TEST_F(PositionFileTest, TheDuplicateTestKeepsOneLinePerPosition) {
    const PositionData solution = Record(0x77, true, "mine", "rRRuL", 3);
    EXPECT_EQ(AppendPosition(File(), solution), StoreResult::Done);
    EXPECT_EQ(AppendPosition(File(), solution), StoreResult::Unchanged);
    // The same steps written in lower case are the same position.
    EXPECT_EQ(AppendPosition(File(), Record(0x77, true, "mine", "rrruL", 3)), StoreResult::Unchanged);
    EXPECT_EQ(AppendPositionToFile(File(), solution), StoreResult::Unchanged);
    // Under another name it is another record.
    EXPECT_EQ(AppendPosition(File(), Record(0x77, true, "Mine", "rRRuL", 3)), StoreResult::Done);
    // Without the test the line goes in again.
    EXPECT_EQ(AppendPosition(File(), solution, true), StoreResult::Done);

    const std::vector<PositionData> records = ReadPositions(File());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "mine");
    EXPECT_EQ(records[1].name, "Mine");
    EXPECT_EQ(records[2].name, "mine");
    EXPECT_EQ(FileText(File()), *PositionLine(solution) +
                                    *PositionLine(Record(0x77, true, "Mine", "rRRuL", 3)) +
                                    *PositionLine(solution));
}

TEST_F(PositionFileTest, AppendingManyTestsThemAgainstTheFileAndOneAnother) {
    ASSERT_EQ(AppendPosition(File(), Record(1, false, "a", "r", 0)), StoreResult::Done);
    const std::vector<PositionData> batch = {
        Record(1, false, "a", "R", 0),  // in the file already (letter case)
        Record(2, false, "b", "r", 0),
        Record(2, false, "b", "r", 0),  // earlier in the batch
        Record(3, false, "c", "r", 0),
    };
    std::size_t appended = 99;
    EXPECT_EQ(AppendPositions(File(), batch, false, &appended), StoreResult::Done);
    EXPECT_EQ(appended, 2u);
    EXPECT_EQ(ReadPositions(File()).size(), 3u);
    EXPECT_EQ(AppendPositions(File(), batch, false, &appended), StoreResult::Unchanged);
    EXPECT_EQ(appended, 0u);
    // One record that cannot be a line stops the whole batch.
    std::vector<PositionData> broken = {Record(4, false, "d", "r", 0),
                                        Record(5, false, "bad\nname", "r", 0)};
    EXPECT_EQ(AppendPositions(File(), broken, true, &appended), StoreResult::Failed);
    EXPECT_EQ(ReadPositions(File()).size(), 3u);
}

TEST_F(PositionFileTest, AnUnfinishedLastLineGetsItsLineEndBeforeTheNextRecord) {
    // What a crash in the middle of someone's append leaves.
    PutFile(File(), AlphaLine + "0a1b2c3d100000005Alp");
    EXPECT_EQ(AppendPosition(File(), Record(5, false, "next", "r", 0)), StoreResult::Done);
    EXPECT_EQ(FileText(File()), AlphaLine + "0a1b2c3d100000005Alp\r\n" +
                                    *PositionLine(Record(5, false, "next", "r", 0)));
    const std::vector<PositionData> records = ReadPositions(File());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "next");
}

TEST_F(PositionFileTest, DeletingRemovesTheFirstEqualLineAndKeepsEveryOtherByte) {
    const PositionData twin = Record(0x42, true, "twin", "rRd", 1);
    const std::string other = *PositionLine(Record(0x43, false, "other", "l", 0));
    const std::string junk = "not a record\n";
    const std::string lfOnly = "000000440000000000000000100000000u\n";
    PutFile(File(), *PositionLine(twin) + junk + other + *PositionLine(twin) + lfOnly);
    fs::permissions(File(), fs::perms(0640));

    // Letter case of the moves does not matter here either.
    EXPECT_EQ(DeletePosition(File(), Record(0x42, true, "twin", "RRD", 1)), StoreResult::Done);
    EXPECT_EQ(FileText(File()), junk + other + *PositionLine(twin) + lfOnly);
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0640)) << "the rights stay";
    EXPECT_EQ(FolderEntries(Path()), (std::vector<std::string>{"Anna.sav"}))
        << "no temporary file is left";

    EXPECT_EQ(DeletePosition(File(), twin), StoreResult::Done);
    EXPECT_EQ(FileText(File()), junk + other + lfOnly);
    EXPECT_EQ(DeletePosition(File(), twin), StoreResult::Unchanged);
    EXPECT_EQ(FileText(File()), junk + other + lfOnly);
    EXPECT_EQ(DeletePosition(File("none.sav"), twin), StoreResult::Unchanged);
    EXPECT_FALSE(fs::exists(File("none.sav")));

    // The last line, also without its line end.
    PutFile(File(), other + PositionLine(twin)->substr(0, PositionLine(twin)->size() - 2));
    EXPECT_EQ(DeletePosition(File(), twin), StoreResult::Done);
    EXPECT_EQ(FileText(File()), other);
}

TEST_F(PositionFileTest, RenamingIsDeleteAndAppendSoTheRecordMovesToTheEnd) {
    const PositionData first = Record(1, true, "first", "rR", 1);
    const PositionData second = Record(1, true, "second", "rR", 1);
    const PositionData third = Record(2, false, "third", "u", 0);
    for (const PositionData& r : {first, second, third}) ASSERT_EQ(AppendPosition(File(), r), StoreResult::Done);

    PositionData renamed = first;
    renamed.name = "renamed";
    ASSERT_EQ(DeletePosition(File(), first), StoreResult::Done);
    ASSERT_EQ(AppendPosition(File(), renamed), StoreResult::Done);
    std::vector<PositionData> records = ReadPositions(File());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "second");
    EXPECT_EQ(records[2].name, "renamed");

    // Renamed to the name of an identical record, one line is left.
    ASSERT_EQ(DeletePosition(File(), renamed), StoreResult::Done);
    renamed.name = "second";
    EXPECT_EQ(AppendPosition(File(), renamed), StoreResult::Unchanged);
    records = ReadPositions(File());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "second");
    EXPECT_EQ(records[1].name, "third");
}

TEST_F(PositionFileTest, SavingWhatCannotBeWrittenReportsFailureAndChangesNothing) {
    const PositionData record = Record(1, true, "x", "r", 0);
    EXPECT_EQ(AppendPosition(Path() + "missing/Anna.sav", record), StoreResult::Failed);
    EXPECT_FALSE(fs::exists(Path() + "missing"));
    EXPECT_EQ(AppendPosition(Path(), record), StoreResult::Failed) << "a folder";
    EXPECT_EQ(DeletePosition(Path(), record), StoreResult::Failed) << "a folder";

    if (Root()) GTEST_SKIP() << "rights are not enforced for root";
    ASSERT_EQ(AppendPosition(File(), record), StoreResult::Done);
    const std::string before = FileText(File());
    fs::permissions(File(), fs::perms(0444));
    EXPECT_EQ(AppendPosition(File(), Record(2, true, "y", "r", 0)), StoreResult::Failed);
    fs::permissions(File(), fs::perms(0644));
    // A folder without the right to write: deleting cannot put the new file beside the old.
    fs::permissions(Path(), fs::perms(0555));
    EXPECT_EQ(DeletePosition(File(), record), StoreResult::Failed);
    fs::permissions(Path(), fs::perms(0755));
    EXPECT_EQ(FileText(File()), before);
}

// The file size limit makes writes fail the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

TEST_F(PositionFileTest, AFullDiskLeavesTheFileAsItWas) {
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(AppendPosition(File(), Record(std::uint32_t(i), false, "n", "r", 0)), StoreResult::Done);
    const std::string before = FileText(File());
    const PositionData big = Record(99, true, "big", std::string(5000, 'r'), 0);
    {
        FileSizeLimit limit(before.size() + 100);
        // The append gets part of its line written, then no more.
        EXPECT_EQ(AppendPosition(File(), big), StoreResult::Failed);
        EXPECT_EQ(FileText(File()), before) << "the part written is taken back";
        // Deleting writes a new file beside the old; it fails whole.
        {
            FileSizeLimit none(0);
            EXPECT_EQ(DeletePosition(File(), Record(3, false, "n", "r", 0)), StoreResult::Failed);
        }
        EXPECT_EQ(FileText(File()), before);
        EXPECT_EQ(FolderEntries(Path()), (std::vector<std::string>{"Anna.sav"}));
    }
    EXPECT_EQ(AppendPosition(File(), big), StoreResult::Done);
}

TEST_F(PositionFileTest, WritersOfOneFileTakeTurns) {
    // Several processes append while one deletes: every append and every delete counts.
    constexpr int Writers = 4, PerWriter = 60, Deleted = 30;
    for (int i = 0; i < Deleted; ++i)
        ASSERT_EQ(AppendPosition(File(), Record(1000u + std::uint32_t(i), false, "old", "r", 0)),
                  StoreResult::Done);
    std::vector<pid_t> children;
    for (int w = 0; w <= Writers; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            if (w == Writers) {
                for (int i = 0; i < Deleted; ++i)
                    ok = DeletePosition(File(), Record(1000u + std::uint32_t(i), false, "old", "r", 0)) ==
                             StoreResult::Done && ok;
            } else {
                for (int i = 0; i < PerWriter; ++i)
                    ok = AppendPosition(File(), Record(std::uint32_t(w * 100 + i), true,
                                                       "w" + std::to_string(w), "rR", 1)) ==
                             StoreResult::Done && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<PositionData> records = ReadPositions(File());
    EXPECT_EQ(records.size(), std::size_t(Writers * PerWriter));
    for (const PositionData& r : records) EXPECT_NE(r.name, "old");
}

TEST_F(PositionFileTest, SavePositionStoresWhereThePlayingLevelStands) {
    auto stored = Board(CorridorRows());
    PlayingLevel level(*stored);
    level.PlayMoveString("rR*R");
    EXPECT_EQ(SavePosition(nullptr, "no level", File()), StoreResult::Unchanged);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(SavePosition(&level, "half", File()), StoreResult::Done);
    EXPECT_EQ(SavePosition(&level, "half", File()), StoreResult::Unchanged);
    const std::vector<PositionData> records = ReadPositions(File());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].levelCrc, stored->BoardChecksum());
    EXPECT_EQ(records[0].moves, "rR");
    EXPECT_EQ(records[0].pushes, 1u);
    EXPECT_FALSE(records[0].solved);
}

TEST(PositionIndexTest, TheIndexFindsWhatTheScanFinds) {
    std::vector<PositionData> records;
    for (int i = 0; i < 50; ++i)
        records.push_back(Record(std::uint32_t(i % 7), i % 3 == 0, std::to_string(i), "r", 0));
    const PositionIndex index(records);
    for (std::uint32_t crc = 0; crc < 9; ++crc) {
        std::vector<PositionData> scanned = PositionsOfLevel(records, crc);
        const std::vector<std::size_t>& found = index.Of(crc);
        ASSERT_EQ(found.size(), scanned.size()) << crc;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(records[found[i]].name, scanned[i].name) << "in list order";
    }
    EXPECT_TRUE(PositionIndex().Of(3).empty());
}

TEST(PositionManagerTest, QuicksavesAreCopiesThatStayUntilDeleted) {
    auto first = Board(CorridorRows());
    auto second = Board({"#####", "#@ .#", "#####"});
    PositionManager manager;
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.Item(0), nullptr);

    PlayingLevel level(*first);
    level.PlayMoveString("rR");
    EXPECT_EQ(manager.Add(level), 1);
    level.PlayMoveString("R");  // the copy does not follow
    EXPECT_EQ(manager.Add(level), 2);
    PlayingLevel other(*second);
    other.PlayMoveString("r");
    EXPECT_EQ(manager.Add(other), 3);  // entries of several levels side by side

    ASSERT_NE(manager.Item(0), nullptr);
    EXPECT_EQ(manager.Item(0)->GetMoveString(), "rR*");
    EXPECT_FALSE(manager.Item(0)->IsSolved());
    EXPECT_TRUE(manager.Item(1)->IsSolved());
    EXPECT_EQ(QuicksaveCaption(*manager.Item(0)), "2/1");
    EXPECT_EQ(QuicksaveCaption(*manager.Item(1)), "3/2");

    EXPECT_TRUE(manager.Delete(0));
    EXPECT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.Item(0)->GetMoveString(), "rRR*");
    EXPECT_EQ(manager.Item(1)->GetStoredLevel(), second.get());
    EXPECT_FALSE(manager.Delete(2));
    EXPECT_FALSE(manager.Delete(-1));
    EXPECT_EQ(manager.Count(), 2);
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0);
}

}  // namespace
}  // namespace bw
