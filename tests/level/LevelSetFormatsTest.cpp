#include "level/LevelSetFormats.h"

#include "engine/PlayingLevel.h"
#include "level/LevelPack.h"
#include "level/TextLevelSet.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

const std::string kTwoLevels =
    "Title: Plain\n"
    "\n"
    "One\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "\n"
    "Two\n"
    "######\n"
    "#@ $.#\n"
    "######\n";

class LevelSetFormatFiles : public test::ScratchFolder {
protected:
    LevelSetFormatFiles() : ScratchFolder("bw-formats-") {}

    // Unlike the shared one this makes the file's own folder first: detection cases put
    // files inside folders whose names look like extensions.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        fs::create_directories((Folder() / name).parent_path());
        return ScratchFolder::WriteFile(name, bytes);
    }
};

// --- Detection by name ------------------------------------------------------------------

TEST_F(LevelSetFormatFiles, AutomaticDetectionByExtension) {
    struct Case {
        std::string file;
        int result;
    };
    const std::vector<Case> cases = {
        {"upper.TXT", 0},
        {"mixed.Xsb", 0},
        {"upper.SKM", 0},
        {"lower.scb", 0},
        {"levels.001", 0},
        {"levels.7", 0},
        {"trailing.", 0},
        {"text.plv", 0},
        {"TEXT.PLV", 0},
        // Not plain text by name: the chain of binary readers does not read text.
        {"begin.tx", 2},
        {"longer.txta", 2},
        {"digits.1a", 2},
        {"plainlevels", 2},
        {"folder.v1/plain", 2},
        {"folder.txt/plain", 2},
        {"folder.001/plain", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = WriteFile(c.file, kTwoLevels);
        LevelSet set;
        ASSERT_EQ(LoadLevelSet(set, path, FormatALL), c.result);
        if (c.result != 0) continue;
        ASSERT_EQ(set.GetCount(), 2);
        EXPECT_EQ(set.GetTitle(), "Plain");
        EXPECT_EQ(set.GetLevel(0)->GetName(), "One");
        EXPECT_EQ(set.GetLevel(1)->GetName(), "Two");
    }
}

TEST_F(LevelSetFormatFiles, ExplicitCodesAndMissingFiles) {
    const std::string text = WriteFile("levels.dat", kTwoLevels);
    struct Case {
        const char* what;
        std::string path;
        LevelSetFormat format;
        int result;
    };
    const std::vector<Case> cases = {
        {"text code on any extension", text, FormatTXT, 0},
        {".plv text layout code", text, FormatPLV, 0},
        {"byte layout refuses text", text, FormatMCI, 2},
        {"missing file, text code", PathOf("missing.txt"), FormatTXT, 1},
        {"missing file, detected as text", PathOf("missing.txt"), FormatALL, 1},
        {"missing file, .plv falls back to text", PathOf("missing.plv"), FormatALL, 1},
        {"missing file through the chain", PathOf("missing"), FormatALL, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(LoadLevelSet(set, c.path, c.format), c.result);
        if (c.result == 0) {
            EXPECT_EQ(set.GetCount(), 2);
        }
    }
}

// --- Messages, type keys and dialog filters ---------------------------------------------

std::string Str(const char* s) { return s ? s : "<null>"; }

TEST(LevelSetFormats, MessageKeysOfResults) {
    EXPECT_EQ(Str(LoadResultMessageKey(LoadOk)), "");
    EXPECT_EQ(Str(LoadResultMessageKey(LoadIOError)), "frmMain_sIOError");
    EXPECT_EQ(Str(LoadResultMessageKey(LoadNotValid)), "frmMain_sNotValidError");
    EXPECT_EQ(Str(LoadResultMessageKey(LoadTooNew)), "frmMain_sTooNewError");
}

TEST(LevelSetFormats, TypeKeysAndWriters) {
    const char* keys[FormatCount] = {
        "frmMain_sFileTypeSLS", "frmMain_sFileTypeVS1", "frmMain_sFileTypeVS2",
        "frmMain_sFileTypeRDF", "frmMain_sFileTypeLP0", "frmMain_sFileTypeTXT",
        "frmMain_sFileTypeMCI", "frmMain_sFileTypeXML", "frmMain_sFileTypeSXP",
        "frmMain_sFileTypeBLU", "frmMain_sFileTypeHTM", "",
        "frmMain_sFileTypeICO", "frmMain_sFileTypeSLC", "frmMain_sFileTypeALL",
    };
    for (int code = 0; code < FormatCount; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Str(FormatTypeKey(LevelSetFormat(code))), keys[code]);
        const bool writer = code == FormatLP0 || code == FormatTXT || code == FormatPLV ||
                            code == FormatSLC;
        EXPECT_EQ(HasWriter(LevelSetFormat(code)), writer);
    }
}

void ExpectFilters(const std::vector<FileFilter>& actual, const std::vector<FileFilter>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Str(actual[i].typeKey), Str(expected[i].typeKey));
        EXPECT_EQ(Str(actual[i].suffix), Str(expected[i].suffix));
        EXPECT_EQ(int(actual[i].format), int(expected[i].format));
    }
}

