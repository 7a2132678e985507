#include "level/XmlLevelSet.h"

#include "level/LevelSetFormats.h"

#include "support/BoardPictures.h"
#include "support/ByteStrings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace bw {
namespace {

// ---------------------------------------------------------------------------------------
// Character references

struct DecodeCase {
    const char* text;
    const char* decoded;
};

TEST(EntitiesDecode, AppliesTheTableEntryByEntry) {
    const DecodeCase cases[] = {
        {"&quot;quoted&quot;", "\"quoted\""},
        {"a&lt;b&gt;c", "a<b>c"},
        {"plain text", "plain text"},
        // The "&" left by one replacement starts a new reference with what follows.
        {"&amp;amp;", "&"},
        {"&amp;amp;amp;", "&"},
        {"&&amp;amp;", "&&"},
        // Entries after "&amp;" see what it leaves behind, earlier ones do not.
        {"&amp;lt;", "<"},
        {"&amp;gt;&amp;lt;", "><"},
        {"&amp;quot;", "&quot;"},
        {"&amp;copy;", "&copy;"},
        {"&amp;euro;", "\x80"},
        // Not references: numeric, other case, no semicolon, unknown name.
        {"&#65;&#x41;", "&#65;&#x41;"},
        {"&AMP;&Lt;", "&AMP;&Lt;"},
        {"&amp &lt", "&amp &lt"},
        {"&apos;&hellip;", "&apos;&hellip;"},
        {"&nbsp;&ensp;&emsp;&thinsp;&zwnj;&zwj;&lrm;&rlm;", "        "},
        {"&circ;&tilde;&ndash;&mdash;&lsquo;&rsquo;&sbquo;&ldquo;&rdquo;&bdquo;", "          "},
        {"&dagger;&Dagger;&permil;&lsaquo;&rsaquo;", "     "},
        {"&OElig;&oelig;&Scaron;&scaron;&Yuml;&euro;", "\x8C\x9C\x8A\x9A\x9F\x80"},
        {"Caf&eacute; &copy; 2004", "Caf\xE9 \xA9 2004"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(DecodeEntities(c.text), c.decoded) << c.text;
}

TEST(EntitiesDecode, KnowsTheLatin1NamesInOrder) {
    static const char* const kNames[] = {
        "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
        "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute",
        "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12",
        "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig",
        "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
        "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
        "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute",
        "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc",
        "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute",
        "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml",
        "yacute", "thorn", "yuml",
    };
    ASSERT_EQ(std::size(kNames), 95u);
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        const std::string reference = std::string("&") + kNames[i] + ";";
        EXPECT_EQ(DecodeEntities("<" + reference + ">"), "<" + std::string(1, char(0xA1 + i)) + ">")
            << reference;
    }
}

TEST(EntitiesEncode, ReplacesOnlyFourCharacters) {
    EXPECT_EQ(EncodeEntities("a&b<c>d\"e"), "a&amp;b&lt;c&gt;d&quot;e");
    EXPECT_EQ(EncodeEntities("&lt;"), "&amp;lt;");
    EXPECT_EQ(EncodeEntities("it's \xE9t\xE9\r\n"), "it's \xE9t\xE9\r\n");
    EXPECT_EQ(DecodeEntities(EncodeEntities("<\"&\">")), "<\"&\">");
}

// ---------------------------------------------------------------------------------------
// Files

std::vector<std::string> Rows(const Level& level) { return level.BoardRows(); }

using test::Repeat;

class XmlFiles : public test::ScratchFolder {
protected:
    XmlFiles() : ScratchFolder("bw-xml-") {}

    int Load(LevelSet& set, const std::string& bytes, const std::string& name = "set.xml") const {
        return LoadXmlLevelSet(set, WriteFile(name, bytes));
    }
};

const std::string kDecl = "<?xml version=\"1.0\"?>\n";

TEST_F(XmlFiles, ReadsTheTrackVocabulary) {
    const std::string file =
        kDecl +
        "<plovast title=\"Say &quot;hi&quot;\" author=\"Ann &amp;amp; Bo\">\n"
        "<track title=\"First\" comments=\"easy\">\n"
        "<line><e/><e/><w/><w/><w/><w/><w/></line>\n"
        "<line><e/><e/><w/><h/><b/><t/><w/></line>\n"
        "<line><e/><e/><w/><w/><w/><w/><w/></line>\n"
        "</track>\n"
        "<track title=\"Second\" author=\"Cy\">\n"
        "<line><w/><w/><w/><w/></line>\n"
        "<line><w/><t inc=\"h\"/><t inc=\"b\"/><w/></line>\n"
        "<line><w/><w/><w/><w/></line>\n"
        "</track>\n"
        "</plovast>\n";
    LevelSet set;
    ASSERT_EQ(Load(set, file), 0);
    EXPECT_EQ(set.GetTitle(), "Say \"hi\"");
    EXPECT_EQ(set.GetAuthor(), "Ann & Bo");
    ASSERT_EQ(set.GetCount(), 2);

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(first.GetName(), "First");
    EXPECT_EQ(first.GetComment(), "easy");
    EXPECT_EQ(first.GetAuthor(), "Ann & Bo");  // missing author: the root tag's
    EXPECT_EQ(first.GetWidth(), 7);
    EXPECT_EQ(first.GetHeight(), 3);
    // The two ground squares left of the wall cannot be reached and become None.
    EXPECT_EQ(first.GetSquare(0, 1), None);
    EXPECT_EQ(first.GetSquare(1, 1), None);
    EXPECT_EQ(Rows(first), (std::vector<std::string>{"  #####", "  #@$.#", "  #####"}));

    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(second.GetAuthor(), "Cy");
    EXPECT_EQ(second.GetComment(), "");
    EXPECT_EQ(second.GetSquare(1, 1), MoverStore);
    EXPECT_EQ(second.GetSquare(2, 1), ObjectStore);
}

TEST_F(XmlFiles, ReadsTheCollectionVocabulary) {
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<!DOCTYPE PlovastLevels SYSTEM \"PlovastLev.dtd\">\r\n"
        "<PlovastLevels>\r\n"
        "  <Title>Caf&eacute; &lt;One&gt;</Title>\r\n"
        "  <Description>\r\n"
        "Two lines &amp;\r\n"
        "of text\r\n"
        "  </Description>\r\n"
        "  <LevelCollection Copyright=\"&copy; Di\" MaxWidth=\"99\" MaxHeight=\"99\">\r\n"
        "    <Level Id=\"A&amp;B\" Width=\"99\" Height=\"99\" Copyright=\"Ed\">\r\n"
        "      <L>  #@$.#</L>\r\n"
        "    </Level>\r\n"
        "    <Level Id=\"dashes\">\r\n"
        "      <L>#####</L>\r\n"
        "      <L>#@-_&amp;#</L>\r\n"
        "      <L>###</L>\r\n"
        "    </Level>\r\n"
        "  </LevelCollection>\r\n"
        "</PlovastLevels>\r\n";
    LevelSet set;
    ASSERT_EQ(Load(set, file, "set.slc"), 0);
    EXPECT_EQ(set.GetTitle(), "Caf\xE9 <One>");
    EXPECT_EQ(set.GetDescription(), "\nTwo lines &\nof text\n  ");  // untrimmed, LF line ends
    EXPECT_EQ(set.GetCopyright(), "\xA9 Di");
    EXPECT_EQ(set.GetAuthor(), "");
    ASSERT_EQ(set.GetCount(), 2);  // the level the LevelCollection tag starts is never added

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(first.GetName(), "A&B");
    EXPECT_EQ(first.GetAuthor(), "Ed");
    // Width and Height attributes are ignored: the rows give the size.
    EXPECT_EQ(first.GetWidth(), 7);
    EXPECT_EQ(first.GetHeight(), 1);
    const Square expected[] = {None, None, Wall, Mover, Object, Store, Wall};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(first.GetSquare(std::uint8_t(x), 0), expected[x]) << x;

    // "-", "_" and undecoded reference text are no squares in this vocabulary; the width is
    // that of the longest row.
    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetAuthor(), "");
    EXPECT_EQ(second.GetWidth(), 10);
    EXPECT_EQ(second.GetHeight(), 3);
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(second.GetSquare(std::uint8_t(x), 1), None) << x;
    EXPECT_EQ(second.GetSquare(9, 1), Wall);
}

TEST_F(XmlFiles, ReportsWhatItCouldNotRead) {
    LevelSet missing;
    EXPECT_EQ(LoadXmlLevelSet(missing, PathOf("none.xml")), 1);

    const std::string level = "<Level Id=\"x\"><L>#@$.#</L></Level>";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"no tag at all", "just text"},
        {"declaration only", kDecl},
        {"no declaration first", "<LevelCollection>" + level},
        {"comment before the declaration", "<!-- x -->" + kDecl + level},
        {"unclosed last level", kDecl + "<Level Id=\"x\"><L>#@$.#</L>"},
        {"closing tag cut off", kDecl + "<Level Id=\"x\"><L>#@$.#</L></Level"},
        {"end of a track with none open", kDecl + "<line><w/><h/><w/></line></track>"},
    };
    for (const Case& c : cases) {
        LevelSet set;
        EXPECT_EQ(Load(set, c.bytes), 2) << c.what;
        EXPECT_EQ(set.GetCount(), 0) << c.what;
    }
}

