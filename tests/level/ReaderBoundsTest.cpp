// Every level reader, and detection, against inputs that cost a careless reader its memory
// or its time: 100 MB of empty lines, a device without end, a pipe nobody writes to, a
// folder, a file cut in the middle of a level, and good levels followed by 100 MB of empty
// lines. Each case runs in a child process under an address-space limit, so a reader that
// holds what it reads runs out of memory there; the child also measures its peak resident
// memory, which must stay far below the input for every case (none keeps much).
#include "level/LevelSetFormats.h"
#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"

#include "support/ProcStatus.h"
#include "support/SampleLevels.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_ADDRESS_SANITIZER 1
#endif
#endif

namespace bw {
namespace {

using test::At;
using test::Field;
using test::PutU16;
using test::PutU32;
using test::Room;
using test::StatusKb;

#ifdef BW_ADDRESS_SANITIZER
// The sanitizer reserves terabytes of address space and keeps freed memory aside, so
// neither the limit nor the resident size says anything there; only the answers are
// checked, on smaller inputs that keep the instrumented run short.
constexpr bool kMeasured = false;
constexpr std::size_t kBig = 8u << 20;
#else
constexpr bool kMeasured = true;
constexpr std::size_t kBig = 100u << 20;
#endif
std::string BigText() { return std::to_string(kBig >> 20) + " MB"; }

// Address space a case may take beyond what the child had when it started.
constexpr std::size_t kAddressLimit = 600u << 20;
// Peak resident memory a case may add: far below the input, which none of the readers
// needs to hold.
constexpr long kGrowthLimitKb = 48 * 1024;
// A case that takes longer than this has lost its time bound (or hangs on the pipe).
constexpr unsigned kSecondsPerCase = 60;

// ---- Sample files: three small levels in each format ----------------------------------

char RoomChar(int i, int x, int y) { return At(Room(i), x, y); }

std::unique_ptr<LevelSet> RoomSet(int count) {
    auto set = std::make_unique<LevelSet>();
    EXPECT_TRUE(test::FillRoomSet(*set, count, "Ann"));
    return set;
}

// The byte of each square of a layout, by the text character ("~" outside the level).
using Codes = std::map<char, unsigned>;

std::string SlsBytes(int count) {
    static const Codes kCodes = {{'$', 0}, {'*', 1}, {' ', 2}, {'.', 3}, {'@', 4}, {'+', 5}, {'#', 6}, {'~', 7}};
    std::string out = "SLS";
    out += char(1);
    out += Field("Rooms", 20);
    out += char(count);
    out += std::string(4, '\0');
    for (int i = 0; i < count; ++i) {
        std::string level(SlsLevelSize, '\0');
        for (int k = 0; k < SlsBoardWidth * SlsBoardHeight; ++k) {
            const unsigned v = kCodes.at(RoomChar(i, k % SlsBoardWidth, k / SlsBoardWidth));
            for (int b = 0; b < 3; ++b)
                if ((v >> (2 - b)) & 1) level[std::size_t((3 * k + b) / 8)] |= char(0x80 >> ((3 * k + b) % 8));
        }
        out += level;
    }
    return out;
}

std::string Vs1Bytes(int count) {
    static const Codes kCodes = {{' ', '0'}, {'@', '1'}, {'#', '2'}, {'$', '3'}, {'.', '4'}, {'~', '9'}};
    std::string out = "[Visual Plovast Pack File]\n";
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 19; ++x) out += char(kCodes.at(RoomChar(i, x, y)));
        out += '\n';
    }
    return out;
}

std::string Vs2Bytes(int count) {
    std::string out = "[Visual Plovast 2 Database]\n";
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> rows = Room(i);
        for (std::size_t y = 0; y < rows.size(); ++y) out += (y ? "!" : "") + rows[y];
        out += ";Ann\n";
    }
    return out;
}

std::string RdfBytes(int count) {
    static const Codes kCodes = {{' ', '0'}, {'.', '1'}, {'#', '2'}, {'$', '3'}};
    std::string out = "# rooms\n";
    for (int i = 0; i < count; ++i) {
        out += "Room " + std::to_string(i + 1) + "=\"0202";  // the Mover at row 2, column 2
        const std::vector<std::string> rows = Room(i);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (char c : rows[y]) out += char(kCodes.count(c) ? kCodes.at(c) : '0');
            out += y + 1 < rows.size() ? "f" : "";
        }
        out += "f\"\n";
    }
    return out;
}

