// xpixel: watches an X window closely enough to time what it shows, for
// bench/window_cpu.sh. Each poll reads a single pixel, so it costs a fraction
// of a millisecond; a screenshot costs a hundred times more. Times are
// printed as nanoseconds of the system clock (as `date +%s%N` gives them), so
// the calling script can subtract its own starting time.
//
//   xpixel window NAME TIMEOUT_MS
//       waits until a viewable top-level window titled NAME exists; prints
//       "ID TIME".
//   xpixel pixel WINDOW X Y RRGGBB TIMEOUT_MS
//       waits until window pixel (X, Y) shows RRGGBB; prints "ready" once it
//       has read the pixel a first time (so that a script can start what is
//       to be timed only then), and TIME when the colour is seen.
//   xpixel changes WINDOW X Y MS
//       polls window pixel (X, Y) for MS milliseconds; prints how many times
//       it changed and how many polls were made.
//
// Exit status 1 on a timeout. Built by window_cpu.sh; the .cc name keeps it
// out of the benchmark programs, whose sources are the *.cpp files.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool before(long long deadlineNs) { return nowNs() < deadlineNs; }

void pause() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

// X errors (a window that went away between two requests) are not fatal here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Window findViewable(Display* d, Window parent, const char* name) {
    Window root, up, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, kids[i], &title) && title && std::strcmp(title, name) == 0 &&
            XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
            found = kids[i];
        if (title) XFree(title);
    }
    if (kids) XFree(kids);
    return found;
}

long pixelAt(Display* d, Window w, int x, int y) {
    XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return -1;
    const long p = long(XGetPixel(img, 0, 0) & 0xFFFFFF);
    XDestroyImage(img);
    return p;
}

int usage() {
    std::fprintf(stderr,
                 "usage: xpixel window NAME TIMEOUT_MS\n"
                 "       xpixel pixel WINDOW X Y RRGGBB TIMEOUT_MS\n"
                 "       xpixel changes WINDOW X Y MS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string what = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xpixel: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    if (what == "window" && argc == 4) {
        const long long deadline = nowNs() + std::atoll(argv[3]) * 1000000LL;
        for (; before(deadline); pause())
            if (Window w = findViewable(d, DefaultRootWindow(d), argv[2])) {
                std::printf("%lu %lld\n", w, nowNs());
                return 0;
            }
        return 1;
    }
    if (what == "pixel" && argc == 7) {
        const Window w = std::strtoul(argv[2], nullptr, 0);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const long want = std::strtol(argv[5], nullptr, 16);
        const long long deadline = nowNs() + std::atoll(argv[6]) * 1000000LL;
        pixelAt(d, w, x, y);
        std::printf("ready\n");
        std::fflush(stdout);
        for (; before(deadline); pause())
            if (pixelAt(d, w, x, y) == want) {
                std::printf("%lld\n", nowNs());
                return 0;
            }
        return 1;
    }
    if (what == "changes" && argc == 6) {
        const Window w = std::strtoul(argv[2], nullptr, 0);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const long long deadline = nowNs() + std::atoll(argv[5]) * 1000000LL;
        long last = pixelAt(d, w, x, y), changes = 0, polls = 0;
        for (; before(deadline); pause(), ++polls) {
            const long p = pixelAt(d, w, x, y);
            if (p != last) ++changes;
            last = p;
        }
        std::printf("%ld %ld\n", changes, polls);
        return 0;
    }
    return usage();
}
