#include "platform/Ini.h"

#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct FindCase {
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
    const char* what;
};

TEST(IniTest, FindIniValueFollowsProfileFileRules) {
    const FindCase cases[] = {
        {"[General]\r\nSound=0\r\n", "General", "Sound", "0", "plain entry"},
        {"[general]\r\nsOUND=0\r\n", "GENERAL", "Sound", "0", "names ignore case"},
        {"[ General ]\r\n  Sound \t=  1 2 \t\r\n", "General", "Sound", "1 2",
         "blanks around names and values"},
        {"[General]\nA=1\nB=2", "General", "B", "2", "LF lines, no final break"},
        {"[General]\rA=1\rB=2\r", "General", "B", "2", "lone CR lines"},
        {"\xEF\xBB\xBF[General]\r\nA=1\r\n", "General", "A", "1", "byte order mark"},
        {"[General] ; note\r\nA=1\r\n", "General", "A", "1", "text after the header"},
        {"A=1\r\n[General]\r\n", "General", "A", std::nullopt, "entry before any section"},
        {"[General]\r\nno equals here\r\nA=1\r\n", "General", "A", "1", "line without ="},
        {"[General]\r\nA\r\n", "General", "A", std::nullopt, "bare name is no entry"},
        {"[General]\r\n;A=1\r\n", "General", "A", std::nullopt, "comment"},
        {"[General]\r\n=1\r\nA=2\r\n", "General", "A", "2", "entry without name"},
        {"[General]\r\nA=\r\n", "General", "A", "", "present but empty"},
        {"[General]\r\nA=x=y\r\n", "General", "A", "x=y", "value holding ="},
        {"[General]\r\nA=1\r\nA=2\r\n", "General", "A", "1", "first of two"},
        {"[General]\r\nB=1\r\n[Other]\r\nA=2\r\n[general]\r\nA=3\r\n", "General", "A", "3",
         "key in a repeated section"},
        {"[Other]\r\nA=1\r\n", "General", "A", std::nullopt, "other section"},
        {"[General]\r\nA=\"Level: \" \r\n", "General", "A", "Level: ", "quotes keep blanks"},
        {"[General]\r\nA='x'\r\n", "General", "A", "x", "single quotes"},
        {"[General]\r\nA=\"a\"b\"\r\n", "General", "A", "a\"b", "only the outer pair"},
        {"[General]\r\nA=\"open\r\n", "General", "A", "\"open", "unpaired quote is text"},
        {"[General]\r\nA=\"x'\r\n", "General", "A", "\"x'", "unequal quotes are text"},
        {"[General]\r\nA=\"\r\n", "General", "A", "\"", "one quote is text"},
        {"[General]\r\nA=\"\"\r\n", "General", "A", "", "empty quotes"},
        {"[General]\r\nA=caf\xE9\r\n", "General", "A", "caf\xE9", "bytes as they are"},
        {"", "General", "A", std::nullopt, "empty text"},
        {"\0\xFF\xFE[General]\0\r\nA=1"s, "General", "A", std::nullopt, "binary junk"},
        {"[General\r\nA=1\r\n", "General", "A", "1", "header without ]"},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindIniValue(c.text, c.section, c.key), c.expected) << c.what;
}

struct SetCase {
    std::string text;
    const char* section;
    const char* key;
    std::string value;
    std::optional<std::string> expected;
    const char* what;
};