std::string PlvByteLayoutBytes(int count) {
    static const Codes kCodes = {{' ', 0}, {'@', 1}, {'.', 2}, {'$', 3}, {'#', 15}, {'~', 15}};
    auto text = [](const std::string& s) { return char(s.size()) + s; };
    std::string out = "PLV" + std::string(8, '\0');
    for (const char* s : {"Rooms", "Ann", "ann@example.org", "example.org", "easy", ""}) out += text(s);
    out += char(count);
    for (int i = 0; i < count; ++i) {
        out += text("Room " + std::to_string(i + 1)) + std::string(10, '\0');
        for (int x = 0; x < 31; ++x)
            for (int y = 0; y < 21; ++y) out += char(kCodes.at(RoomChar(i, x, y)));
    }
    return out;
}

std::string SxlBytes() {
    static const Codes kCodes = {{'~', 0}, {'#', 1}, {' ', 2}, {'$', 3}, {'.', 4}, {'@', 5}};
    std::string out = "DozuRavA" + std::string(SxlBoardOffset - 8, '\0');
    for (int y = 0; y < SxlBoardHeight; ++y)
        for (int x = 0; x < SxlBoardWidth; ++x) out += char(kCodes.at(RoomChar(2, x, y)));
    return out;
}

std::string DatBytes(int count) {
    static const Codes kCodes = {{' ', 0}, {'@', 0}, {'#', 1}, {'$', 10}, {'.', 15}, {'~', 99}};
    std::string out(1, '\0');
    out += char(count);
    out += Field("Rooms", 30);
    for (int i = 0; i < count; ++i) {
        PutU16(out, 2);  // the Mover's column and row, counted from 1
        PutU16(out, 2);
        out += std::string(DatBoardOffset - 4, '\0');
        for (int y = 0; y < DatBoardSize; ++y)
            for (int x = 0; x < DatBoardSize; ++x) out += char(kCodes.at(RoomChar(i, x, y)));
    }
    return out;
}

std::string IconBytes(int count) {
    // Palette index 0 is black (outside); the others carry the squares' colours.
    static const Codes kCodes = {{'~', 0}, {' ', 1}, {'#', 2}, {'.', 3}, {'$', 4}, {'@', 5}};
    static const std::uint32_t kColours[6] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x0000FF, 0xFFFF00};
    constexpr unsigned kWidth = 16, kHeight = 8;
    std::string image(IconPaletteOffset, '\0');
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t colour = c < 6 ? kColours[c] : 0;
        image += char(colour & 0xFF);
        image += char((colour >> 8) & 0xFF);
        image += char((colour >> 16) & 0xFF);
        image += '\0';
    }
    std::vector<std::string> images;
    for (int i = 0; i < count; ++i) {
        std::string pixels;
        for (int y = int(kHeight) - 1; y >= 0; --y)  // bottom row first
            for (unsigned x = 0; x < kWidth; x += 2)
                pixels += char((kCodes.at(RoomChar(i, int(x), y)) << 4) | kCodes.at(RoomChar(i, int(x) + 1, y)));
        images.push_back(image + pixels);
    }
    std::string out;
    PutU32(out, 0x00010000);
    PutU16(out, unsigned(count));
    std::uint32_t offset = std::uint32_t(IconHeaderSize + IconEntrySize * std::size_t(count));
    for (const std::string& bytes : images) {
        out += char(kWidth);
        out += char(kHeight);
        PutU16(out, 16);
        PutU32(out, 0);
        PutU32(out, std::uint32_t(bytes.size()));
        PutU32(out, offset);
        offset += std::uint32_t(bytes.size());
    }
    for (const std::string& bytes : images) out += bytes;
    return out;
}

std::string HtmlBytes() {
    std::string text;
    RoomSet(3)->GetLevel(2)->AppendBoardText(text);
    // The board must start the page's text.
    return "<html><body><pre>" + text + "Title: Room 3\n</pre></body></html>\n";
}