TEST_F(XmlFiles, KeepsLevelsBeforeADamagedEnd) {
    LevelSet set;
    ASSERT_EQ(Load(set, kDecl + "<Level Id=\"a\"><L>#@$.#</L></Level><Level Id=\"b\"><L>##</L></Lev"),
              0);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "a");
}

TEST_F(XmlFiles, DefaultsOnlyTheSetTitle) {
    LevelSet set;
    ASSERT_EQ(Load(set, kDecl + "<Level><L>#@$.#</L></Level><Level></Level>", "My Set.slc"), 0);
    EXPECT_EQ(set.GetTitle(), "My Set");
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "");
    // No size check: an empty level is added too.
    EXPECT_EQ(set.GetLevel(1)->GetWidth(), 1);
    EXPECT_EQ(set.GetLevel(1)->GetHeight(), 0);
}

TEST_F(XmlFiles, DropsBoardsTooLargeForOneByteSizes) {
    const std::string ok = "<Level Id=\"ok\"><L>#@$.#</L></Level>";
    struct Case {
        const char* what;
        std::string level;
        bool kept;
    };
    const Case cases[] = {
        {"255 rows", "<Level Id=\"big\">" + Repeat("<L>#</L>", 255) + "</Level>", true},
        {"256 rows", "<Level Id=\"big\">" + Repeat("<L>#</L>", 256) + "</Level>", false},
        {"255 cells", "<track title=\"big\"><line>" + Repeat("<w/>", 255) + "</line></track>", true},
        {"256 cells", "<track title=\"big\"><line>" + Repeat("<w/>", 256) + "</line></track>", false},
        {"256 track rows", "<track title=\"big\">" + Repeat("<line><w/></line>", 256) + "</track>",
         false},
    };
    for (const Case& c : cases) {
        LevelSet set;
        ASSERT_EQ(Load(set, kDecl + c.level + ok), 0) << c.what;
        ASSERT_EQ(set.GetCount(), c.kept ? 2 : 1) << c.what;
        const StoredLevel& last = *set.GetLevel(std::uint16_t(set.GetCount() - 1));
        EXPECT_EQ(last.GetName(), "ok") << c.what;
        EXPECT_EQ(last.GetNumber(), set.GetCount() - 1) << c.what;
        if (c.kept) {
            const StoredLevel& big = *set.GetLevel(0);
            EXPECT_EQ(std::max(big.GetWidth(), big.GetHeight()), 255) << c.what;
        }
    }
}