TEST(LevelSetFormats, OpenDialogFiltersAndIndexes) {
    const std::vector<FileFilter> expected = {
        {"frmMain_sFileTypeSLS", " (*.sls)|*.SLS|", FormatSLS},
        {"frmMain_sFileTypeVS1", " (*.pak)|*.PAK|", FormatVS1},
        {"frmMain_sFileTypeVS2", " (*.pak)|*.PAK|", FormatVS2},
        {"frmMain_sFileTypeRDF", " (*.rdf)|*.RDF|", FormatRDF},
        {"frmMain_sFileTypeLP0", " (*.lp0)|*.LP0|", FormatLP0},
        {"frmMain_sFileTypeTXT", " (*.txt;*.xsb;screen.*;*.skm;*.scb)|*.TXT;*.XSB;SCREEN.*;*.SKM;*.SCB|", FormatTXT},
        {"frmMain_sFileTypeMCI", " (*.plv)|*.PLV|", FormatMCI},
        {"frmMain_sFileTypeXML", " (*.xml)|*.XML|", FormatXML},
        {"frmMain_sFileTypeSXP", " (*.sxl)|*.SXL|", FormatSXP},
        {"frmMain_sFileTypeBLU", " (*.dat)|*.DAT|", FormatBLU},
        {"frmMain_sFileTypeHTM", " (*.htm;*.html)|*.HTM;*.HTML|", FormatHTM},
        {"frmMain_sFileTypeICO", " (*.ico)|*.ICO|", FormatICO},
        {"frmMain_sFileTypeSLC", " (*.slc)|*.SLC|", FormatSLC},
        {"frmMain_sFileTypeALL", " (*.*)|*.*", FormatALL},
    };
    ExpectFilters(OpenDialogFilters(), expected);
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14};
    for (int index = 1; index <= 14; ++index)
        EXPECT_EQ(int(OpenFilterFormat(index)), codes[index - 1]) << index;
    EXPECT_EQ(int(OpenFilterFormat(0)), FormatALL);
    EXPECT_EQ(int(OpenFilterFormat(15)), FormatALL);
}

TEST(LevelSetFormats, SaveDialogFiltersAndIndexes) {
    const std::vector<FileFilter> expected = {
        {"frmMain_sFileTypeTXT", " (*.txt;*.xsb)|*.TXT;*.XSB|", FormatTXT},
        {"frmMain_sFileTypeLP0", " (*.lp0)|*.LP0|", FormatLP0},
        {"frmMain_sFileTypeUSF", " (*.plv)|*.PLV|", FormatPLV},
        {"frmMain_sFileTypeSLC", " (*.slc)|*.SLC", FormatSLC},
    };
    ExpectFilters(SaveDialogFilters(), expected);
    const int codes[] = {5, 4, 11, 13};
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(int(SaveFilterFormat(index)), codes[index - 1]) << index;
    EXPECT_EQ(int(SaveFilterFormat(0)), FormatTXT);
    EXPECT_EQ(int(SaveFilterFormat(5)), FormatTXT);
    EXPECT_EQ(std::string(SaveDefaultExtension), "TXT");
}

