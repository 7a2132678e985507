// Stored levels and level sets: numbering, reordering and merging.
#include "level/LevelSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

using Names = std::vector<std::string>;

std::unique_ptr<StoredLevel> MakeLevel(std::uint16_t number, const std::string& name,
                                       std::uint8_t width = 5, std::uint8_t height = 4) {
    auto level = std::make_unique<StoredLevel>(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            level->SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);
    level->SetNumber(number);
    level->SetName(name);
    return level;
}

void Fill(LevelSet& set, const Names& names) {
    for (const auto& name : names) ASSERT_NE(set.AddLevel(MakeLevel(set.GetCount(), name)), nullptr);
}

// The names in order of number; also checks that the numbers have no gaps.
Names NamesByNumber(const LevelSet& set) {
    Names names;
    for (std::uint16_t i = 0; i < set.GetCount(); ++i) {
        const StoredLevel* level = set.GetLevel(i);
        if (level == nullptr) {
            ADD_FAILURE() << "no level numbered " << i;
            names.push_back("<missing>");
            continue;
        }
        EXPECT_EQ(level->GetNumber(), i);
        names.push_back(level->GetName());
    }
    return names;
}

bool SameBoard(const Level& a, const Level& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int x = 0; x < a.GetWidth(); ++x)
        for (int y = 0; y < a.GetHeight(); ++y)
            if (a.GetSquare(std::uint8_t(x), std::uint8_t(y)) !=
                b.GetSquare(std::uint8_t(x), std::uint8_t(y)))
                return false;
    return true;
}

StoredLevel Described() {
    StoredLevel level(4, 3);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
    level.SetSquare(1, 2, Mover);
    level.SetSquare(3, 0, Store);
    level.SetNumber(7);
    level.SetName("Seven");
    level.SetAuthor("Ann");
    level.SetComment("line one\nline two");
    return level;
}

TEST(StoredLevel, DefaultAndSizedConstruction) {
    const StoredLevel empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetNumber(), 0);
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetAuthor(), "");
    EXPECT_EQ(empty.GetComment(), "");

    const StoredLevel sized(7, 5);
    EXPECT_EQ(sized.GetWidth(), 7);
    EXPECT_EQ(sized.GetHeight(), 5);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(sized.GetSquare(std::uint8_t(x), std::uint8_t(y)), None);
    EXPECT_EQ(sized.GetNumber(), 0);
    EXPECT_EQ(sized.GetName(), "");
}

TEST(StoredLevel, BoardOnlyCopyDropsTheIdentity) {
    const StoredLevel source = Described();
    const StoredLevel copy(static_cast<const Level&>(source));
    EXPECT_TRUE(SameBoard(copy, source));
    EXPECT_EQ(copy.GetNumber(), 0);
    EXPECT_EQ(copy.GetName(), "");
    EXPECT_EQ(copy.GetAuthor(), "");
    EXPECT_EQ(copy.GetComment(), "");
}

TEST(StoredLevel, FullCopyKeepsTheIdentityAndOwnsItsGrid) {
    const StoredLevel source = Described();
    StoredLevel copy(source);
    EXPECT_TRUE(SameBoard(copy, source));
    EXPECT_EQ(copy.GetNumber(), 7);
    EXPECT_EQ(copy.GetName(), "Seven");
    EXPECT_EQ(copy.GetAuthor(), "Ann");
    EXPECT_EQ(copy.GetComment(), "line one\nline two");

    copy.SetSquare(0, 0, Wall);
    EXPECT_EQ(source.GetSquare(0, 0), Ground);
}

TEST(LevelSet, StartsEmpty) {
    const LevelSet set;
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetLevel(0), nullptr);
    EXPECT_EQ(set.GetTitle(), "");
    EXPECT_EQ(set.GetAuthor(), "");
    EXPECT_EQ(set.GetCopyright(), "");
    EXPECT_EQ(set.GetDescription(), "");
    EXPECT_EQ(set.GetMaxWidth(), 0);
    EXPECT_EQ(set.GetMaxHeight(), 0);
}

TEST(LevelSet, AddEmptyLevelAppendsANumberedBlankBoard) {
    LevelSet set;
    StoredLevel* first = set.AddEmptyLevel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetLevel(0), first);
    EXPECT_EQ(first->GetNumber(), 0);
    EXPECT_EQ(first->GetWidth(), 19);
    EXPECT_EQ(first->GetHeight(), 16);
    for (int x = 0; x < 19; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(first->GetSquare(std::uint8_t(x), std::uint8_t(y)), None);
    EXPECT_EQ(first->GetName(), "");
    EXPECT_EQ(first->GetAuthor(), "");
    EXPECT_EQ(first->GetComment(), "");

    StoredLevel* second = set.AddEmptyLevel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNumber(), 1);
    EXPECT_EQ(set.GetLevel(1), second);
    EXPECT_EQ(set.GetLevel(2), nullptr);
}

