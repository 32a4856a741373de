#include "host/desktop.h"

#include <cstdio>

#if FB_HAVE_SDL

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform/sdl/sdl_desktop.h"
#include "engine/trace.h"
#include "game/app/game_application.h"
#include "host/runner.h"
#include "host/session.h"

namespace fretbloom::host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeadlessHint = "run with --headless --script FILE";

// One file under $XDG_DATA_HOME/fretbloom/ (or ~/.local/share/fretbloom/).
std::string storePath(const HostOptions& options) {
    if (!options.storePath.empty()) return options.storePath;
    fs::path dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        dir = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dir = fs::path(home) / ".local" / "share";
    } else {
        return {};
    }
    dir /= "fretbloom";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "store").string();
}

std::uint64_t seedFor(const HostOptions& options) {
    if (options.seed) return *options.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

engine::EngineConfig configFor(const HostOptions& options) {
    engine::EngineConfig config;
    config.resourcesDir = options.resourcesDir;
    config.storePath = storePath(options);
    config.seed = seedFor(options);
    return config;
}

// A shot of F12 goes into the current folder, named by the time it was taken.
std::string nextShotName() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1;; ++n) {
        std::string name = std::string("fretbloom-") + stamp;
        if (n > 1) name += "-" + std::to_string(n);
        name += ".png";
        std::error_code ec;
        if (!fs::exists(name, ec)) return name;
    }
}

// The trace goes to --trace FILE when given; without it the trace is off.
bool attachTrace(engine::Engine& engine, const HostOptions& options, std::ofstream& file) {
    if (options.tracePath.empty()) return true;
    file.open(options.tracePath);
    if (!file) {
        std::fprintf(stderr, "fretbloom: cannot write the trace %s\n", options.tracePath.c_str());
        return false;
    }
    engine.trace().setSink(&file);
    return true;
}

}  // namespace

int runDesktop(const HostOptions& options) {
    // A script is read and checked whole before the window opens, as the runner does.
    std::vector<ScriptCommand> script;
    std::string error;
    if (!options.script.empty()) {
        if (const int failed = loadScript(options.script, script, error); failed != 0) {
            std::fprintf(stderr, failed == 1 ? "fretbloom: %s\n" : "%s\n", error.c_str());
            return failed;
        }
    }
    GameApplication app;
    // The context attributes must be known before the window is made.
    app.initContextAttributes();
    engine::SdlDesktop desktop;
    if (!desktop.open(options.windowWidth, options.windowHeight, engine::View::contextAttributes(),
                      error)) {
        std::fprintf(stderr, "fretbloom: %s; %s\n", error.c_str(), kHeadlessHint);
        return 1;
    }
    // Declared before the engine, whose destructor may still write trace lines.
    std::ofstream traceFile;
    engine::Engine engine(configFor(options), &desktop.backend());
    if (!attachTrace(engine, options, traceFile)) return 1;
    // The trace counts wall time from launch, background included.
    engine.trace().setClock([&desktop] { return desktop.wallTicks(); });
    engine::note("window: %s", desktop.describe().c_str());
    desktop.audio().open();

    // The store file outlives the run, and with it the squeeze of an earlier run with --banner;
    // this host shows a banner only when told to.
    if (options.banner.empty() && engine.store().getBool("viewScale")) {
        engine.store().hostSet("viewScale", false);
    }
    desktop.restartClock();
    launchGame(engine, app, options, desktop.outputSize());
    const engine::View* view = engine.director().view();
    const engine::DesktopCallbacks callbacks{.background = [&] { enterBackground(engine, app); },
                                             .foreground = [&] { enterForeground(engine, app); },
                                             .shotPath = nextShotName};
    const std::string title = view != nullptr ? view->name() : "Fretbloom";
    if (options.script.empty()) {
        desktop.run(engine, title, callbacks);
        return 0;
    }
    // The script in real time: each of its frames is a tick of the wall clock, and real input
    // is taken as well.
    desktop.start(engine, title, callbacks);
    const bool played = playScript(
        engine, app, options, script, [&](long n) { return desktop.runTicks(n); }, error);
    desktop.finish();
    if (!played) {
        std::fprintf(stderr, "fretbloom: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace fretbloom::host

#else

namespace fretbloom::host {

int runDesktop(const HostOptions& options) {
    (void)options;
    std::fprintf(stderr,
                 "fretbloom: built without SDL, so no window; run with --headless "
                 "--script FILE\n");
    return 1;
}

}  // namespace fretbloom::host

#endif