TEST(IniTest, SetIniValueChangesOnlyTheKeysLine) {
    const SetCase cases[] = {
        {"; top\r\n[General]\r\n  Sound = 1 \r\ngarbage\r\n\r\n\r\n[Other]\r\nk = v", "General",
         "Sound", "0", "; top\r\n[General]\r\n  Sound=0\r\ngarbage\r\n\r\n\r\n[Other]\r\nk = v",
         "replaced in place, other lines byte for byte"},
        {"[general]\r\nsound=1\r\n", "GENERAL", "SOUND", "0", "[general]\r\nsound=0\r\n",
         "the file keeps its spelling"},
        {"[General]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", "General", "C", "3",
         "[General]\r\nA=1\r\nC=3\r\n\r\n[Other]\r\nB=2\r\n", "added after the section's last entry"},
        {"[General]\r\n\r\n[Other]\r\n", "General", "C", "3", "[General]\r\nC=3\r\n\r\n[Other]\r\n",
         "added after a bare header"},
        {"[General]\r\nA=1", "General", "C", "3", "[General]\r\nA=1\r\nC=3\r\n",
         "added after a last line without break"},
        {"[General]\nA=1\n", "General", "B", "2", "[General]\nA=1\nB=2\n", "LF file stays LF"},
        {"[General]\r\nA=1\r\n", "Other", "B", "2", "[General]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n",
         "new section appended"},
        {"[General]\r\nA=1\r\n\r\n", "Other", "B", "2", "[General]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n",
         "no second blank line"},
        {"x", "Other", "B", "2", "x\r\n\r\n[Other]\r\nB=2\r\n", "appended after text without break"},
        {"", "General", "A", "1", "[General]\r\nA=1\r\n", "empty file"},
        {"[General]\r\n;A=1\r\n", "General", "A", "1", "[General]\r\nA=1\r\n;A=1\r\n",
         "a comment is no entry"},
        {"[General]\r\nB=1\r\n[General]\r\nA=2\r\n", "General", "A", "9",
         "[General]\r\nB=1\r\n[General]\r\nA=9\r\n", "the entry that reads is the one written"},
        {"[General]\r\nA=1\r\n", "General", "A", "x\r\nB=2", "[General]\r\nA=x\r\n",
         "a line break ends the value"},
        {"[General]\r\nA=1\r\n", "General", "A", "", "[General]\r\nA=\r\n", "empty value"},
        {"", "General", "A", " x ", "[General]\r\nA=\" x \"\r\n", "blanks at the ends quoted"},
        {"", "General", "A", "'q'", "[General]\r\nA=\"'q'\"\r\n", "a quoted text quoted again"},
        {"", "General", "A", "\"a", "[General]\r\nA=\"a\r\n", "an unpaired quote as it is"},
        {"", "General", "a=b", "1", std::nullopt, "= in a key"},
        {"", "General", "", "1", std::nullopt, "empty key"},
        {"", "General", ";a", "1", std::nullopt, "key read as comment"},
        {"", "General", "[a", "1", std::nullopt, "key read as header"},
        {"", "Gen]eral", "a", "1", std::nullopt, "] in a section"},
        {"", "Gen\neral", "a", "1", std::nullopt, "line break in a section"},
        {"", "", "a", "1", std::nullopt, "empty section"},
    };
    for (const SetCase& c : cases)
        EXPECT_EQ(SetIniValue(c.text, c.section, c.key, c.value), c.expected) << c.what;
}

// Whatever the text, a written key reads back and no other key changes.
TEST(IniTest, WrittenKeyReadsBackInAnyTextAndOthersStay) {
    const std::pair<const char*, const char*> names[] = {
        {"General", "Sound"}, {"general", "A"}, {"Other", "sound"}, {"RecentSkins", "Item0"},
        {"Gen", "A"}};
    const char alphabet[] = "[]=;; \t\r\n\r\nGeneralOthersoundSOUNDA\0\xFF";
    std::mt19937 random(20240501);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof alphabet - 2);
    std::uniform_int_distribution<std::size_t> length(0, 120);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(names) - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[letter(random)];
        auto [section, key] = names[pick(random)];
        const std::string values[] = {"v" + std::to_string(round), " padded ", "\"q\"", "", "'"};
        const std::string& value = values[round % std::size(values)];
        std::optional<std::string> updated = SetIniValue(text, section, key, value);
        ASSERT_TRUE(updated);
        EXPECT_EQ(FindIniValue(*updated, section, key), value)
            << testing::PrintToString(text);
        for (auto [otherSection, otherKey] : names) {
            bool same = FindIniValue("[" + std::string(section) + "]\n" + key + "=1",
                                     otherSection, otherKey).has_value();
            if (same) continue;
            EXPECT_EQ(FindIniValue(*updated, otherSection, otherKey),
                      FindIniValue(text, otherSection, otherKey))
                << testing::PrintToString(text) << " writing " << section << "/" << key
                << ", reading " << otherSection << "/" << otherKey;
        }
    }
}

