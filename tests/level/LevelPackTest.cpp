#include "level/LevelPack.h"

#include "level/LevelSetFormats.h"

#include "support/BoardPictures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

// --- Building files by hand, independently of the writer ---------------------------------

const std::string kPackMagic("Plov level pack\x1A", 16);
const std::string kRecordMagic("Plov level file\x1A", 16);
const std::string kNote = "this file was created by Boxwright";

std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Str(const std::string& s) { return U32(std::uint32_t(s.size())) + s; }

struct Record {
    std::uint8_t version = 1;
    std::uint8_t kind = 18;
    std::uint8_t width = 0, height = 0, moverX = 0, moverY = 0;
    std::string name, comment, author, trailing;
    std::string squares;  // row by row
};

std::string Bytes(const Record& r) {
    std::string s = kRecordMagic;
    s += char(r.version);
    s += char(r.kind);
    s += U32(std::uint32_t(r.width) * r.height + 26);
    s += char(r.width);
    s += char(r.height);
    s += char(r.moverX);
    s += char(r.moverY);
    if (r.kind == 18) s += Str(r.name) + Str(r.comment) + Str(r.author) + Str(r.trailing);
    if (r.kind == 17) s += Str(r.name) + Str(r.trailing);
    return s + r.squares;
}

// A 5 by 3 room: walls around, the mover on the left, a store on the right.
Record SmallRecord(const std::string& name) {
    Record r;
    r.width = 5;
    r.height = 3;
    r.moverX = 1;
    r.moverY = 1;
    r.name = name;
    r.squares = std::string("\x01\x01\x01\x01\x01"
                            "\x01\x00\x0C\x11\x01"
                            "\x01\x01\x01\x01\x01",
                            15);
    return r;
}

struct Header {
    std::uint8_t kind = 17;
    std::uint32_t count = 0;
    std::uint32_t stringsFlag = 33;
    std::string author = "A", description = "D", copyright = "C", note = "N";
};

std::string Bytes(const Header& h) {
    std::string s = kPackMagic;
    s += char(h.kind);
    s += U32(h.count);
    s += U32(h.stringsFlag);
    s += U32(12345);  // header size: not used by the reader
    if (h.kind == 17) s += U32(0);
    if (h.stringsFlag != 0) {
        s += U32(std::uint32_t(h.author.size())) + U32(std::uint32_t(h.description.size())) +
             U32(std::uint32_t(h.copyright.size())) + U32(std::uint32_t(h.note.size()));
        s += h.author + h.description + h.copyright + h.note;
    }
    return s;
}

std::string Pack(Header h, const std::vector<std::string>& records) {
    h.count = std::uint32_t(records.size());
    std::string s = Bytes(h);
    for (const auto& r : records) s += r;
    return s;
}

using test::ParsedBoard;

void ExpectSameLevel(const StoredLevel& expected, const StoredLevel& actual) {
    EXPECT_EQ(expected.GetWidth(), actual.GetWidth());
    EXPECT_EQ(expected.GetHeight(), actual.GetHeight());
    EXPECT_EQ(expected.BoardRows(), actual.BoardRows());
    EXPECT_EQ(expected.Squares(), actual.Squares());
    EXPECT_EQ(expected.GetNumber(), actual.GetNumber());
    EXPECT_EQ(expected.GetName(), actual.GetName());
    EXPECT_EQ(expected.GetAuthor(), actual.GetAuthor());
    EXPECT_EQ(expected.GetComment(), actual.GetComment());
}

class LevelPackFiles : public test::ScratchFolder {
protected:
    LevelPackFiles() : ScratchFolder("bw-lp0-") {}
};

// --- Packs --------------------------------------------------------------------------------

TEST_F(LevelPackFiles, SavedSetReadsBackWithWhatThePackKeeps) {
    LevelSet set;
    set.SetTitle("not stored");
    set.SetAuthor("Set Author");
    set.SetDescription("first line\nsecond line");
    set.SetCopyright("(c) someone");
    std::vector<StoredLevel> levels = {
        ParsedBoard({"    #####", "    #   #", "    #$  #", "  ###  $##", "  #  $ $ #",
                     "### # ## #   ######", "#   # ## #####  ..#", "# $  $          ..#",
                     "##### ### #@##  ..#", "    #     #########", "    #######"},
                    "First", "Maker One", "two\nlines"),
        ParsedBoard({"#####", "#+$ #", "# * #", "#####"}, "Second", "", ""),
        ParsedBoard({"######", "#@ $.#", "######"}, "", "Maker Three", "just one"),
    };
    for (auto& level : levels) {
        auto copy = std::make_unique<StoredLevel>(level);
        copy->SetNumber(set.GetCount());
        level.SetNumber(set.GetCount());
        set.AddLevel(std::move(copy));
    }

    const std::string path = PathOf("My Pack.lp0");
    ASSERT_TRUE(SaveLevelPack(set, path));
    EXPECT_EQ(ReadFile(path), LevelPackBytes(set));

    LevelSet back;
    ASSERT_EQ(LoadLevelPack(back, path), 0);
    EXPECT_EQ(back.GetTitle(), "My Pack");
    EXPECT_EQ(back.GetAuthor(), "Set Author");
    EXPECT_EQ(back.GetDescription(), "first line\nsecond line");
    EXPECT_EQ(back.GetCopyright(), "(c) someone");
    ASSERT_EQ(back.GetCount(), levels.size());
    for (std::uint16_t n = 0; n < back.GetCount(); ++n) {
        SCOPED_TRACE(n);
        ExpectSameLevel(levels[n], *back.GetLevel(n));
    }
}