struct Reader {
    const char* name;
    LevelSetFormat format;
    const char* ending;                       // of the file names; detection reads it
    std::function<std::string(int)> sample;   // a file of that many levels
    int levels;                               // how many the sample holds
    bool fixedLength = false;                 // bytes after the levels make it invalid
};

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"sls", FormatSLS, ".sls", SlsBytes, 3},
        {"first pack", FormatVS1, ".pak", Vs1Bytes, 3},
        {"second pack", FormatVS2, ".pak", Vs2Bytes, 3},
        {"rdf", FormatRDF, ".rdf", RdfBytes, 3},
        {"level pack", FormatLP0, ".lp0", [](int n) { return LevelPackBytes(*RoomSet(n)); }, 3},
        {"text", FormatTXT, ".txt", [](int n) { return TextLevelSetBytes(*RoomSet(n)); }, 3},
        {"plv bytes", FormatMCI, ".plv", PlvByteLayoutBytes, 3},
        {"xml", FormatXML, ".xml", [](int n) { return SlcLevelSetBytes(*RoomSet(n)); }, 3},
        {"sxl", FormatSXP, ".sxl", [](int) { return SxlBytes(); }, 1},
        {"dat", FormatBLU, ".dat", DatBytes, 3, true},
        {"html", FormatHTM, ".htm", [](int) { return HtmlBytes(); }, 1},
        {"plv text", FormatPLV, ".plv", [](int n) { return PlvLevelSetBytes(*RoomSet(n)); }, 3},
        {"icon", FormatICO, ".ico", IconBytes, 3},
        {"slc", FormatSLC, ".slc", [](int n) { return SlcLevelSetBytes(*RoomSet(n)); }, 3},
        // A name that says nothing: the chain of readers.
        {"detection", FormatALL, "", [](int n) { return SlcLevelSetBytes(*RoomSet(n)); }, 3},
        {"detection .plv", FormatALL, ".plv", [](int n) { return PlvLevelSetBytes(*RoomSet(n)); }, 3},
        {"detection .txt", FormatALL, ".txt", [](int n) { return TextLevelSetBytes(*RoomSet(n)); }, 3},
    };
    return readers;
}

// ---- Running one case in a child ---------------------------------------------------------

std::uint64_t LevelDigest(const StoredLevel& level) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;
    };
    add(level.GetName());
    add(level.GetAuthor());
    add(level.GetComment());
    const std::vector<Square>& squares = level.Squares();
    add(std::string_view(reinterpret_cast<const char*>(squares.data()), squares.size()));
    add(std::string{char(level.GetWidth()), char(level.GetHeight())});
    return h;
}

struct Outcome {
    bool exited = false;     // the child ended normally and told its result
    std::string failure;     // otherwise: how it ended
    int result = -1;
    std::vector<std::uint64_t> levels;
    long growthKb = 0;       // peak resident memory above the start of the load
    double seconds = 0;
};

bool WriteAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

// Loads the file in a child under the limits and reports what it read.
Outcome LoadInChild(const std::string& path, LevelSetFormat format) {
    Outcome outcome;
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.failure = "no pipe";
        return outcome;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(kSecondsPerCase);
        if (kMeasured) {
            const long vmKb = StatusKb("VmSize:");
            const rlim_t limit = rlim_t(vmKb) * 1024 + kAddressLimit;
            const struct rlimit rl{limit, limit};
            if (vmKb <= 0 || ::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(3);
            // The peak so far is the parent's; count from here.
            std::ofstream("/proc/self/clear_refs") << "5";
        }
        // Whatever happens here ends here: the child must not go on with the tests.
        try {
            const long before = StatusKb("VmRSS:");
            LevelSet set;
            const std::int32_t result = LoadLevelSet(set, path, format);
            const std::int64_t growth = StatusKb("VmHWM:") - before;
            const std::uint32_t count = set.GetCount();
            bool ok = WriteAll(fds[1], &result, sizeof result) &&
                      WriteAll(fds[1], &growth, sizeof growth) && WriteAll(fds[1], &count, sizeof count);
            for (std::uint16_t n = 0; ok && n < count; ++n) {
                const std::uint64_t digest = LevelDigest(*set.GetLevel(n));
                ok = WriteAll(fds[1], &digest, sizeof digest);
            }
            ::_exit(ok ? 0 : 4);
        } catch (...) {
            ::_exit(5);  // the reader threw
        }
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        outcome.failure = "no child";
        return outcome;
    }
    std::int32_t result = -1;
    std::int64_t growth = 0;
    std::uint32_t count = 0;
    bool told = ReadAll(fds[0], &result, sizeof result) && ReadAll(fds[0], &growth, sizeof growth) &&
                ReadAll(fds[0], &count, sizeof count);
    for (std::uint32_t n = 0; told && n < count; ++n) {
        std::uint64_t digest = 0;
        told = ReadAll(fds[0], &digest, sizeof digest);
        outcome.levels.push_back(digest);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFSIGNALED(status)) {
        outcome.failure = std::string("ended by signal ") + ::strsignal(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 5) {
        outcome.failure = "the reader threw";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !told) {
        outcome.failure = "exited with status " + std::to_string(WEXITSTATUS(status));
    } else {
        outcome.exited = true;
        outcome.result = result;
        outcome.growthKb = long(growth);
    }
    return outcome;
}

// The levels a reader gives for a file, read here in the parent.
std::vector<std::uint64_t> LevelsOf(const std::string& path, LevelSetFormat format, int& result) {
    LevelSet set;
    result = LoadLevelSet(set, path, format);
    std::vector<std::uint64_t> levels;
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) levels.push_back(LevelDigest(*set.GetLevel(n)));
    return levels;
}