// --- Opening ----------------------------------------------------------------------------

TEST_F(LevelSetFormatFiles, FailedOpenLeavesCurrentSetAndPlayUntouched) {
    const std::string first = WriteFile("first.txt",
                                        "Title: Current\n\nFirst\n######\n#@$ .#\n######\n");
    const std::string boardless = WriteFile("boardless.txt", "Title: Nothing here\n");
    const std::string twoRows = WriteFile("tworows.txt", "#####\n#####\n");
    const std::string unlisted = WriteFile("plain.tx", kTwoLevels);

    auto current = std::make_unique<LevelSet>();
    ASSERT_EQ(OpenLevelSetFile(current, first, FormatTXT), 0);
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->GetTitle(), "Current");
    LevelSet* const before = current.get();
    {
        PlayingLevel play(*current->GetLevel(0));
        ASSERT_NE(play.DoMove(MoveRight, false) & MoveDone, 0);
        ASSERT_EQ(play.GetMoveCount(), 1);

        struct Case {
            const char* what;
            std::string path;
            LevelSetFormat format;
            int result;
        };
        const std::vector<Case> cases = {
            {"missing file", PathOf("missing.txt"), FormatTXT, 1},
            {"no board", boardless, FormatTXT, 2},
            {"only an invalid board", twoRows, FormatALL, 2},
            {"not plain text by name", unlisted, FormatALL, 2},
            {"wrong format chosen", first, FormatMCI, 2},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(OpenLevelSetFile(current, c.path, c.format), c.result);
            ASSERT_EQ(current.get(), before);
            EXPECT_EQ(current->GetTitle(), "Current");
            ASSERT_EQ(current->GetCount(), 1);
            EXPECT_EQ(play.GetStoredLevel(), current->GetLevel(0));
            EXPECT_EQ(play.GetName(), "First");
            EXPECT_EQ(play.GetMoveCount(), 1);
            EXPECT_EQ(play.GetSquare(3, 1), Object);
        }
        EXPECT_NE(play.Undo(), 0);
        EXPECT_EQ(play.GetSquare(2, 1), Object);
    }

    ASSERT_EQ(OpenLevelSetFile(current, WriteFile("next.xsb", kTwoLevels), FormatALL), 0);
    EXPECT_EQ(current->GetTitle(), "Plain");
    EXPECT_EQ(current->GetCount(), 2);
}

TEST_F(LevelSetFormatFiles, OpeningSeveralFilesJoinsTheReadableOnesInByteOrder) {
    // Byte order puts "Zeta" before "alpha" and "beta"; the middle one is damaged.
    const std::string zeta = WriteFile(
        "Zeta.txt",
        "Title: Zeta\nAuthor: Ann\nAbout zeta\n\nZ1\n#####\n#@$.#\n#####\n\nZ2\n#####\n#@$.#\n#####\n");
    const std::string alpha = WriteFile("alpha.txt", "Title: Alpha\n\n#####\n#####\n");
    const std::string beta =
        WriteFile("beta.txt", "Title: Beta\nAuthor: Bob\n\nB1\n######\n#@ $.#\n######\n");

    auto current = std::make_unique<LevelSet>();
    current->SetTitle("Old");
    ASSERT_EQ(OpenLevelSetFiles(current, {beta, alpha, zeta}), 0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetTitle(), "Zeta + Beta");
    EXPECT_EQ(current->GetAuthor(), "Ann + Bob");
    EXPECT_EQ(current->GetCopyright(), "Unknown");
    EXPECT_EQ(current->GetDescription(), "About zeta");
    ASSERT_EQ(current->GetCount(), 3);
    const char* names[] = {"Z1", "Z2", "B1"};
    const int widths[] = {5, 5, 6};
    for (std::uint16_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const StoredLevel* level = current->GetLevel(n);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetName(), names[n]);
        EXPECT_EQ(level->GetWidth(), widths[n]);
    }

    // One file goes the same way and keeps its own strings.
    ASSERT_EQ(OpenLevelSetFiles(current, {beta}), 0);
    EXPECT_EQ(current->GetTitle(), "Beta");
    EXPECT_EQ(current->GetAuthor(), "Bob");
    ASSERT_EQ(current->GetCount(), 1);
    EXPECT_EQ(current->GetLevel(0)->GetName(), "B1");
}