TEST_F(LevelPackFiles, WrittenBytesFollowTheLayout) {
    LevelSet set;
    set.SetAuthor("Ann");
    set.SetDescription("D\nx");
    set.SetCopyright("C");
    // (0, 0) is None outside the walls; the mover stands on a store.
    auto level = std::make_unique<StoredLevel>(
        ParsedBoard({" ####", "##+*#", "#$  #", "#####"}, "Nm", "Au", "Co"));
    set.AddLevel(std::move(level));

    std::string expected = kPackMagic;
    expected += '\x11';                        // kind 17
    expected += U32(1);                        // level count
    expected += U32(33);                       // strings flag
    expected += U32(49 + 3 + 3 + 1 + 34);      // header size
    expected += U32(0);
    expected += U32(3) + U32(3) + U32(1) + U32(34);
    expected += "Ann" "D\nx" "C" + kNote;
    ASSERT_EQ(expected.size(), 49u + 3 + 3 + 1 + 34);
    expected += kRecordMagic;
    expected += '\x01';                        // version
    expected += '\x12';                        // kind 18
    expected += U32(5 * 4 + 26);
    expected += std::string("\x05\x04\x02\x01", 4);  // width, height, mover x, y
    expected += Str("Nm") + Str("Co") + Str("Au") + U32(0);
    expected += std::string("\x00\x01\x01\x01\x01"
                            "\x01\x01\x11\x12\x01"
                            "\x01\x0C\x00\x00\x01"
                            "\x01\x01\x01\x01\x01",
                            20);
    EXPECT_EQ(LevelPackBytes(set), expected);
}

TEST_F(LevelPackFiles, NoneInsideTheBoardReadsBackAsGroundUnlessOutOfReach) {
    // Row 1: wall, mover, ground, None (reachable), wall, None (walled in), wall.
    StoredLevel level(7, 3);
    for (std::uint8_t x = 0; x < 7; ++x) {
        level.SetSquare(x, 0, Wall);
        level.SetSquare(x, 2, Wall);
    }
    const Square row[7] = {Wall, Mover, Ground, None, Wall, None, Wall};
    for (std::uint8_t x = 0; x < 7; ++x) level.SetSquare(x, 1, row[x]);
    LevelSet set;
    set.AddLevel(std::make_unique<StoredLevel>(level));

    LevelSet back;
    ASSERT_EQ(ParseLevelPack(back, LevelPackBytes(set), "p.lp0"), 0);
    const StoredLevel& read = *back.GetLevel(0);
    EXPECT_EQ(read.GetSquare(3, 1), Ground);
    EXPECT_EQ(read.GetSquare(5, 1), None);
    EXPECT_EQ(read.GetSquare(1, 1), Mover);
    EXPECT_EQ(read.GetSquare(2, 1), Ground);
}

TEST_F(LevelPackFiles, HeaderVariants) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::uint32_t flag;
        const char* author;
        const char* copyright;
        const char* description;
    };
    const Case cases[] = {
        {"kind 17 with strings", 17, 33, "A", "C", "D"},
        {"kind 17, any nonzero flag", 17, 1, "A", "C", "D"},
        {"kind 17 without strings", 17, 0, "Unknown", "Unknown", ""},
        {"other kind with strings", 5, 33, "A", "C", "D"},
        {"other kind without strings", 0, 0, "Unknown", "Unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Header h;
        h.kind = c.kind;
        h.stringsFlag = c.flag;
        LevelSet set;
        ASSERT_EQ(ParseLevelPack(set, Pack(h, {Bytes(SmallRecord("r"))}), "dir/x.lp0"), 0);
        EXPECT_EQ(set.GetAuthor(), c.author);
        EXPECT_EQ(set.GetCopyright(), c.copyright);
        EXPECT_EQ(set.GetDescription(), c.description);
        EXPECT_EQ(set.GetTitle(), "x");
        ASSERT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.GetLevel(0)->GetName(), "r");
        EXPECT_EQ(set.GetLevel(0)->BoardRows(),
                  (std::vector<std::string>{"#####", "#@$.#", "#####"}));
    }
}