TEST_F(XmlFiles, TakesRowLengthsModulo256) {
    LevelSet set;
    ASSERT_EQ(Load(set, kDecl + "<Level><L>" + Repeat("#", 300) + "</L><L>" + Repeat("#", 256) +
                            "</L></Level>"),
              0);
    EXPECT_EQ(set.GetLevel(0)->GetWidth(), 44);
    EXPECT_EQ(set.GetLevel(0)->GetHeight(), 2);
    EXPECT_EQ(set.GetLevel(0)->GetSquare(0, 1), None);
}

TEST_F(XmlFiles, StopsWhenTheSetIsFull) {
    LevelSet set;
    ASSERT_EQ(Load(set, kDecl + Repeat("<Level></Level>", int(MaxLevelCount) + 2)), 0);
    EXPECT_EQ(set.GetCount(), MaxLevelCount);
    EXPECT_EQ(set.GetLevel(std::uint16_t(MaxLevelCount - 1))->GetNumber(), MaxLevelCount - 1);
}

// ---------------------------------------------------------------------------------------
// Writing

using test::AddNumbered;
using test::NewBoardFromLines;

TEST(SlcWrite, WritesTheCollectionVocabulary) {
    LevelSet set;
    set.SetTitle("T<1>");
    set.SetAuthor("not written");
    set.SetCopyright("\"C\"");
    set.SetDescription("line one\nline & two");
    AddNumbered(set, NewBoardFromLines({"  #####", "  #@$.#", "  #####"}, "", "", "not written"));
    AddNumbered(set, NewBoardFromLines({"####", "#+*#", "####", "####"}, "B&B", "Ed"));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<!DOCTYPE PlovastLevels SYSTEM \"PlovastLev.dtd\">\r\n"
        "<PlovastLevels>\r\n"
        "  <Title>T&lt;1&gt;</Title>\r\n"
        "  <Description>\r\n"
        "line one\r\n"
        "line &amp; two\r\n"
        "  </Description>\r\n"
        "  <LevelCollection Copyright=\"&quot;C&quot;\" MaxWidth=\"7\" MaxHeight=\"4\">\r\n"
        "    <Level Id=\"1\" Width=\"7\" Height=\"3\">\r\n"
        "      <L>  #####</L>\r\n"
        "      <L>  #@$.#</L>\r\n"
        "      <L>  #####</L>\r\n"
        "    </Level>\r\n"
        "    <Level Id=\"B&amp;B\" Width=\"4\" Height=\"4\" Copyright=\"Ed\">\r\n"
        "      <L>####</L>\r\n"
        "      <L>#+*#</L>\r\n"
        "      <L>####</L>\r\n"
        "      <L>####</L>\r\n"
        "    </Level>\r\n"
        "  </LevelCollection>\r\n"
        "</PlovastLevels>\r\n";
    EXPECT_EQ(SlcLevelSetBytes(set), expected);
}