TEST_F(LevelSetFormatFiles, OpeningSeveralFilesThatAllFailKeepsCurrent) {
    const std::string damaged = WriteFile("damaged.txt", "#####\n#####\n");
    const std::string unlisted = WriteFile("plain.tx", kTwoLevels);
    auto current = std::make_unique<LevelSet>();
    current->SetTitle("Kept");
    current->AddEmptyLevel();
    LevelSet* const before = current.get();

    EXPECT_EQ(OpenLevelSetFiles(current, {damaged, PathOf("missing.txt"), unlisted}), 2);
    EXPECT_EQ(current.get(), before);
    EXPECT_EQ(current->GetTitle(), "Kept");
    EXPECT_EQ(current->GetCount(), 1);

    EXPECT_EQ(OpenLevelSetFiles(current, {}), 2);
    EXPECT_EQ(current.get(), before);
}

// --- Saving -----------------------------------------------------------------------------

TEST_F(LevelSetFormatFiles, SavingAsTextWritesTheTextLayout) {
    LevelSet set;
    set.SetTitle("Saved");
    set.SetAuthor("Ann");
    set.SetCopyright("Free");
    auto level = std::make_unique<StoredLevel>();
    ASSERT_TRUE(level->ParseBoardLines(std::vector<std::string>{"#####", "#@$.#", "#####"}));
    level->SetName("Only");
    set.AddLevel(std::move(level));

    const std::string path = PathOf("saved.txt");
    ASSERT_TRUE(SaveLevelSet(set, path, FormatTXT));
    EXPECT_EQ(ReadFile(path), TextLevelSetBytes(set));
    LevelSet back;
    ASSERT_EQ(LoadLevelSet(back, path, FormatALL), 0);
    EXPECT_EQ(back.GetTitle(), "Saved");
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetLevel(0)->GetName(), "Only");

    EXPECT_FALSE(SaveLevelSet(set, PathOf("no-folder/saved.txt"), FormatTXT));
    EXPECT_FALSE(fs::exists(PathOf("no-folder/saved.txt")));

    // Codes that only have a reader write nothing.
    for (LevelSetFormat code : {FormatSLS, FormatVS1, FormatVS2, FormatRDF, FormatMCI, FormatXML,
                                FormatSXP, FormatBLU, FormatHTM, FormatICO, FormatALL}) {
        SCOPED_TRACE(int(code));
        const std::string other = PathOf(std::string("other").append(std::to_string(code)));
        EXPECT_FALSE(SaveLevelSet(set, other, code));
        EXPECT_FALSE(fs::exists(other));
    }
}

// A layout that declares zero levels reads "successfully" on its own; as a level set it
// has nothing to play, so loading answers 2, detection moves on, and the current set stays.
TEST_F(LevelSetFormatFiles, AFileWithoutLevelsIsNotASet) {
    LevelSet empty;
    const std::string pack = WriteFile("empty.lp0", LevelPackBytes(empty));
    const std::string noExtension = WriteFile("empty", LevelPackBytes(empty));
    LevelSet byCode;
    EXPECT_EQ(LoadLevelSet(byCode, pack, FormatLP0), 2);
    LevelSet detected;
    EXPECT_EQ(LoadLevelSet(detected, noExtension, FormatALL), 2);
    EXPECT_EQ(detected.GetCount(), 0);

    auto current = std::make_unique<LevelSet>();
    current->AddEmptyLevel();
    const LevelSet* before = current.get();
    EXPECT_EQ(OpenLevelSetFile(current, pack, FormatLP0), 2);
    EXPECT_EQ(OpenLevelSetFiles(current, {pack, noExtension}), 2);
    EXPECT_EQ(current.get(), before);
}

}  // namespace
}  // namespace bw
