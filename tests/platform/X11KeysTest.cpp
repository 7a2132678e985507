// The window search and the key table, on a window tree made up here: no X server needed.
#include "platform/X11Keys.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

TEST(X11KeysTest, ArrowVirtualKeysGiveArrowKeysymsAndNothingElseGivesAny) {
    const struct {
        int virtualKey;
        unsigned long keysym;
    } cases[] = {
        {37, XK_Left}, {38, XK_Up}, {39, XK_Right}, {40, XK_Down},
        // Neighbours of the arrows and the letters' own codes press nothing.
        {0, 0}, {36, 0}, {41, 0}, {'U', 0}, {'u', 0}, {-38, 0}, {38 + 256, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(KeysymForVirtualKey(c.virtualKey), c.keysym);
    }
}

TEST(X11KeysTest, TitlesBecomeUtf8) {
    EXPECT_EQ(X11TitleToUtf8("Boxwright - Caf\xE9", X11TitleEncoding::Latin1),
              "Boxwright - Caf\xC3\xA9");
    EXPECT_EQ(X11TitleToUtf8("\xFF\x80 a", X11TitleEncoding::Latin1), "\xC3\xBF\xC2\x80 a");
    // UTF-8 stays as it is, even where it would not be valid.
    EXPECT_EQ(X11TitleToUtf8("Caf\xC3\xA9", X11TitleEncoding::Utf8), "Caf\xC3\xA9");
    EXPECT_EQ(X11TitleToUtf8("", X11TitleEncoding::Latin1), "");
}

// A window tree as the server would report it.
struct FakeWindow {
    std::vector<unsigned long> children;
    std::optional<bool> wmState;  // withdrawn or not; none without WM_STATE
    bool shown = true;
    std::optional<std::string> title;
};

class FakeTree : public X11WindowSource {
public:
    std::map<unsigned long, FakeWindow> windows;
    std::vector<unsigned long> titlesRead;

    std::vector<unsigned long> Children(unsigned long window) override {
        return windows[window].children;
    }
    bool HasWmState(unsigned long window, bool& withdrawn) override {
        const FakeWindow& w = windows[window];
        if (!w.wmState) return false;
        withdrawn = *w.wmState;
        return true;
    }
    bool IsShown(unsigned long window) override { return windows[window].shown; }
    bool Title(unsigned long window, std::string& utf8) override {
        titlesRead.push_back(window);
        const FakeWindow& w = windows[window];
        if (!w.title) return false;
        utf8 = *w.title;
        return true;
    }
};

constexpr unsigned long Root = 1;

TEST(X11KeysTest, WithoutWindowManagerTheShownChildrenOfTheRootAreSearched) {
    FakeTree tree;
    tree.windows[Root].children = {10, 11, 12, 13, 14};
    tree.windows[10].title = "Boxwright - Sender";
    tree.windows[11].title = "Boxwright - Receiver";
    tree.windows[12] = {{}, std::nullopt, false, "Boxwright - Receiver"};  // hidden
    tree.windows[13].title = std::nullopt;
    // A child inside a program's window is no top-level window, whatever it is called.
    tree.windows[14] = {{15}, std::nullopt, true, "Boxwright - Other"};
    tree.windows[15].title = "Boxwright - Receiver";

    const struct {
        std::string title;
        std::vector<unsigned long> found;
    } cases[] = {
        {"Boxwright - Receiver", {11}},
        {"Boxwright - Sender", {10}},
        {"Boxwright - Other", {14}},
        // Exactly the title: no prefix, no other case, no extra blank.
        {"Boxwright", {}},
        {"boxwright - receiver", {}},
        {"Boxwright - Receiver ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(FindTopLevelWindows(tree, Root, c.title), c.found);
    }
}

TEST(X11KeysTest, UnderAWindowManagerTheMarkedWindowsInsideFramesAreSearched) {
    FakeTree tree;
    tree.windows[Root].children = {20, 30, 40, 50};
    // A frame that carries the title itself, around the program's window.
    tree.windows[20] = {{21}, std::nullopt, true, "Boxwright - Receiver"};
    tree.windows[21] = {{22}, false, true, "Boxwright - Receiver"};
    tree.windows[22].title = "Boxwright - Receiver";  // a child of the program's window
    // Frames nested twice; the window inside is iconified (unmapped, not withdrawn).
    tree.windows[30] = {{31}, std::nullopt, true, std::nullopt};
    tree.windows[31] = {{32}, std::nullopt, true, std::nullopt};
    tree.windows[32] = {{}, false, false, "Boxwright - Iconic"};
    // A withdrawn window keeps its WM_STATE but is gone from the screen.
    tree.windows[40] = {{41}, std::nullopt, true, std::nullopt};
    tree.windows[41] = {{}, true, false, "Boxwright - Receiver"};
    // Two programs with one title.
    tree.windows[50] = {{51, 52}, std::nullopt, true, std::nullopt};
    tree.windows[51] = {{}, false, true, "Twice"};
    tree.windows[52] = {{}, false, true, "Twice"};

    EXPECT_EQ(FindTopLevelWindows(tree, Root, "Boxwright - Receiver"),
              (std::vector<unsigned long>{21}));
    EXPECT_EQ(FindTopLevelWindows(tree, Root, "Boxwright - Iconic"),
              (std::vector<unsigned long>{32}));
    EXPECT_EQ(FindTopLevelWindows(tree, Root, "Twice"), (std::vector<unsigned long>{51, 52}));
    // Below a marked window nothing is looked at.
    tree.titlesRead.clear();
    FindTopLevelWindows(tree, Root, "x");
    for (unsigned long read : tree.titlesRead) EXPECT_NE(read, 22u);
}

TEST(X11KeysTest, AFrameTreeWithoutEndIsNotWalkedForever) {
    FakeTree tree;
    // Every window has one child: the search must stop at some depth and give nothing.
    tree.windows[Root].children = {100};
    for (unsigned long w = 100; w < 200; ++w) tree.windows[w].children = {w + 1};
    tree.windows[150] = {{}, false, true, "Deep"};
    EXPECT_TRUE(FindTopLevelWindows(tree, Root, "Deep").empty());
    EXPECT_LT(tree.windows.size(), 120u);
}

}  // namespace
}  // namespace bw