class IniFileTest : public test::ScratchFolder {
protected:
    IniFileTest() : ScratchFolder("bw-ini-") {}
    void SetUp() override {
        ScratchFolder::SetUp();
        dir_ = Path();
        file_ = dir_ + "config.ini";
    }

    std::string Text(const std::string& path) const { return ReadFile(path); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string dir_;
    std::string file_;
};

TEST_F(IniFileTest, MissingFileReadsAsDefaultAndIsCreatedByAWrite) {
    EXPECT_EQ(ReadIniValue(file_, "General", "Sound"), std::nullopt);
    EXPECT_EQ(ReadIniString(file_, "General", "Sound", "1"), "1");
    EXPECT_EQ(ReadIniString(file_, "General", "Sound"), "");
    ASSERT_TRUE(WriteIniString(file_, "General", "Sound", "0"));
    ASSERT_TRUE(WriteIniString(file_, "General", "Name", "x"));
    EXPECT_EQ(Text(file_), "[General]\r\nSound=0\r\nName=x\r\n");
    EXPECT_EQ(ReadIniString(file_, "general", "sound", "1"), "0");
    EXPECT_EQ(Entries(), std::vector<std::string>{"config.ini"}) << "no temporary file left";
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    ASSERT_TRUE(WriteFileBytes(file_, "[General]\r\nSound=1\r\n"));
    EXPECT_EQ(ReadIniString(file_, "General", "Sound"), "1");
    ASSERT_TRUE(WriteFileBytes(file_, "[GENERAL]\nsound = 0\n"));
    EXPECT_EQ(ReadIniString(file_, "General", "Sound"), "0");
    ASSERT_TRUE(WriteIniString(file_, "General", "Other", "2"));
    EXPECT_EQ(Text(file_), "[GENERAL]\nsound = 0\nOther=2\n");
}

TEST_F(IniFileTest, WriteFailsWithoutTouchingAnything) {
    EXPECT_FALSE(WriteIniString(dir_ + "missing/config.ini", "General", "A", "1"));
    EXPECT_FALSE(fs::exists(dir_ + "missing"));

    fs::create_directory(dir_ + "folder.ini");
    EXPECT_FALSE(WriteIniString(dir_ + "folder.ini", "General", "A", "1"));
    EXPECT_TRUE(fs::is_directory(dir_ + "folder.ini"));
    EXPECT_EQ(ReadIniValue(dir_ + "folder.ini", "General", "A"), std::nullopt);

    // The temporary name beside a name of 250 bytes is too long for the file system, so
    // the write fails after the old file was read.
    std::string longName = dir_ + std::string(250, 'c');
    ASSERT_TRUE(WriteFileBytes(longName, "[General]\r\nA=old\r\n"));
    EXPECT_FALSE(WriteIniString(longName, "General", "A", "new"));
    EXPECT_EQ(Text(longName), "[General]\r\nA=old\r\n");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(IniFileTest, ReplacedFileKeepsItsPermissionsAndLinks) {
    ASSERT_TRUE(WriteFileBytes(file_, "[General]\r\nA=1\r\n"));
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_TRUE(WriteIniString(file_, "General", "A", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    std::string link = dir_ + "link.ini";
    fs::create_symlink(file_, link);
    ASSERT_TRUE(WriteIniString(link, "General", "A", "3"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadIniString(file_, "General", "A"), "3");
}

TEST_F(IniFileTest, HugeAndBinaryFilesAreReadAndKept) {
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 4 * 1024 * 1024; ++i) junk += static_cast<char>(random() & 0xFF);
    std::string text = junk + "\r\n[General]\r\nA=found\r\n" + junk;
    ASSERT_TRUE(WriteFileBytes(file_, text));
    EXPECT_EQ(ReadIniString(file_, "General", "A"), "found");
    ASSERT_TRUE(WriteIniString(file_, "General", "A", "other"));
    std::string expected = text;
    expected.replace(junk.size() + 15, 5, "other");
    EXPECT_TRUE(Text(file_) == expected) << "the bytes around the key are kept";
}

}  // namespace
}  // namespace bw
