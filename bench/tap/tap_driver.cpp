// Taps the game window through XTest and pairs each press with what the preloaded probe saw
// (read, play, end of the first callback that mixed it) to report tap-to-sound figures.
//
//   fb_tap_driver --log FILE --taps N --at X Y [--gap MS] [--window TITLE]
//
// X Y are design points (y up). Prints "name value" lines in milliseconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Finds the window, sends button presses to one point in it and notes the time of each, then reads
// the log and matches its events to the presses by time. This works because nowNanos reads
// CLOCK_MONOTONIC, the clock of the log's own times, so the two subtract directly. The log is
// opened only after the last tap and a short pause that lets late lines arrive. A press that lacks
// a read, a play or a mixed event counts as missed and adds nothing to the percentiles.
std::uint64_t nowNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

void sleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

bool nameMatches(Display* dpy, Window w, const std::string& want) {
    char* name = nullptr;
    // Xlib allocates the name, so it is released with XFree; a window without a name is no match.
    if (XFetchName(dpy, w, &name) == 0 || name == nullptr) return false;
    const bool ok = std::string(name).find(want) != std::string::npos;
    XFree(name);
    return ok;
}

// The named window, or without a name the largest one on the screen (the game's, under a
// bare Xvfb).
Window findWindow(Display* dpy, Window parent, const std::string& want) {
    Window root = 0, up = 0;
    Window* kids = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, parent, &root, &up, &kids, &count) == 0) return 0;
    Window found = 0;
    long foundArea = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attrs{};
        // Windows not yet visible are skipped, so the retry loop in main keeps waiting until the
        // window is on the screen.
        if (XGetWindowAttributes(dpy, kids[i], &attrs) == 0 || attrs.map_state != IsViewable) {
            continue;
        }
        const long area = static_cast<long>(attrs.width) * attrs.height;
        // With a name the first match ends the search. Without one the area must exceed the best
        // so far, so of two equal windows the earlier stays.
        if (want.empty() ? area > foundArea : nameMatches(dpy, kids[i], want)) {
            found = kids[i];
            foundArea = area;
            if (!want.empty()) break;
        }
    }
    if (kids != nullptr) XFree(kids);
    return found;
}

struct Event {
    std::string what;
    std::uint64_t t = 0;
    std::uint64_t seq = 0;
};

// Interpolates between the two nearest sorted samples: for 10, 20, 30, 40 and p = 90 the rank is
// 2.7 and the result 37. The vector is taken by value, so sorting leaves the caller's order alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = p / 100.0 * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(rank);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

