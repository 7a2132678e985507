// Arrow keys typed into another program's top-level window on an X11 display.
//
// Use (on the user-interface thread):
//   if (auto display = X11Display::Open()) {
//       std::vector<unsigned long> found = display->FindWindows(titleUtf8);
//       if (found.size() == 1)
//           for (int key : KeystrokesForMoves(moves)) {
//               if (key != 0 && !display->SendKey(found[0], key)) break;  // window gone
//               ... wait the delay ...
//           }
//   }
// Open gives nothing when no X server can be reached (a Wayland-only or text session):
// the library is linked, but never needs a server to be there.
//
// The keys are sent to the window itself as key events (XSendEvent), not typed into
// whatever has the focus, so nothing can land in another program when the focus moves.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// ---- The parts that need no server ----------------------------------------------------

// The X key symbol of an arrow key's virtual key (KeyUp ... of PositionData.h, the same
// numbers); 0 for any other number.
unsigned long KeysymForVirtualKey(int virtualKey);

// How a title property is encoded.
enum class X11TitleEncoding { Utf8, Latin1 };
// A title property's bytes as UTF-8 (Latin-1 is the encoding of a plain STRING property).
std::string X11TitleToUtf8(std::string_view bytes, X11TitleEncoding encoding);

// What the search needs of the window tree. Windows are X ids; 0 is none.
class X11WindowSource {
public:
    virtual ~X11WindowSource() = default;
    // Children in stacking order, bottom first.
    virtual std::vector<unsigned long> Children(unsigned long window) = 0;
    // The window carries WM_STATE, which a window manager puts on the top-level windows
    // of programs (inside its frames); withdrawn is state 0.
    virtual bool HasWmState(unsigned long window, bool& withdrawn) = 0;
    virtual bool IsShown(unsigned long window) = 0;
    // The title as UTF-8 (_NET_WM_NAME, else WM_NAME); false when the window has none.
    virtual bool Title(unsigned long window, std::string& utf8) = 0;
};

// The programs' top-level windows whose title equals titleUtf8 byte for byte. With a
// window manager these are the windows marked WM_STATE (not withdrawn) in the frames
// below the root; without one, the shown children of the root themselves.
std::vector<unsigned long> FindTopLevelWindows(X11WindowSource& source, unsigned long root,
                                               std::string_view titleUtf8);

// ---- The connection -------------------------------------------------------------------

class X11Display {
public:
    // The display of $DISPLAY; nothing when it cannot be opened.
    static std::unique_ptr<X11Display> Open();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // The top-level windows of every screen whose title equals titleUtf8 exactly.
    std::vector<unsigned long> FindWindows(std::string_view titleUtf8);

    // A key press and its release of the arrow key, sent to the window and waited for
    // until the server has taken both. False when the window is gone or the key has no
    // key code in the server's map (nothing is sent then).
    bool SendKey(unsigned long window, int virtualKey);

private:
    struct Impl;
    explicit X11Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