TEST_F(XmlFiles, SaveAndLoadKeepWhatTheCollectionHolds) {
    LevelSet set;
    set.SetTitle("Tom & \"Jerry\" <best>");
    set.SetAuthor("Set Author");
    set.SetCopyright("\xA9 2004 <me>");
    set.SetDescription("First line\nSecond & last");
    AddNumbered(set, NewBoardFromLines({"#####", "#@$.#", "#####"}, "", "Ann", "gone"));
    AddNumbered(set, NewBoardFromLines({"  ####", "###  #", "#+*$.#", "######"}, "a<b & c>d", ""));
    AddNumbered(set, NewBoardFromLines({"#######", "#@ $ .#", "#######"}, "Third", "Bo & Cy"));

    const std::string path = PathOf("saved.slc");
    ASSERT_TRUE(SaveSlcLevelSet(set, path));
    EXPECT_EQ(ReadFile(path), SlcLevelSetBytes(set));

    LevelSet again;
    ASSERT_EQ(LoadXmlLevelSet(again, path), 0);
    EXPECT_EQ(again.GetTitle(), set.GetTitle());
    EXPECT_EQ(again.GetCopyright(), set.GetCopyright());
    EXPECT_EQ(again.GetDescription(), "\nFirst line\nSecond & last\n  ");
    EXPECT_EQ(again.GetAuthor(), "");
    ASSERT_EQ(again.GetCount(), set.GetCount());
    const char* const names[] = {"1", "a<b & c>d", "Third"};
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        const StoredLevel& a = *set.GetLevel(n);
        const StoredLevel& b = *again.GetLevel(n);
        EXPECT_EQ(b.GetNumber(), n);
        EXPECT_EQ(b.GetName(), names[n]);
        EXPECT_EQ(b.GetAuthor(), a.GetAuthor());
        EXPECT_EQ(b.GetComment(), "");
        EXPECT_EQ(b.GetWidth(), a.GetWidth());
        EXPECT_EQ(b.GetHeight(), a.GetHeight());
        EXPECT_EQ(b.Squares(), a.Squares()) << n;
    }

    // The same through the format table and through detection by content.
    for (LevelSetFormat format : {FormatSLC, FormatALL}) {
        LevelSet viaTable;
        EXPECT_EQ(LoadLevelSet(viaTable, path, format), 0) << int(format);
        EXPECT_EQ(viaTable.GetCount(), set.GetCount()) << int(format);
        EXPECT_EQ(viaTable.GetTitle(), set.GetTitle()) << int(format);
    }
}

TEST_F(XmlFiles, SaveReportsAFileThatCannotBeWritten) {
    LevelSet set;
    AddNumbered(set, NewBoardFromLines({"#####", "#@$.#", "#####"}, "x", ""));
    EXPECT_FALSE(SaveSlcLevelSet(set, PathOf("no-such-folder/set.slc")));
    EXPECT_FALSE(SaveSlcLevelSet(set, PathOf("")));  // the folder itself
}

}  // namespace
}  // namespace bw
