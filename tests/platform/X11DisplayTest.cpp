// The search and the keys against a real X server of the test's own (Xvfb), with windows
// the test makes itself through Xlib; skipped where Xvfb is not installed.
#include "platform/X11Keys.h"
#include "support/PrivateXServer.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bw {
namespace {

TEST(X11DisplayOpenTest, NoServerMeansNoDisplay) {
    for (const char* display : {"", ":65000"}) {
        SCOPED_TRACE(display);
        const test::ScopedEnv env("DISPLAY", display);
        EXPECT_EQ(X11Display::Open(), nullptr);
    }
}

class X11DisplayTest : public test::ScratchFolder {
protected:
    X11DisplayTest() : ScratchFolder("bw-x11-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        const std::optional<std::string> xvfb = test::PrivateXServer::Program();
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(server_.Start(*xvfb, PathOf("xvfb.log"))) << "Xvfb did not start";
        env_.emplace("DISPLAY", server_.Display());
        own_ = XOpenDisplay(nullptr);
        ASSERT_NE(own_, nullptr);
    }

    void TearDown() override {
        if (own_ != nullptr) XCloseDisplay(own_);
        env_.reset();
        server_.Stop();
    }

    // A top-level window of this test, shown unless told otherwise.
    Window MakeWindow(bool shown = true) {
        const Window window = XCreateSimpleWindow(own_, DefaultRootWindow(own_), 0, 0, 50, 50,
                                                  0, 0, 0);
        XSelectInput(own_, window, KeyPressMask | KeyReleaseMask);
        if (shown) XMapWindow(own_, window);
        XSync(own_, False);
        return window;
    }

    void SetProperty(Window window, const char* name, Atom type, const std::string& bytes) {
        XChangeProperty(own_, window, XInternAtom(own_, name, False), type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        XSync(own_, False);
    }

    Atom Utf8String() { return XInternAtom(own_, "UTF8_STRING", False); }

    test::PrivateXServer server_;
    std::optional<test::ScopedEnv> env_;
    Display* own_ = nullptr;
};

TEST_F(X11DisplayTest, TitlesAreFoundInEveryEncodingAndOnlyExactlyAndShown) {
    const Window utf8 = MakeWindow();
    // _NET_WM_NAME is the title; WM_NAME beside it is what old tools show.
    SetProperty(utf8, "_NET_WM_NAME", Utf8String(), "Boxwright - Caf\xC3\xA9 \xE2\x98\x95");
    SetProperty(utf8, "WM_NAME", XA_STRING, "Boxwright - old");
    const Window latin1 = MakeWindow();
    SetProperty(latin1, "WM_NAME", XA_STRING, "Boxwright - Caf\xE9");
    const Window utf8WmName = MakeWindow();
    SetProperty(utf8WmName, "WM_NAME", Utf8String(), "Boxwright - \xC3\x9C");
    const Window compound = MakeWindow();
    {
        char text[] = "Boxwright - \xC3\x84rger";
        char* list[] = {text};
        XTextProperty property{};
        ASSERT_EQ(Xutf8TextListToTextProperty(own_, list, 1, XCompoundTextStyle, &property),
                  Success);
        XSetWMName(own_, compound, &property);
        XFree(property.value);
        XSync(own_, False);
    }
    const Window twin1 = MakeWindow(), twin2 = MakeWindow();
    SetProperty(twin1, "_NET_WM_NAME", Utf8String(), "Twin");
    SetProperty(twin2, "_NET_WM_NAME", Utf8String(), "Twin");
    const Window hidden = MakeWindow(false);
    SetProperty(hidden, "_NET_WM_NAME", Utf8String(), "Hidden");

    const std::unique_ptr<X11Display> display = X11Display::Open();
    ASSERT_NE(display, nullptr);
    const struct {
        std::string title;
        std::vector<unsigned long> found;
    } cases[] = {
        {"Boxwright - Caf\xC3\xA9 \xE2\x98\x95", {utf8}},
        {"Boxwright - old", {}},
        {"Boxwright - Caf\xC3\xA9", {latin1}},
        {"Boxwright - Caf\xE9", {}},  // the bytes of the property are not the title
        {"Boxwright - \xC3\x9C", {utf8WmName}},
        {"Boxwright - \xC3\x84rger", {compound}},
        {"Twin", {twin1, twin2}},
        {"twin", {}},
        {"Hidden", {}},
        {"Boxwright", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<unsigned long> found = display->FindWindows(c.title);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
    }
}

int ForeignHandler(Display*, XErrorEvent*) { return 0; }

TEST_F(X11DisplayTest, KeysArriveAsPressAndReleaseOfTheArrowInOrder) {
    const Window target = MakeWindow();
    const std::unique_ptr<X11Display> display = X11Display::Open();
    ASSERT_NE(display, nullptr);
    const std::vector<int> keys = {38, 38, 40, 37, 39};
    for (int key : keys) ASSERT_TRUE(display->SendKey(target, key));
    // Keys that are no arrows send nothing.
    EXPECT_FALSE(display->SendKey(target, 0));
    EXPECT_FALSE(display->SendKey(target, 'U'));

    const std::vector<KeySym> symbols = {XK_Up, XK_Up, XK_Down, XK_Left, XK_Right};
    Time last = 0;
    for (std::size_t i = 0; i < symbols.size() * 2; ++i) {
        SCOPED_TRACE(i);
        XEvent event{};
        // Already there: SendKey returns once the server has taken them.
        ASSERT_TRUE(XCheckWindowEvent(own_, target, KeyPressMask | KeyReleaseMask, &event));
        EXPECT_EQ(event.type, i % 2 == 0 ? KeyPress : KeyRelease);
        EXPECT_TRUE(event.xkey.send_event);
        EXPECT_EQ(XLookupKeysym(&event.xkey, 0), symbols[i / 2]);
        EXPECT_EQ(event.xkey.state, 0u);
        // A release and the next press with one time would look like a key held down.
        EXPECT_GT(event.xkey.time, last);
        last = event.xkey.time;
    }
    XEvent more{};
    EXPECT_FALSE(XCheckWindowEvent(own_, target, KeyPressMask | KeyReleaseMask, &more));

    // A window gone on the way: no key, no end of the program, and the error handler that
    // was there before is there again.
    XSetErrorHandler(ForeignHandler);
    XDestroyWindow(own_, target);
    XSync(own_, False);
    EXPECT_FALSE(display->SendKey(target, 38));
    EXPECT_EQ(XSetErrorHandler(nullptr), &ForeignHandler);
    EXPECT_TRUE(display->FindWindows("anything").empty());
}

}  // namespace
}  // namespace bw