TEST_F(LevelPackFiles, EmptyPackIsRead) {
    LevelSet set;
    EXPECT_EQ(ParseLevelPack(set, Pack(Header{}, {}), "empty.lp0"), 0);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetTitle(), "empty");
}

TEST_F(LevelPackFiles, RecordsOfAnotherVersionAreSkipped) {
    Record other = SmallRecord("b");
    other.version = 2;
    LevelSet set;
    ASSERT_EQ(ParseLevelPack(set,
                             Pack(Header{}, {Bytes(SmallRecord("a")), Bytes(other),
                                             Bytes(SmallRecord("c"))}),
                             "p.lp0"),
              0);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "a");
    EXPECT_EQ(set.GetLevel(1)->GetName(), "c");
    EXPECT_EQ(set.GetLevel(1)->GetNumber(), 1);
}

TEST_F(LevelPackFiles, RecordKinds) {
    Record bare;
    bare.kind = 16;
    bare.width = 10;
    bare.height = 8;
    bare.moverX = 1;
    bare.moverY = 1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            bare.squares += (x == 0 || y == 0 || x == 9 || y == 7) ? '\x01' : '\x00';
    Record named = SmallRecord("named");
    named.kind = 17;
    named.trailing = "skip me";
    Record full = SmallRecord("full");
    full.comment = "c";
    full.author = "au";
    full.trailing = std::string(300, '\x7F');

    LevelSet set;
    const std::string bytes = Pack(Header{}, {Bytes(bare), Bytes(named), Bytes(full)});
    ASSERT_EQ(ParseLevelPack(set, bytes, "k.lp0"), 0);
    ASSERT_EQ(set.GetCount(), 3);
    const StoredLevel& b = *set.GetLevel(0);
    EXPECT_EQ(b.GetName(), "Rudururo (10x8)");
    EXPECT_EQ(b.GetWidth(), 10);
    EXPECT_EQ(b.GetHeight(), 8);
    EXPECT_EQ(b.GetSquare(1, 1), Mover);
    EXPECT_EQ(b.GetSquare(8, 6), Ground);
    EXPECT_EQ(b.GetAuthor(), "");
    const StoredLevel& n = *set.GetLevel(1);
    EXPECT_EQ(n.GetName(), "named");
    EXPECT_EQ(n.GetComment(), "");
    EXPECT_EQ(n.BoardRows(), (std::vector<std::string>{"#####", "#@$.#", "#####"}));
    const StoredLevel& f = *set.GetLevel(2);
    EXPECT_EQ(f.GetName(), "full");
    EXPECT_EQ(f.GetComment(), "c");
    EXPECT_EQ(f.GetAuthor(), "au");
    EXPECT_EQ(f.BoardRows(), (std::vector<std::string>{"#####", "#@$.#", "#####"}));
}

TEST_F(LevelPackFiles, SquareBytesAndMoverPlacement) {
    // Byte values 0 to 254 along one row: the five known ones, and None for the rest.
    Record all;
    all.width = 255;
    all.height = 1;
    all.moverX = 17;  // byte 17 is a store: the mover stands on it
    all.moverY = 0;
    for (int b = 0; b < 255; ++b) all.squares += char(b);
    Record onWall = SmallRecord("wall");
    onWall.moverX = 0;  // a wall: no mover
    Record offBoard = SmallRecord("off");
    offBoard.moverX = 200;
    offBoard.moverY = 200;

    LevelSet set;
    const std::string bytes = Pack(Header{}, {Bytes(all), Bytes(onWall), Bytes(offBoard)});
    ASSERT_EQ(ParseLevelPack(set, bytes, "s.lp0"), 0);
    const StoredLevel& a = *set.GetLevel(0);
    for (int b = 0; b < 255; ++b) {
        SCOPED_TRACE(b);
        Square expected = None;
        if (b == 0) expected = Ground;
        if (b == 1) expected = Wall;
        if (b == 12) expected = Object;
        if (b == 17) expected = MoverStore;
        if (b == 18) expected = ObjectStore;
        // Ground cut off from the mover by the wall at x = 1 becomes None.
        EXPECT_EQ(a.GetSquare(std::uint8_t(b), 0), b == 0 ? None : expected);
    }
    for (std::uint16_t n : {1, 2}) {
        const StoredLevel& level = *set.GetLevel(n);
        std::uint8_t x, y;
        EXPECT_FALSE(level.FindMover(x, y));
        EXPECT_EQ(level.GetSquare(1, 1), Ground);
    }
}

