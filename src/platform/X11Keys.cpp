#include "platform/X11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>

namespace bw {

unsigned long KeysymForVirtualKey(int virtualKey) {
    switch (virtualKey) {
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    default: return 0;
    }
}

std::string X11TitleToUtf8(std::string_view bytes, X11TitleEncoding encoding) {
    if (encoding == X11TitleEncoding::Utf8) return std::string(bytes);
    std::string utf8;
    utf8.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

namespace {

// Frames of window managers nest a few levels at most; the bound keeps a strange tree
// from costing much.
constexpr int MaxFrameDepth = 4;

// The windows marked WM_STATE at or below the window (not below a marked one).
void CollectClients(X11WindowSource& source, unsigned long window, int depth,
                    std::vector<unsigned long>& clients, std::vector<bool>& withdrawn) {
    bool isWithdrawn = false;
    if (source.HasWmState(window, isWithdrawn)) {
        clients.push_back(window);
        withdrawn.push_back(isWithdrawn);
        return;
    }
    if (depth >= MaxFrameDepth) return;
    for (unsigned long child : source.Children(window))
        CollectClients(source, child, depth + 1, clients, withdrawn);
}

bool TitleIs(X11WindowSource& source, unsigned long window, std::string_view titleUtf8) {
    std::string title;
    return source.Title(window, title) && title == titleUtf8;
}

}  // namespace

std::vector<unsigned long> FindTopLevelWindows(X11WindowSource& source, unsigned long root,
                                               std::string_view titleUtf8) {
    std::vector<unsigned long> found;
    for (unsigned long child : source.Children(root)) {
        std::vector<unsigned long> clients;
        std::vector<bool> withdrawn;
        CollectClients(source, child, 0, clients, withdrawn);
        if (clients.empty()) {
            // No window manager looks after it: the child is the program's own window,
            // and a hidden one is no window the user can name.
            if (source.IsShown(child) && TitleIs(source, child, titleUtf8))
                found.push_back(child);
            continue;
        }
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (!withdrawn[i] && TitleIs(source, clients[i], titleUtf8))
                found.push_back(clients[i]);
    }
    return found;
}

// ---- The connection -------------------------------------------------------------------

namespace {

// Xlib's own handler ends the program on any error; a window that goes away while we look
// at it is no reason for that. Everything here runs on one thread.
bool errorSeen = false;

int RememberError(Display*, XErrorEvent*) {
    errorSeen = true;
    return 0;
}

// Our handler while the object lives; the one before (Qt's, say) comes back after.
class ErrorTrap {
public:
    ErrorTrap() : previous_(XSetErrorHandler(RememberError)) { errorSeen = false; }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    XErrorHandler previous_;
};

class ServerWindows : public X11WindowSource {
public:
    explicit ServerWindows(Display* display)
        : display_(display),
          wmState_(XInternAtom(display, "WM_STATE", False)),
          netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
          utf8String_(XInternAtom(display, "UTF8_STRING", False)),
          compoundText_(XInternAtom(display, "COMPOUND_TEXT", False)) {}

    std::vector<unsigned long> Children(unsigned long window) override {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<unsigned long> result;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
            result.assign(children, children + count);
            if (children != nullptr) XFree(children);
        }
        return result;
    }

    bool HasWmState(unsigned long window, bool& withdrawn) override {
        std::string bytes;
        Atom type = 0;
        int format = 0;
        if (!Property(window, wmState_, wmState_, bytes, type, format)) return false;
        // The first of its 32-bit items is the state; Xlib hands them over as longs.
        long state = 0;
        if (format == 32 && bytes.size() >= sizeof(long)) std::memcpy(&state, bytes.data(), sizeof state);
        withdrawn = state == WithdrawnState;
        return true;
    }

    bool IsShown(unsigned long window) override {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    bool Title(unsigned long window, std::string& utf8) override {
        std::string bytes;
        Atom type = 0;
        int format = 0;
        if (Property(window, netWmName_, utf8String_, bytes, type, format) && format == 8) {
            utf8 = bytes;
            return true;
        }
        if (!Property(window, XA_WM_NAME, AnyPropertyType, bytes, type, format) || format != 8)
            return false;
        if (type == XA_STRING) {
            utf8 = X11TitleToUtf8(bytes, X11TitleEncoding::Latin1);
            return true;
        }
        if (type == utf8String_) {
            utf8 = bytes;
            return true;
        }
        if (type == compoundText_) return CompoundToUtf8(bytes, utf8);
        return false;
    }

private:
    // The whole property when it exists with that type (any type for AnyPropertyType).
    bool Property(unsigned long window, Atom name, Atom wanted, std::string& bytes, Atom& type,
                  int& format) {
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // 1 << 16 longs: more than any title or state holds.
        if (XGetWindowProperty(display_, window, name, 0, 1L << 16, False, wanted, &type,
                               &format, &items, &after, &data) != Success)
            return false;
        const bool present = type != None && (wanted == AnyPropertyType || type == wanted);
        if (present && data != nullptr) {
            const std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
            bytes.assign(reinterpret_cast<const char*>(data), items * unit);
        }
        if (data != nullptr) XFree(data);
        return present;
    }

    bool CompoundToUtf8(const std::string& bytes, std::string& utf8) {
        XTextProperty text{};
        text.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
        text.encoding = compoundText_;
        text.format = 8;
        text.nitems = bytes.size();
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) < Success ||
            list == nullptr)
            return false;
        utf8.clear();
        for (int i = 0; i < count; ++i) utf8 += list[i];
        XFreeStringList(list);
        return true;
    }

    Display* display_;
    Atom wmState_;
    Atom netWmName_;
    Atom utf8String_;
    Atom compoundText_;
};

}  // namespace

struct X11Display::Impl {
    Display* display = nullptr;
    // Event times must grow: a receiver takes a release and a press of the same key with
    // one time stamp for the key being held down.
    unsigned long lastTime = 0;
};

std::unique_ptr<X11Display> X11Display::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Display::~X11Display() { XCloseDisplay(impl_->display); }

std::vector<unsigned long> X11Display::FindWindows(std::string_view titleUtf8) {
    ErrorTrap trap;
    ServerWindows source(impl_->display);
    std::vector<unsigned long> found;
    for (int screen = 0; screen < ScreenCount(impl_->display); ++screen) {
        std::vector<unsigned long> more =
            FindTopLevelWindows(source, RootWindow(impl_->display, screen), titleUtf8);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

bool X11Display::SendKey(unsigned long window, int virtualKey) {
    Display* display = impl_->display;
    const KeySym symbol = KeysymForVirtualKey(virtualKey);
    const KeyCode code = symbol == 0 ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) return false;

    ErrorTrap trap;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;

    const auto now = static_cast<unsigned long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count() & 0xFFFFFFFFul);
    for (int type : {KeyPress, KeyRelease}) {
        impl_->lastTime = now > impl_->lastTime ? now : impl_->lastTime + 1;
        XEvent event{};
        XKeyEvent& key = event.xkey;
        key.type = type;
        key.display = display;
        key.window = window;
        key.root = attributes.root;
        key.subwindow = None;
        key.time = impl_->lastTime;
        key.x = key.y = 1;
        key.x_root = key.y_root = 1;
        key.state = 0;
        key.keycode = code;
        key.same_screen = True;
        const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
        if (XSendEvent(display, window, False, mask, &event) == 0) return false;
    }
    // Delivered when the server has them; an error on the way means the window went.
    XSync(display, False);
    return !errorSeen;
}

}  // namespace bw