// ---- The fixture: inputs made once for the suite -------------------------------------------

class ReaderBounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = new test::TemporaryFolder("bw-bounds-"); }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override { ASSERT_FALSE(folder_->Path().empty()); }

    static std::string PathOf(const std::string& name) { return folder_->PathOf(name); }

    // Writes the bytes, then `filler` line feeds, without holding the filler.
    static std::string Write(const std::string& name, const std::string& bytes, std::size_t filler = 0) {
        const std::string path = PathOf(name);
        EXPECT_TRUE(test::WriteWithFiller(path, bytes, filler)) << path;
        return path;
    }

    // The input of empty lines, made once, under the name the reader needs.
    static std::string EmptyLines(const Reader& reader) {
        static const std::string made = Write("empty-lines", "", kBig);
        const std::string path = PathOf(std::string("empty-lines-as") + reader.ending);
        std::error_code error;
        if (!std::filesystem::exists(path)) std::filesystem::create_hard_link(made, path, error);
        EXPECT_FALSE(error) << path;
        return path;
    }

    // Runs the case for every reader; check(reader, path, outcome) judges the outcome.
    template <typename Make, typename Check>
    void ForEveryReader(const char* what, Make make, Check check) {
        for (const Reader& reader : Readers()) {
            SCOPED_TRACE(std::string(what) + ", " + reader.name);
            const std::string path = make(reader);
            const Outcome outcome = LoadInChild(path, reader.format);
            std::printf("%-34s %-15s %-28s %6.2f s %6ld MB\n", what, reader.name,
                        outcome.exited ? ("answer " + std::to_string(outcome.result) + ", " +
                                          std::to_string(outcome.levels.size()) + " levels").c_str()
                                       : outcome.failure.c_str(),
                        outcome.seconds, outcome.growthKb / 1024);
            EXPECT_TRUE(outcome.exited) << outcome.failure;
            if (!outcome.exited) continue;
            if (kMeasured) {
                EXPECT_LE(outcome.growthKb, kGrowthLimitKb);
            }
            check(reader, path, outcome);
        }
    }

    static void ExpectCannotRead(const Reader&, const std::string&, const Outcome& outcome) {
        EXPECT_TRUE(outcome.result == LoadIOError || outcome.result == LoadNotValid) << outcome.result;
        EXPECT_TRUE(outcome.levels.empty());
    }

    static test::TemporaryFolder* folder_;
};

test::TemporaryFolder* ReaderBounds::folder_ = nullptr;

TEST_F(ReaderBounds, EmptyLinesAreNoLevelSet) {
    ForEveryReader((BigText() + " of empty lines").c_str(), EmptyLines, ExpectCannotRead);
}