TEST_F(LevelPackFiles, StringsEndAtTheirFirstZeroByte) {
    Header h;
    h.author = std::string("ab\0cd", 5);
    h.copyright = std::string("\0x", 2);
    Record r = SmallRecord(std::string("na\0me", 5));
    r.author = std::string("x\0", 2);
    LevelSet set;
    ASSERT_EQ(ParseLevelPack(set, Pack(h, {Bytes(r)}), "z.lp0"), 0);
    EXPECT_EQ(set.GetAuthor(), "ab");
    EXPECT_EQ(set.GetCopyright(), "");
    EXPECT_EQ(set.GetDescription(), "D");
    EXPECT_EQ(set.GetLevel(0)->GetName(), "na");
    EXPECT_EQ(set.GetLevel(0)->GetAuthor(), "x");
}

TEST_F(LevelPackFiles, BytesThatAreNotARecordGiveAnEmptyLevel) {
    // Only the 16 magic bytes are taken, so the record after them is read as usual.
    const std::string notARecord(16, 'x');
    LevelSet set;
    const std::string bytes = Pack(Header{}, {notARecord, Bytes(SmallRecord("after"))});
    ASSERT_EQ(ParseLevelPack(set, bytes, "e.lp0"), 0);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetLevel(0)->GetWidth(), 0);
    EXPECT_EQ(set.GetLevel(0)->GetHeight(), 0);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "");
    EXPECT_EQ(set.GetLevel(1)->GetName(), "after");
    EXPECT_EQ(set.GetLevel(1)->GetNumber(), 1);
}

TEST_F(LevelPackFiles, DamagedPacksAreRefusedWhole) {
    const std::string good = Bytes(SmallRecord("good"));
    Record unknownKind = SmallRecord("bad");
    unknownKind.kind = 19;
    Record longName = SmallRecord(std::string(10000, 'n'));
    std::string hugeTrailing = Bytes(SmallRecord("t"));
    // The trailing length follows the name, comment and author of one byte, zero, zero.
    hugeTrailing.replace(26 + 5 + 4 + 4, 4, U32(0xFFFFFFFF));
    Header longAuthor;
    longAuthor.author = std::string(10000, 'a');
    Header noteCut;
    noteCut.note = "";
    std::string noteBeyondEnd = Pack(noteCut, {});
    noteBeyondEnd.replace(45, 4, U32(1000));  // note length, with nothing after it
    std::string hugeDescription = Pack(Header{}, {good});
    hugeDescription.replace(37, 4, U32(0xFFFFFFFF));
    std::string countTooHigh = Pack(Header{}, {good});
    countTooHigh.replace(17, 4, U32(2));
    std::string countHuge = Pack(Header{}, {good});
    countHuge.replace(17, 4, U32(0xFFFFFFFF));
    std::string wrongMagic = Pack(Header{}, {good});
    wrongMagic[14] = 'K';

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"magic only in part", kPackMagic.substr(0, 15)},
        {"wrong magic", wrongMagic},
        {"record of unknown kind after a good one", Pack(Header{}, {good, Bytes(unknownKind)})},
        {"set author of 10000 bytes", Pack(longAuthor, {good})},
        {"description length of 4 GiB", hugeDescription},
        {"note beyond the end", noteBeyondEnd},
        {"level name of 10000 bytes", Pack(Header{}, {good, Bytes(longName)})},
        {"trailing data beyond the end", Pack(Header{}, {good, hugeTrailing})},
        {"fewer records than counted", countTooHigh},
        {"count of 4 billion", countHuge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(ParseLevelPack(set, c.bytes, "bad.lp0"), 2);
        EXPECT_EQ(set.GetCount(), 0);
        EXPECT_EQ(set.GetTitle(), "");
        EXPECT_EQ(set.GetAuthor(), "");
    }
}

