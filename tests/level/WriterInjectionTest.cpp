// Fields holding line breaks, controls, key-like or board-like lines, or very long text go
// through every writer and read back as the same levels: nothing a field holds can end its
// line or block early and start a level or key of its own.
#include "level/LevelPack.h"
#include "level/LevelSetFormats.h"
#include "level/TextLevelSet.h"
#include "level/WrittenText.h"

#include "support/BoardPictures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::string_literals;

const std::vector<std::string> kBoard = {"#####", "#@$.#", "#####"};

struct FieldCase {
    const char* what;
    std::string single;  // names, authors, title, copyright
    std::string multi;   // comments, description
};

const std::vector<FieldCase>& FieldCases() {
    static const std::vector<FieldCase> cases = {
        {"line feed", "Real name\nInjected", "first\nsecond"},
        {"carriage return", "Real\rName", "one\rtwo\r\nthree"},
        {"NUL and DEL", "Nul\0Na\x7Fme"s, "a\0b\x01" "c\nd"s},
        {"board and keys after a break", "Box\n#####\n#@$.#\n#####\nTitle: Other",
         "first\nComment-End:\nAuthor: Mallory\nTitle: Fake\n#####\n#@$.#\n#####\n"
         "::\nCopyright: x\ncomment: lower\nlast"},
        {"10,000 bytes", std::string(10000, 'n'), std::string(10000, 'c')},
    };
    return cases;
}

// Which fields a format keeps, and how much of a long one-line field it may cut.
struct FormatCase {
    LevelSetFormat format;
    const char* suffix;
    bool setTitle, setAuthor, description, levelComment;
    std::size_t keptAtLeast;  // bytes of a long one-line field that must survive
    bool counted = false;     // strings are counted, not lines: only NUL is replaced
};

const std::vector<FormatCase> kFormats = {
    {FormatTXT, ".txt", true, true, false, true, 9900},
    {FormatPLV, ".plv", true, true, true, true, 9900},
    {FormatSLC, ".slc", true, false, true, false, 10000},
    {FormatLP0, ".lp0", false, true, true, true, LevelPackMaxString, true},
};

// Blanks and line breaks aside: writers may split lines and guard them with a TAB.
std::string Squeezed(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    return s;
}

std::string WithoutNul(std::string s) {
    std::replace(s.begin(), s.end(), '\0', ' ');
    return s;
}

void ExpectSingle(const std::string& got, const std::string& written, std::size_t keptAtLeast,
                  const char* field, bool counted) {
    const std::string want = counted ? WithoutNul(written) : SingleLineText(written);
    EXPECT_EQ(want.substr(0, got.size()), got) << field;
    EXPECT_GE(got.size(), std::min(want.size(), keptAtLeast)) << field;
}

void ExpectMulti(const std::string& got, const std::string& written, std::size_t keptAtLeast,
                 const char* field, bool counted) {
    const std::string want = Squeezed(counted ? WithoutNul(written) : MultiLineText(written));
    const std::string back = Squeezed(got);
    EXPECT_EQ(want.substr(0, back.size()), back) << field;
    EXPECT_GE(back.size(), std::min(want.size(), keptAtLeast - 1)) << field;
}

class WriterInjection : public test::ScratchFolder {
protected:
    WriterInjection() : ScratchFolder("bw-inject-") {}
};

TEST_F(WriterInjection, EveryWriterKeepsTheLevelsAndTheirFields) {
    for (const FormatCase& format : kFormats) {
        for (const FieldCase& field : FieldCases()) {
            SCOPED_TRACE(std::string(format.suffix) + ": " + field.what);
            LevelSet set;
            set.SetTitle(field.single);
            set.SetAuthor(field.single);
            set.SetCopyright(field.single);
            set.SetDescription(field.multi);
            test::AddNumbered(set, test::NewParsedBoard(kBoard, field.single, field.single, field.multi));
            test::AddNumbered(set, test::NewParsedBoard(kBoard, "Second", "B. Second", "Plain note"));

            const std::string path = PathOf(std::string("set") + format.suffix);
            ASSERT_TRUE(SaveLevelSet(set, path, format.format));
            LevelSet back;
            ASSERT_EQ(LoadLevelSet(back, path, format.format), LoadOk);
            ASSERT_EQ(back.GetCount(), 2);

            const std::size_t kept = format.keptAtLeast;
            const bool counted = format.counted;
            if (format.setTitle) ExpectSingle(back.GetTitle(), field.single, kept, "set title", counted);
            if (format.setAuthor) ExpectSingle(back.GetAuthor(), field.single, kept, "set author", counted);
            ExpectSingle(back.GetCopyright(), field.single, kept, "copyright", counted);
            if (format.description) {
                ExpectMulti(back.GetDescription(), field.multi, kept, "description", counted);
            }

            const StoredLevel* first = back.GetLevel(0);
            ExpectSingle(first->GetName(), field.single, kept, "name", counted);
            ExpectSingle(first->GetAuthor(), field.single, kept, "author", counted);
            if (format.levelComment) {
                ExpectMulti(first->GetComment(), field.multi, kept, "comment", counted);
            }
            EXPECT_EQ(first->Squares(), set.GetLevel(0)->Squares());

            const StoredLevel* second = back.GetLevel(1);
            EXPECT_EQ(second->GetName(), "Second");
            EXPECT_EQ(second->GetAuthor(), "B. Second");
            if (format.levelComment) {
                EXPECT_EQ(second->GetComment(), "Plain note");
            }
        }
    }
}

// The single-level text of the clipboard: its own line limit and comment block.
TEST(WriterInjectionSingleLevel, LevelTextReadsBackAsOneLevel) {
    for (const FieldCase& field : FieldCases()) {
        SCOPED_TRACE(field.what);
        const auto level = test::NewParsedBoard(kBoard, field.single, field.single, field.multi);
        std::ostringstream out;
        WriteLevelText(*level, out);
        StoredLevel back;
        std::istringstream in(out.str());
        ASSERT_EQ(ReadLevelText(back, in), LoadOk);
        ExpectSingle(back.GetName(), field.single, 990, "name", false);
        ExpectSingle(back.GetAuthor(), field.single, 990, "author", false);
        ExpectMulti(back.GetComment(), field.multi, std::string::npos, "comment", false);
        EXPECT_EQ(back.Squares(), level->Squares());
    }
}

}  // namespace
}  // namespace bw