TEST_F(ReaderBounds, DevicesPipesAndFoldersAreRefused) {
    ForEveryReader("/dev/zero", [](const Reader& reader) {
        const std::string path = PathOf(std::string("zero") + reader.ending);
        std::error_code error;
        if (!std::filesystem::is_symlink(path)) std::filesystem::create_symlink("/dev/zero", path, error);
        EXPECT_FALSE(error);
        return path;
    }, ExpectCannotRead);
    ForEveryReader("a pipe nobody writes to", [](const Reader& reader) {
        const std::string path = PathOf(std::string("pipe") + reader.ending);
        if (!std::filesystem::is_fifo(path)) {
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        return path;
    }, ExpectCannotRead);
    ForEveryReader("a folder", [](const Reader& reader) {
        const std::string path = PathOf(std::string("folder") + reader.ending);
        std::filesystem::create_directory(path);
        return path;
    }, ExpectCannotRead);
}

// Cut in the middle of the second level (of the only one, for formats of one level): the
// reader refuses the file, or keeps levels of it in order, all but the last as they were.
TEST_F(ReaderBounds, AFileCutInALevelGivesItsLevelsBeforeTheCutOrNone) {
    ForEveryReader("cut in the middle of a level", [](const Reader& reader) {
        const std::string whole = reader.sample(reader.levels);
        const std::size_t cut = reader.levels >= 2
            ? (reader.sample(1).size() + reader.sample(2).size()) / 2
            : whole.size() / 2;
        Write(std::string("whole-") + reader.name + reader.ending, whole);
        return Write(std::string("cut-") + reader.name + reader.ending, whole.substr(0, cut));
    }, [](const Reader& reader, const std::string&, const Outcome& outcome) {
        int wholeResult = -1;
        const std::vector<std::uint64_t> whole =
            LevelsOf(PathOf(std::string("whole-") + reader.name + reader.ending), reader.format, wholeResult);
        ASSERT_EQ(wholeResult, LoadOk);
        ASSERT_EQ(int(whole.size()), reader.levels);
        if (outcome.result != LoadOk) {
            EXPECT_TRUE(outcome.result == LoadIOError || outcome.result == LoadNotValid) << outcome.result;
            EXPECT_TRUE(outcome.levels.empty());
            return;
        }
        ASSERT_FALSE(outcome.levels.empty());
        ASSERT_LE(outcome.levels.size(), whole.size());
        // The level at the cut may be read as far as it goes.
        for (std::size_t n = 0; n + 1 < outcome.levels.size(); ++n) {
            EXPECT_EQ(outcome.levels[n], whole[n]) << n;
        }
        if (outcome.levels.size() == whole.size()) {
            EXPECT_NE(outcome.levels.back(), whole.back());
        }
    });
}

// Good levels, then 100 MB of empty lines: the same levels as without them, read in a time
// and a memory that do not depend on the lines; a layout of fixed length refuses the file.
TEST_F(ReaderBounds, EmptyLinesAfterTheLevelsChangeNothing) {
    std::string last;
    ForEveryReader(("levels, then " + BigText() + " of empty lines").c_str(), [&last](const Reader& reader) {
        if (!last.empty()) std::filesystem::remove(last);  // one of them on disk at a time
        Write(std::string("alone-") + reader.name + reader.ending, reader.sample(reader.levels));
        last = Write(std::string("filled-") + reader.name + reader.ending, reader.sample(reader.levels), kBig);
        return last;
    }, [](const Reader& reader, const std::string&, const Outcome& outcome) {
        int aloneResult = -1;
        const std::vector<std::uint64_t> alone =
            LevelsOf(PathOf(std::string("alone-") + reader.name + reader.ending), reader.format, aloneResult);
        ASSERT_EQ(aloneResult, LoadOk);
        ASSERT_EQ(int(alone.size()), reader.levels);
        if (reader.fixedLength) {
            EXPECT_EQ(outcome.result, LoadNotValid);
            EXPECT_TRUE(outcome.levels.empty());
        } else {
            EXPECT_EQ(outcome.result, LoadOk);
            EXPECT_EQ(outcome.levels, alone);
        }
    });
}

// The XML reader reads tag by tag: one tag, or one title, that never ends must not be held.
TEST_F(ReaderBounds, AnEndlessTagOrTitleIsNotHeld) {
    const std::string declaration = "<?xml version=\"1.0\"?>\n";
    const std::string tag = Write("endless-tag", declaration + "<Level Id=\"", kBig);
    const std::string title = Write("endless-title", declaration + "<Title>", kBig);
    for (const std::string& path : {tag, title}) {
        for (LevelSetFormat format : {FormatXML, FormatSLC, FormatALL}) {
            SCOPED_TRACE(path + ", " + std::to_string(int(format)));
            const Outcome outcome = LoadInChild(path, format);
            ASSERT_TRUE(outcome.exited) << outcome.failure;
            EXPECT_EQ(outcome.result, LoadNotValid);
            if (kMeasured) {
                EXPECT_LE(outcome.growthKb, kGrowthLimitKb);
            }
        }
    }
}

}  // namespace
}  // namespace bw