// Thirty-five records of 61 bytes each, "L-00" to "L-34". The odd size keeps a read that
// goes on 16 bytes at a time from a record's start from meeting a later record's magic
// within the file.
struct DamagePack {
    static constexpr int kLevels = 35;
    static constexpr int kEmpty = -1;
    std::string bytes;
    std::size_t headerSize = 0;
    DamagePack() {
        std::vector<std::string> records;
        for (int i = 0; i < kLevels; ++i) records.push_back(Bytes(SmallRecord(Name(i))));
        bytes = Pack(Header{}, records);
        headerSize = bytes.size() - kLevels * records[0].size();
        EXPECT_EQ(records[0].size(), 61u);
    }
    static std::string Name(int i) { return std::string("L-") + char('0' + i / 10) + char('0' + i % 10); }
    std::size_t Record(std::size_t k) const { return headerSize + 61 * k; }
    std::string FlipBit(std::size_t at, int bit) const {
        std::string damaged = bytes;
        damaged[at] = char(damaged[at] ^ (1 << bit));
        return damaged;
    }
    // Records first to last - 1, or kEmpty, n times.
    static std::vector<int> Records(int first, int last) {
        std::vector<int> v;
        for (int i = first; i < last; ++i) v.push_back(i);
        return v;
    }
    static std::vector<int> Empty(int n) { return std::vector<int>(std::size_t(n), kEmpty); }
};

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LevelPackFiles, DamagedRecordsAreCountedAndReadingGoesOn) {
    const DamagePack pack;
    using P = DamagePack;
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::vector<int> levels;  // the record each level was read from, or an empty level
        unsigned unread;
    };
    // In a record: 0 magic, 16 version, 17 kind, 18 size, 26 name length.
    const Case cases[] = {
        {"intact", pack.bytes, 0, P::Records(0, 35), 0},
        {"magic of record 5: all after it emptied", pack.FlipBit(pack.Record(5) + 3, 2), 0,
         P::Records(0, 5) + P::Empty(30), 30},
        {"magic of the last record", pack.FlipBit(pack.Record(34), 0), 0,
         P::Records(0, 34) + P::Empty(1), 1},
        {"version of record 5: left out", pack.FlipBit(pack.Record(5) + 16, 1), 0,
         P::Records(0, 5) + P::Records(6, 35), 1},
        // Reading starts 5 bytes early and meets record 7 after 27 steps of 16 bytes.
        {"pack kind 17 read as 16: the records start elsewhere", pack.FlipBit(16, 0), 0,
         P::Empty(27) + P::Records(7, 15), 27},
        {"level count 35 read as 3: records left behind", pack.FlipBit(17, 5), 0,
         P::Records(0, 3), 32},
        {"header size, not used", pack.FlipBit(25, 3), 0, P::Records(0, 35), 0},
        {"record size of record 5, not used", pack.FlipBit(pack.Record(5) + 18, 6), 0,
         P::Records(0, 35), 0},
        {"level count 35 read as 39: the file ends early", pack.FlipBit(17, 2), 2, {}, 0},
        {"kind of record 5, 18 read as 19", pack.FlipBit(pack.Record(5) + 17, 0), 2, {}, 0},
        {"name length of record 5 beyond the buffer", pack.FlipBit(pack.Record(5) + 28, 4), 2,
         {}, 0},
        {"cut inside the last record", pack.bytes.substr(0, pack.bytes.size() - 7), 2, {}, 0},
        {"cut after record 29", pack.bytes.substr(0, pack.Record(30)), 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        LevelPackReadReport report;
        report.unreadRecords = 99;  // whatever a caller had in it
        ASSERT_EQ(ParseLevelPack(set, c.bytes, "damaged.lp0", report), c.result);
        EXPECT_EQ(report.unreadRecords, c.unread);
        ASSERT_EQ(set.GetCount(), c.levels.size());
        for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
            SCOPED_TRACE(n);
            const StoredLevel& level = *set.GetLevel(n);
            EXPECT_EQ(level.GetNumber(), n);
            if (c.levels[n] == P::kEmpty) {
                EXPECT_EQ(level.GetWidth(), 0);
                EXPECT_EQ(level.GetHeight(), 0);
            } else {
                EXPECT_EQ(level.GetName(), P::Name(c.levels[n]));
                EXPECT_EQ(level.BoardRows(), (std::vector<std::string>{"#####", "#@$.#", "#####"}));
            }
        }
        // The reader without a report answers the same, and so does the file reader.
        LevelSet plain;
        EXPECT_EQ(ParseLevelPack(plain, c.bytes, "damaged.lp0"), c.result);
        EXPECT_EQ(plain.GetCount(), set.GetCount());
        LevelSet fromFile;
        LevelPackReadReport fileReport;
        EXPECT_EQ(LoadLevelPack(fromFile, WriteFile("damaged.lp0", c.bytes), fileReport), c.result);
        EXPECT_EQ(fileReport.unreadRecords, c.unread);
        EXPECT_EQ(fromFile.GetCount(), set.GetCount());
    }
}

// The file reader looks for the records left behind in pieces of 64 KiB from the end of
// the last record read; a record magic across two pieces still counts once.
TEST_F(LevelPackFiles, RecordsLeftBehindAreCountedAcrossTheFilesPieces) {
    const DamagePack pack;
    const std::string countOfThree = pack.FlipBit(17, 5);  // 32 records left behind
    for (const std::size_t before : {1u, 8u, 15u, 16u, 17u}) {
        SCOPED_TRACE(before);
        std::string bytes = countOfThree;
        bytes.resize(pack.Record(3) + (std::size_t(1) << 16) - before, '\n');
        bytes += kRecordMagic + std::string(40, '\n') + kRecordMagic;
        LevelSet set;
        LevelPackReadReport report;
        ASSERT_EQ(LoadLevelPack(set, WriteFile("behind.lp0", bytes), report), 0);
        EXPECT_EQ(report.unreadRecords, 34u);
        EXPECT_EQ(set.GetCount(), 3u);
    }
}

