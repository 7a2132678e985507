// Detection tries up to nine readers on a file; the file is opened once and its bytes are
// shared by them, and what it reads is what the reader of the format reads alone.
#include "level/FileWatch.h"
#include "level/LevelSetFormats.h"
#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace bw {
namespace {

class DetectionReadsOnce : public test::ScratchFolder {
protected:
    DetectionReadsOnce() : ScratchFolder("bw-detect-") {}
};

std::unique_ptr<LevelSet> Rooms(int n) {
    auto set = std::make_unique<LevelSet>();
    set->SetTitle("Rooms");
    for (int i = 0; i < n; ++i) {
        auto level = std::make_unique<StoredLevel>();
        const bool valid = level->ParseBoardLines(std::vector<std::string>{"######", "#@ $.#", "######"});
        EXPECT_TRUE(valid);
        level->SetNumber(std::uint16_t(i));
        level->SetName("Room " + std::to_string(i + 1));
        level->SetAuthor("Ann");
        set->AddLevel(std::move(level));
    }
    return set;
}

TEST_F(DetectionReadsOnce, EachFileIsOpenedOnceAndReadsAsItsOwnReaderReadsIt) {
    const auto rooms = Rooms(3);
    // Larger than what the .plv byte layout looks at, so the text reader goes on past the
    // bytes read for it.
    const auto many = Rooms(8000);
    const std::string plvText = PlvLevelSetBytes(*many);
    ASSERT_GT(plvText.size(), PlvByteLayoutUsefulBytes());
    std::string sxl = "DozuRavA" + std::string(SxlBoardOffset - 8, '\0');
    for (int i = 0; i < SxlBoardWidth * SxlBoardHeight; ++i) sxl += char(i % 8);

    struct Case {
        const char* name;
        std::string bytes;
        LoadResult result;
        std::optional<LevelSetFormat> format;  // the reader that must agree
    };
    const Case cases[] = {
        {"words", "nothing any reader takes\n", LoadNotValid, std::nullopt},
        {"pack", LevelPackBytes(*rooms), LoadOk, FormatLP0},
        {"collection", SlcLevelSetBytes(*rooms), LoadOk, FormatXML},
        {"board", sxl, LoadOk, FormatSXP},
        {"rooms.plv", plvText, LoadOk, FormatPLV},
        {"rooms.txt", TextLevelSetBytes(*rooms), LoadOk, FormatTXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.bytes);
        test::FileWatch watch(path);
        ASSERT_TRUE(watch.Ok());
        LevelSet detected;
        EXPECT_EQ(LoadLevelSet(detected, path, FormatALL), c.result);
        EXPECT_EQ(watch.Opens(), 1);
        if (!c.format) continue;
        LevelSet alone;
        ASSERT_EQ(LoadLevelSet(alone, path, *c.format), LoadOk);
        EXPECT_EQ(detected.GetTitle(), alone.GetTitle());
        EXPECT_EQ(detected.GetDescription(), alone.GetDescription());
        ASSERT_EQ(detected.GetCount(), alone.GetCount());
        for (std::uint16_t n = 0; n < alone.GetCount(); ++n) {
            EXPECT_EQ(detected.GetLevel(n)->GetName(), alone.GetLevel(n)->GetName()) << n;
            EXPECT_EQ(detected.GetLevel(n)->Squares(), alone.GetLevel(n)->Squares()) << n;
        }
    }
}

// A file that cannot be read fails the chain as every reader of it would.
TEST_F(DetectionReadsOnce, AnUnreadableFileFailsTheChainWithNotValid) {
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("folder")));
    LevelSet set;
    EXPECT_EQ(LoadLevelSet(set, PathOf("folder"), FormatALL), LoadNotValid);
    EXPECT_EQ(LoadLevelSet(set, PathOf("missing"), FormatALL), LoadNotValid);
    EXPECT_EQ(LoadLevelSet(set, PathOf("missing.plv"), FormatALL), LoadIOError);
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("folder.plv")));
    EXPECT_EQ(LoadLevelSet(set, PathOf("folder.plv"), FormatALL), LoadIOError);
}

}  // namespace
}  // namespace bw
