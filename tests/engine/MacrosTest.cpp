// Macros: default names, what recording keeps, and when it keeps nothing.
#include "engine/Macros.h"

#include "support/PlayedBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

using test::Game;

// A corridor with room to walk both ways and one object to push.
const test::Rows Corridor = {"#########", "#  @ $ .#", "#########"};

TEST(Macros, DefaultNameIsTheFirstFreeNumber) {
    Game game(Corridor);
    MacroTable macros;
    EXPECT_EQ(macros.DefaultName(), "Macro1");
    for (const char* name : {"Macro1", "Macro3"}) {
        macros.StartRecording(name, game.play);
        ASSERT_TRUE(macros.StopRecording(&game.play));
    }
    EXPECT_EQ(macros.DefaultName(), "Macro2");
    EXPECT_EQ(macros.Names(), (std::vector<std::string>{"Macro1", "Macro3"}));
}

struct RecordingCase {
    const char* what;
    const char* before;   // move string played before recording starts
    const char* during;   // played while recording ("-" undoes one step)
    bool stored;
    const char* steps;
};

class MacroRecording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(MacroRecording, KeepsTheStepsMadeSinceTheStart) {
    const RecordingCase& c = GetParam();
    Game game(Corridor);
    game.play.PlayMoveString(c.before);
    MacroTable macros;
    macros.StartRecording("m", game.play);
    EXPECT_TRUE(macros.IsRecording());
    for (const char* at = c.during; *at; ++at) {
        if (*at == '-') game.play.Undo();
        else game.play.PlayMoveString(std::string(1, *at));
    }
    EXPECT_EQ(macros.StopRecording(&game.play), c.stored);
    EXPECT_FALSE(macros.IsRecording());
    const std::string* steps = macros.Steps("m");
    ASSERT_EQ(steps != nullptr, c.stored);
    if (steps) {
        EXPECT_EQ(*steps, c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroRecording,
    ::testing::Values(
        RecordingCase{"three steps", "", "rrr", true, "rRR"},
        RecordingCase{"three steps, one undone", "", "rrr-", true, "rR"},
        RecordingCase{"after steps made before", "l", "rr", true, "rr"},
        RecordingCase{"undone past the start", "l", "-r", false, ""},
        RecordingCase{"nothing made", "r", "", true, ""}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Macros, RecordingAgainUnderANameReplacesIt) {
    Game game(Corridor);
    MacroTable macros;
    macros.StartRecording("m", game.play);
    game.play.PlayMoveString("l");
    macros.StopRecording(&game.play);
    macros.StartRecording("m", game.play);
    game.play.PlayMoveString("rr");
    macros.StopRecording(&game.play);
    ASSERT_NE(macros.Steps("m"), nullptr);
    EXPECT_EQ(*macros.Steps("m"), "rr");
    EXPECT_EQ(macros.Names().size(), 1u);
}

TEST(Macros, StoppingWithoutALevelKeepsNothing) {
    Game game(Corridor);
    MacroTable macros;
    macros.StartRecording("m", game.play);
    EXPECT_FALSE(macros.StopRecording(nullptr));
    EXPECT_EQ(macros.Steps("m"), nullptr);
}

}  // namespace
}  // namespace bw