TEST(LevelSet, DeleteLevelRenumbersTheLaterLevels) {
    struct Case {
        std::uint16_t number;
        Names expected;
    };
    const Case cases[] = {
        {0, {"second", "third"}},
        {1, {"first", "third"}},
        {2, {"first", "second"}},
        {7, {"first", "second", "third"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        LevelSet set;
        Fill(set, {"first", "second", "third"});
        set.DeleteLevel(c.number);
        EXPECT_EQ(set.GetCount(), c.expected.size());
        EXPECT_EQ(NamesByNumber(set), c.expected);
    }
}

TEST(LevelSet, SwapLevelsExchangesNumbers) {
    LevelSet set;
    Fill(set, {"first", "second", "third"});
    set.SwapLevels(0, 2);
    EXPECT_EQ(NamesByNumber(set), (Names{"third", "second", "first"}));
    set.SwapLevels(1, 1);
    EXPECT_EQ(NamesByNumber(set), (Names{"third", "second", "first"}));

    // After a swap the list is no longer in order of number; lookups must still go by number.
    set.DeleteLevel(0);
    EXPECT_EQ(NamesByNumber(set), (Names{"second", "first"}));
}

TEST(LevelSet, MoveLevelInBothDirections) {
    struct Case {
        std::uint16_t from, to;
        Names expected;
    };
    const Case cases[] = {
        {0, 2, {"second", "third", "first", "fourth"}},
        {2, 0, {"third", "first", "second", "fourth"}},
        {0, 3, {"second", "third", "fourth", "first"}},
        {3, 1, {"first", "fourth", "second", "third"}},
        {1, 2, {"first", "third", "second", "fourth"}},
        {1, 1, {"first", "second", "third", "fourth"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        LevelSet set;
        Fill(set, {"first", "second", "third", "fourth"});
        set.MoveLevel(c.from, c.to);
        EXPECT_EQ(NamesByNumber(set), c.expected);
    }
}

TEST(LevelSet, ReplaceLevelPutsTheNewLevelUnderTheSameNumber) {
    LevelSet set;
    Fill(set, {"first", "second", "third"});
    set.ReplaceLevel(1, MakeLevel(1, "new", 9, 2));
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(NamesByNumber(set), (Names{"first", "new", "third"}));
    EXPECT_EQ(set.GetLevel(1)->GetWidth(), 9);

    set.DeleteLevel(0);
    EXPECT_EQ(NamesByNumber(set), (Names{"new", "third"}));
    set.MoveLevel(1, 0);
    EXPECT_EQ(NamesByNumber(set), (Names{"third", "new"}));
}

TEST(LevelSet, MaxWidthAndHeightOverAllLevels) {
    LevelSet set;
    set.AddLevel(MakeLevel(0, "narrow", 7, 12));
    set.AddLevel(MakeLevel(1, "wide", 20, 3));
    set.AddLevel(MakeLevel(2, "small", 4, 4));
    EXPECT_EQ(set.GetMaxWidth(), 20);
    EXPECT_EQ(set.GetMaxHeight(), 12);
}

TEST(LevelSetAppend, CopiesTheOtherLevelsInOrderOfNumber) {
    LevelSet set;
    Fill(set, {"a0", "a1"});

    LevelSet other;
    other.AddLevel(MakeLevel(0, "b0", 6, 3));
    other.AddLevel(MakeLevel(1, "b1", 8, 5));
    other.AddLevel(MakeLevel(2, "b2", 3, 3));
    other.GetLevel(1)->SetAuthor("Bea");
    other.GetLevel(1)->SetComment("note");
    other.SwapLevels(0, 2);  // now b2 is number 0

    set.Append(other);
    EXPECT_EQ(set.GetCount(), 5);
    EXPECT_EQ(NamesByNumber(set), (Names{"a0", "a1", "b2", "b1", "b0"}));
    const StoredLevel* b1 = set.GetLevel(3);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->GetAuthor(), "Bea");
    EXPECT_EQ(b1->GetComment(), "note");
    EXPECT_TRUE(SameBoard(*b1, *other.GetLevel(1)));

    // The other set keeps its own levels.
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_NE(set.GetLevel(3), other.GetLevel(1));
    set.GetLevel(3)->SetName("changed");
    EXPECT_EQ(other.GetLevel(1)->GetName(), "b1");
}

TEST(LevelSetAppend, JoinsTheStrings) {
    struct Case {
        std::string mine, theirs;
        std::string title, author, description;
    };
    const Case cases[] = {
        {"", "", "", "", ""},
        {"A", "", "A", "A", "A"},
        {"", "B", "B", "B", "B"},
        {"A", "B", "A + B", "A + B", "A\n\n-----\n\nB"},
        {"A", "A", "A + A", "A", "A"},
        {"a", "A", "a + A", "a + A", "a\n\n-----\n\nA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.mine + "\" and \"" + c.theirs + "\"");
        LevelSet set;
        set.SetTitle(c.mine);
        set.SetAuthor(c.mine);
        set.SetCopyright(c.mine);
        set.SetDescription(c.mine);
        LevelSet other;
        other.SetTitle(c.theirs);
        other.SetAuthor(c.theirs);
        other.SetCopyright(c.theirs);
        other.SetDescription(c.theirs);

        set.Append(other);
        EXPECT_EQ(set.GetTitle(), c.title);
        EXPECT_EQ(set.GetAuthor(), c.author);
        EXPECT_EQ(set.GetCopyright(), c.author);
        EXPECT_EQ(set.GetDescription(), c.description);
    }
}

TEST(LevelSetAppend, EmptySetTakesTheOtherStringsUnchanged) {
    LevelSet set;
    LevelSet other;
    other.SetTitle("Boxes");
    other.SetAuthor("Ann");
    other.SetCopyright("(c) Ann");
    other.SetDescription("two\nlines");
    Fill(other, {"only"});

    set.Append(other);
    EXPECT_EQ(set.GetTitle(), "Boxes");
    EXPECT_EQ(set.GetAuthor(), "Ann");
    EXPECT_EQ(set.GetCopyright(), "(c) Ann");
    EXPECT_EQ(set.GetDescription(), "two\nlines");
    EXPECT_EQ(NamesByNumber(set), (Names{"only"}));
}

}  // namespace
}  // namespace bw