void report(const char* name, const std::vector<double>& v) {
    std::printf("%s_median %.2f\n%s_p90 %.2f\n%s_p99 %.2f\n%s_max %.2f\n", name, percentile(v, 50),
                name, percentile(v, 90), name, percentile(v, 99), name,
                v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string logPath;
    std::string windowName;
    int taps = 200;
    double x = 0, y = 0, gapMs = 450;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value fails the count test and ends in the unknown-argument
        // error.
        if (a == "--log" && i + 1 < argc)
            logPath = argv[++i];
        else if (a == "--taps" && i + 1 < argc)
            taps = std::atoi(argv[++i]);
        else if (a == "--gap" && i + 1 < argc)
            gapMs = std::atof(argv[++i]);
        else if (a == "--window" && i + 1 < argc)
            windowName = argv[++i];
        else if (a == "--at" && i + 2 < argc) {
            x = std::atof(argv[++i]);
            y = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "fb_tap_driver: unknown argument %s\n", a.c_str());
            return 1;
        }
    }
    if (logPath.empty()) {
        std::fprintf(stderr, "fb_tap_driver: --log FILE is needed\n");
        return 1;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "fb_tap_driver: no display\n");
        return 1;
    }
    int evBase = 0, errBase = 0, major = 0, minor = 0;
    if (XTestQueryExtension(dpy, &evBase, &errBase, &major, &minor) == 0) {
        std::fprintf(stderr, "fb_tap_driver: the X server has no XTest\n");
        return 1;
    }
    Window win = 0;
    // Waits about 10 s at most, 200 tries 50 ms apart, for the window to appear.
    for (int i = 0; i < 200 && win == 0; ++i) {
        win = findWindow(dpy, DefaultRootWindow(dpy), windowName);
        if (win == 0) sleepMs(50);
    }
    if (win == 0) {
        std::fprintf(stderr, "fb_tap_driver: no window%s%s\n", windowName.empty() ? "" : " named ",
                     windowName.c_str());
        return 1;
    }
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, win, &attrs);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // The fake motion below takes root coordinates, so the window's origin is translated to the
    // root first.
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &rootX, &rootY, &child);
    const int px = rootX + static_cast<int>(x / 1024.0 * attrs.width);
    // Design y runs up and X's runs down, hence 768 - y. In a 512 x 384 window at (100, 50), the
    // design point (256, 576) becomes px 228 and py 146.
    const int py = rootY + static_cast<int>((768.0 - y) / 768.0 * attrs.height);

    // Presses land at random phases of the game's frame, as a child's would.
    std::mt19937 rng(7);
    // The range is just over one 60 Hz frame (16.7 ms), and the fixed seed repeats the same gaps
    // in each run.
    std::uniform_real_distribution<double> jitter(0.0, 17.0);
    std::vector<std::uint64_t> presses;
    XTestFakeMotionEvent(dpy, -1, px, py, CurrentTime);
    // Waits until the server has handled the move, so that the first press lands on the target.
    XSync(dpy, False);
    sleepMs(100);
    for (int i = 0; i < taps; ++i) {
        // Stamped before the request leaves, so the figures include the trip through the X server.
        // Xlib buffers requests; without the XFlush the press could sit in the buffer during the
        // sleep.
        presses.push_back(nowNanos());
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XFlush(dpy);
        sleepMs(40);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
        sleepMs(gapMs + jitter(rng));
    }
    XCloseDisplay(dpy);
    sleepMs(200);

    std::vector<Event> events;
    std::ifstream in(logPath);
    std::string line;
    int samples = 0, freq = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        Event e;
        std::uint64_t a = 0, b = 0;
        // The last two fields depend on the first: a device line holds frequency and buffer size,
        // the others a sequence number in a.
        ls >> e.what >> e.t >> a >> b;
        e.seq = a;
        if (e.what == "device") {
            freq = static_cast<int>(a);
            samples = static_cast<int>(b);
        }
        events.push_back(e);
    }
    std::vector<double> total, toRead, toPlay, toMixed;
    int missed = 0;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const std::uint64_t from = presses[i];
        // A press owns the time up to the next press, and the last one has no upper limit.
        const std::uint64_t until = i + 1 < presses.size() ? presses[i + 1] : UINT64_MAX;
        const Event* read = nullptr;
        const Event* play = nullptr;
        const Event* mixed = nullptr;
        for (const Event& e : events) {
            if (e.t < from || e.t >= until) continue;
            if (read == nullptr && e.what == "read") read = &e;
            // A play earlier than the read cannot be this press's answer, so it is passed over.
            if (read != nullptr && play == nullptr && e.what == "play" && e.t >= read->t) play = &e;
        }
        if (play != nullptr) {
            for (const Event& e : events) {
                // The test is >= because one buffer can take in several plays and logs only the
                // newest number: after plays 5 and 6, "mixed 6" answers both. The next press is no
                // limit here, as mixing may end after it.
                if (e.what == "mixed" && e.seq >= play->seq && e.t >= play->t) {
                    mixed = &e;
                    break;
                }
            }
        }
        if (read == nullptr || play == nullptr || mixed == nullptr) {
            ++missed;
            continue;
        }
        // The subtraction is unsigned and needs b >= a, which the choice of events above ensures.
        const auto ms = [](std::uint64_t a, std::uint64_t b) {
            return static_cast<double>(b - a) / 1e6;
        };
        total.push_back(ms(from, mixed->t));
        toRead.push_back(ms(from, read->t));
        toPlay.push_back(ms(read->t, play->t));
        toMixed.push_back(ms(play->t, mixed->t));
    }
    // The taps figure counts the fully matched presses, not the number asked for.
    std::printf("taps %zu\nmissed %d\nbuffer_frames %d\nfrequency %d\n", total.size(), missed,
                samples, freq);
    report("tap", total);
    report("press_to_read", toRead);
    report("read_to_play", toPlay);
    report("play_to_mixed", toMixed);
    return total.empty() ? 1 : 0;
}
