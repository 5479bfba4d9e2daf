#include <optional>

#include "util/keyboard_platform.h"
#include "util/xkb_symbols.h"

// After Qt's headers: Xlib defines macros (CursorShape, None, ...) that Qt also uses.
// clang-format off
#include <X11/XKBlib.h>
#include <xkbcommon/xkbcommon.h>
// clang-format on

namespace zv {
namespace {

// Layouts as the groups of the X keyboard; the Hebrew one is found by the layout name in
// the symbols name, since group display names vary.
class X11KeyboardPlatform : public KeyboardPlatform {
  public:
    X11KeyboardPlatform(Display* display, int xkbEvent) : display_(display), xkbEvent_(xkbEvent) {
        // The server's word on each change of the locked group carries its time.
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbGroupLockMask,
                              XkbGroupLockMask);
    }
    ~X11KeyboardPlatform() override { XCloseDisplay(display_); }
    X11KeyboardPlatform(const X11KeyboardPlatform&) = delete;
    X11KeyboardPlatform& operator=(const X11KeyboardPlatform&) = delete;

    QString ActiveLayoutName() override {
        XkbStateRec state{};
        if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) {
            return {};
        }
        return IdOfXkbLayout(XkbLayoutOfGroup(Symbols(), state.group));
    }

    void LoadLayout(const QString& layoutId) override {
        const int group = XkbGroupOfLayout(Symbols(), XkbLayoutOfId(layoutId));
        if (group < 0) {
            return;
        }
        // Changes before this one are no switch of ours.
        XSync(display_, True);
        XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(group));
        XSync(display_, False);
        XEvent event;
        while (XCheckTypedEvent(display_, xkbEvent_, &event)) {
            const auto& state = reinterpret_cast<const XkbEvent&>(event).state;
            if (state.xkb_type == XkbStateNotify && state.locked_group == group) {
                switched_ = Switch{static_cast<std::uint32_t>(state.time), group, layoutId};
            }
        }
    }

    // Keys pressed before the group was locked reach the program with the earlier group, as
    // the server read them: the lock does not wait for the keys already queued.
    QString TextOnLayout(const PressedKey& key, const QString& layoutId) override {
        if (!switched_ || switched_->layoutId != layoutId || key.code > 255 ||
            XkbGroupForCoreState(key.modifiers) == static_cast<unsigned>(switched_->group)) {
            return {};
        }
        // Server times wrap round after 49 days.
        if (static_cast<std::int32_t>(static_cast<std::uint32_t>(key.time) - switched_->time) > 0) {
            return {};
        }
        const unsigned state = (key.modifiers & ~XkbBuildCoreState(0, 3u)) |
                               XkbBuildCoreState(0, static_cast<unsigned>(switched_->group));
        unsigned consumed = 0;
        KeySym sym = NoSymbol;
        if (!XkbLookupKeySym(display_, static_cast<KeyCode>(key.code), state, &consumed, &sym) ||
            sym == NoSymbol) {
            return {};
        }
        char text[8] = {};
        return xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(sym), text, sizeof text) > 0
                   ? QString::fromUtf8(text)
                   : QString();
    }

  private:
    QString Symbols() {
        QString symbols;
        XkbDescPtr desc = XkbAllocKeyboard();
        if (!desc) {
            return symbols;
        }
        if (XkbGetNames(display_, XkbSymbolsNameMask, desc) == Success && desc->names &&
            desc->names->symbols != None) {
            char* name = XGetAtomName(display_, desc->names->symbols);
            if (name) {
                symbols = QString::fromLatin1(name);
                XFree(name);
            }
        }
        XkbFreeKeyboard(desc, 0, True);
        return symbols;
    }

    // The last group this program locked, the server's time of the lock, and its layout.
    struct Switch {
        std::uint32_t time;
        int group;
        QString layoutId;
    };

    Display* display_;
    int xkbEvent_;
    std::optional<Switch> switched_;
};

}  // namespace

std::unique_ptr<KeyboardPlatform> SystemKeyboardPlatform() {
    int event = 0, error = 0, reason = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* display = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &reason);
    if (!display) {
        return nullptr;
    }
    return std::make_unique<X11KeyboardPlatform>(display, event);
}

}  // namespace zv
