// Prints the keyboard group the X server has locked (0 the first layout, 1 the second), so
// that a flow can tell which layout a program left the desktop in. Given a group, locks it
// first, as the user's layout switch does.
#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    if (argc > 1) {
        XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[1])));
        XSync(display, False);
    }
    XkbStateRec state{};
    const bool read = XkbGetState(display, XkbUseCoreKbd, &state) == Success;
    XCloseDisplay(display);
    if (!read) {
        std::fputs("no keyboard state\n", stderr);
        return 1;
    }
    std::printf("%d\n", int(state.locked_group));
    return 0;
}