TEST_F(LevelPackFiles, UnreadRecordsOfAFileOnDisk) {
    const DamagePack pack;
    const std::string damaged = WriteFile("damaged.lp0", pack.FlipBit(pack.Record(5), 7));
    LevelSet set;
    LevelPackReadReport report;
    ASSERT_EQ(LoadLevelPack(set, damaged, report), 0);
    EXPECT_EQ(report.unreadRecords, 30u);
    EXPECT_EQ(set.GetCount(), DamagePack::kLevels);

    struct Case {
        const char* what;
        std::string path;
        unsigned unread;
    };
    const Case cases[] = {
        {"damaged pack", damaged, 30},
        {"intact pack", WriteFile("intact.lp0", pack.bytes), 0},
        {"refused pack", WriteFile("cut.lp0", pack.bytes.substr(0, 100)), 0},
        {"text levels", WriteFile("text.lp0", "#####\n#@$.#\n#####\n"), 0},
        {"missing file", PathOf("missing.lp0"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnreadLevelPackRecords(c.path), c.unread);
    }
}

TEST_F(LevelPackFiles, WriterTellsOfTheStringsItCuts) {
    const std::string longest(LevelPackMaxString, 'x');
    const std::string over(LevelPackMaxString + 1, 'y');
    struct Case {
        const char* what;
        std::function<void(LevelSet&, StoredLevel&, StoredLevel&)> fill;
        unsigned cut;
    };
    const Case cases[] = {
        {"nothing long", [](LevelSet&, StoredLevel&, StoredLevel&) {}, 0},
        {"name of 9,999 bytes", [&](LevelSet&, StoredLevel& a, StoredLevel&) { a.SetName(longest); },
         0},
        {"name of 10,000 bytes", [&](LevelSet&, StoredLevel& a, StoredLevel&) { a.SetName(over); },
         1},
        {"author of 10,000 bytes",
         [&](LevelSet&, StoredLevel&, StoredLevel& b) { b.SetAuthor(over); }, 1},
        {"comment of 10,000 bytes",
         [&](LevelSet&, StoredLevel& a, StoredLevel&) { a.SetComment(over + over); }, 1},
        {"the set's three strings",
         [&](LevelSet& s, StoredLevel&, StoredLevel&) {
             s.SetAuthor(over);
             s.SetDescription(over);
             s.SetCopyright(over);
         },
         3},
        {"every string of both levels",
         [&](LevelSet&, StoredLevel& a, StoredLevel& b) {
             for (StoredLevel* level : {&a, &b}) {
                 level->SetName(over);
                 level->SetAuthor(over);
                 level->SetComment(over);
             }
         },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        set.SetAuthor("a");
        StoredLevel* first = set.AddLevel(std::make_unique<StoredLevel>(
            ParsedBoard({"#####", "#@$.#", "#####"}, "first")));
        auto second = std::make_unique<StoredLevel>(ParsedBoard({"#####", "#@$.#", "#####"}, "second"));
        second->SetNumber(1);
        StoredLevel* secondLevel = set.AddLevel(std::move(second));
        c.fill(set, *first, *secondLevel);
        EXPECT_EQ(LevelPackCutStrings(set), c.cut);

        // What is told is what happened: the strings that read back short are those.
        LevelSet back;
        ASSERT_EQ(ParseLevelPack(back, LevelPackBytes(set), "cut.lp0"), 0);
        std::vector<std::pair<std::string, std::string>> strings = {
            {set.GetAuthor(), back.GetAuthor()},
            {set.GetDescription(), back.GetDescription()},
            {set.GetCopyright(), back.GetCopyright()}};
        for (std::uint16_t n = 0; n < 2; ++n) {
            const StoredLevel& written = *set.GetLevel(n);
            const StoredLevel& read = *back.GetLevel(n);
            strings.push_back({written.GetName(), read.GetName()});
            strings.push_back({written.GetAuthor(), read.GetAuthor()});
            strings.push_back({written.GetComment(), read.GetComment()});
        }
        unsigned shortened = 0;
        for (const auto& [written, read] : strings) {
            EXPECT_EQ(read, written.substr(0, LevelPackMaxString));
            if (read != written) ++shortened;
        }
        EXPECT_EQ(shortened, c.cut);
    }
}

TEST_F(LevelPackFiles, EveryCutShortPackIsRefused) {
    Record two = SmallRecord("two");
    two.comment = "c";
    two.author = "a";
    two.trailing = "tt";
    const std::string full = Pack(Header{}, {Bytes(SmallRecord("one")), Bytes(two)});
    for (std::size_t n = 0; n < full.size(); ++n) {
        LevelSet set;
        ASSERT_EQ(ParseLevelPack(set, full.substr(0, n), "cut.lp0"), 2) << n;
        ASSERT_EQ(set.GetCount(), 0) << n;
    }
    LevelSet set;
    EXPECT_EQ(ParseLevelPack(set, full, "cut.lp0"), 0);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST_F(LevelPackFiles, LongestAcceptedStringsAndAnyNoteLength) {
    Header h;
    h.author = std::string(9999, 'a');
    h.note = std::string(50000, 'n');  // skipped, never held
    Record r = SmallRecord(std::string(9999, 'm'));
    LevelSet set;
    ASSERT_EQ(ParseLevelPack(set, Pack(h, {Bytes(r)}), "l.lp0"), 0);
    EXPECT_EQ(set.GetAuthor().size(), 9999u);
    EXPECT_EQ(set.GetLevel(0)->GetName().size(), 9999u);
}

TEST_F(LevelPackFiles, WriterCutsStringsTheReaderCouldNotHold) {
    LevelSet set;
    set.SetDescription(std::string(12000, 'd'));
    auto level = std::make_unique<StoredLevel>(ParsedBoard({"#####", "#@$.#", "#####"}));
    level->SetComment(std::string(10000, 'c'));
    set.AddLevel(std::move(level));
    LevelSet back;
    ASSERT_EQ(ParseLevelPack(back, LevelPackBytes(set), "w.lp0"), 0);
    EXPECT_EQ(back.GetDescription(), std::string(9999, 'd'));
    EXPECT_EQ(back.GetLevel(0)->GetComment(), std::string(9999, 'c'));
}

TEST_F(LevelPackFiles, ReadingStopsWhenTheSetIsFull) {
    const std::size_t count = MaxLevelCount + 10;
    Header h;
    h.count = std::uint32_t(count);
    std::string bytes = Bytes(h);
    // Every record an empty level; the last few are missing, which matters no more once
    // the set is full.
    bytes += std::string(16 * (count - 5), 'x');
    LevelSet set;
    ASSERT_EQ(ParseLevelPack(set, bytes, "full.lp0"), 0);
    EXPECT_EQ(set.GetCount(), MaxLevelCount);
    EXPECT_EQ(set.GetLevel(std::uint16_t(MaxLevelCount - 1))->GetNumber(), MaxLevelCount - 1);
}

TEST_F(LevelPackFiles, BoardWithoutMoverKeepsItsSquares) {
    StoredLevel level(3, 3);
    for (std::uint8_t x = 0; x < 3; ++x)
        for (std::uint8_t y = 0; y < 3; ++y) level.SetSquare(x, y, Ground);
    level.SetSquare(1, 1, Object);
    const std::string record = LevelFileRecordBytes(level);
    EXPECT_EQ(std::uint8_t(record[24]), 255);  // mover x
    EXPECT_EQ(std::uint8_t(record[25]), 255);  // mover y

    LevelSet set;
    set.AddLevel(std::make_unique<StoredLevel>(level));
    LevelSet back;
    ASSERT_EQ(ParseLevelPack(back, LevelPackBytes(set), "m.lp0"), 0);
    EXPECT_EQ(back.GetLevel(0)->Squares(), level.Squares());
}

TEST_F(LevelPackFiles, FilesAndFormatCodes) {
    LevelSet empty;
    EXPECT_EQ(LoadLevelPack(empty, PathOf("missing.lp0")), 1);
    EXPECT_EQ(LoadLevelPack(empty, Folder().generic_string()), 1);  // a folder
    EXPECT_EQ(LoadLevelPack(empty, WriteFile("empty.lp0", "")), 2);
    EXPECT_EQ(LoadLevelPack(empty, WriteFile("text.lp0", "#####\n#@$.#\n#####\n")), 2);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(SaveLevelPack(empty, PathOf("no/such/folder/x.lp0")));

    LevelSet set;
    set.SetAuthor("au");
    set.AddLevel(std::make_unique<StoredLevel>(ParsedBoard({"#####", "#@$.#", "#####"}, "one")));
    const std::string path = PathOf("saved.lp0");
    ASSERT_TRUE(SaveLevelSet(set, path, FormatLP0));
    EXPECT_EQ(ReadFile(path), LevelPackBytes(set));

    // A name with no listed extension goes through the detection chain, which tries the
    // pack first.
    const std::string noExtension = WriteFile("pack", ReadFile(path));
    for (LevelSetFormat format : {FormatLP0, FormatALL}) {
        SCOPED_TRACE(int(format));
        LevelSet back;
        ASSERT_EQ(LoadLevelSet(back, noExtension, format), 0);
        ASSERT_EQ(back.GetCount(), 1);
        EXPECT_EQ(back.GetLevel(0)->GetName(), "one");
        EXPECT_EQ(back.GetAuthor(), "au");
        EXPECT_EQ(back.GetTitle(), "pack");
    }
}

// --- Single records on streams ------------------------------------------------------------

StoredLevel Untouched() {
    StoredLevel level = ParsedBoard({"######", "#@ $.#", "######"}, "before", "who", "what");
    level.SetNumber(7);
    return level;
}

TEST(LevelFileRecordStream, RecordsFollowEachOther) {
    StoredLevel first = ParsedBoard({"#####", "#+$ #", "# * #", "#####"}, "first", "a1", "c1\nc2");
    StoredLevel second = ParsedBoard({"  ####", "###@.#", "#  $ #", "######"}, "second", "", "");
    std::stringstream stream;
    WriteLevelFileRecord(first, stream);
    WriteLevelFileRecord(second, stream);
    EXPECT_EQ(stream.str(), LevelFileRecordBytes(first) + LevelFileRecordBytes(second));

    for (const StoredLevel* expected : {&first, &second}) {
        StoredLevel read;
        read.SetNumber(expected->GetNumber());
        ASSERT_EQ(ReadLevelFileRecord(read, stream), 0);
        ExpectSameLevel(*expected, read);
    }
    // The stream ended at a record boundary: nothing more to read.
    StoredLevel level = Untouched();
    EXPECT_EQ(ReadLevelFileRecord(level, stream), 2);
    EXPECT_TRUE(stream.fail());
    ExpectSameLevel(Untouched(), level);
}

TEST(LevelFileRecordStream, CutShortStreamsStopAndSaySo) {
    Record r = SmallRecord("name");
    r.comment = "comment";
    r.author = "author";
    r.trailing = "xyz";
    const std::string full = Bytes(r);
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        std::istringstream in(full.substr(0, n));
        StoredLevel level = Untouched();
        ASSERT_EQ(ReadLevelFileRecord(level, in), 2);
        EXPECT_TRUE(in.fail());
        EXPECT_TRUE(in.eof());
        ExpectSameLevel(Untouched(), level);

        std::size_t pos = 0;
        StoredLevel inMemory = Untouched();
        ASSERT_EQ(ParseLevelFileRecord(inMemory, full.substr(0, n), pos), 2);
        EXPECT_EQ(pos, 0u);
        ExpectSameLevel(Untouched(), inMemory);
    }
}

TEST(LevelFileRecordStream, ResultsOfWholeRecords) {
    Record otherVersion = SmallRecord("v2");
    otherVersion.version = 2;
    Record unknownKind = SmallRecord("k");
    unknownKind.kind = 15;
    Record longComment = SmallRecord("c");
    longComment.comment = std::string(10000, 'c');

    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::size_t taken;  // bytes the record took (0: left unread or unknown)
        const char* name;   // the level's name afterwards
    };
    const Case cases[] = {
        {"version 1", Bytes(SmallRecord("ok")), 0, Bytes(SmallRecord("ok")).size(), "ok"},
        {"another version, read in full", Bytes(otherVersion), 3, Bytes(otherVersion).size(), "v2"},
        {"not the record magic", std::string(16, '\x01'), 0, 16, ""},
        {"unknown kind", Bytes(unknownKind), 2, 0, "before"},
        {"comment of 10000 bytes", Bytes(longComment), 2, 0, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.bytes + Bytes(SmallRecord("next"));
        std::istringstream in(bytes);
        StoredLevel level = Untouched();
        ASSERT_EQ(ReadLevelFileRecord(level, in), c.result);
        EXPECT_EQ(level.GetName(), c.name);
        EXPECT_EQ(level.GetNumber(), 7);
        EXPECT_FALSE(in.fail());

        std::size_t pos = 0;
        StoredLevel inMemory = Untouched();
        ASSERT_EQ(ParseLevelFileRecord(inMemory, bytes, pos), c.result);
        EXPECT_EQ(pos, c.taken);
        EXPECT_EQ(inMemory.Squares(), level.Squares());
        EXPECT_EQ(inMemory.GetName(), level.GetName());

        if (c.result == 2) {
            ExpectSameLevel(Untouched(), level);
            continue;
        }
        EXPECT_EQ(std::size_t(in.tellg()), c.taken);
        StoredLevel next;
        EXPECT_EQ(ReadLevelFileRecord(next, in), 0);
        EXPECT_EQ(next.GetName(), "next");
    }
}

TEST(LevelFileRecordStream, AnotherVersionKeepsItsBoardUnmarked) {
    // Ground walled off from the mover turns None only for a record of version 1.
    Record r;
    r.width = 7;
    r.height = 3;
    r.moverX = 1;
    r.moverY = 1;
    r.squares = std::string("\x01\x01\x01\x01\x01\x01\x01"
                            "\x01\x00\x00\x01\x00\x00\x01"
                            "\x01\x01\x01\x01\x01\x01\x01",
                            21);
    for (std::uint8_t version : {1, 2}) {
        SCOPED_TRACE(int(version));
        r.version = version;
        std::istringstream in(Bytes(r));
        StoredLevel level;
        ASSERT_EQ(ReadLevelFileRecord(level, in), version == 1 ? 0 : 3);
        EXPECT_EQ(level.GetSquare(1, 1), Mover);
        EXPECT_EQ(level.GetSquare(4, 1), version == 1 ? None : Ground);
    }
}

}  // namespace
}  // namespace bw
