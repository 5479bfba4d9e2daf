// Presses keys as a keyboard does: each argument names a key by its symbol on the first
// layout ("f", "comma", "space", "Return"), pressed and released by its key code, 60 ms
// apart. The server reads each key in the group locked at that moment; xdotool instead locks
// the group of the symbol it is given around every key, so it cannot show what a user meets
// when a program switches layouts while keys are on their way.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[i]));
        if (code == 0) {
            std::fprintf(stderr, "no key %s\n", argv[i]);
            XCloseDisplay(display);
            return 1;
        }
        if (i > 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
