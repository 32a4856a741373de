#include "host/desktop.h"

#include <cstdio>

#if FB_HAVE_SDL

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform/sdl/fixed_step.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/shot.h"
#include "engine/trace.h"
#include "game/app/game_application.h"
#include "host/host_activity.h"

namespace fretbloom::host {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kHeadlessHint = "run with --headless --script FILE";

std::int64_t nanosBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

std::string resourcesDir(const HostOptions& options) {
    if (!options.resourcesDir.empty()) return options.resourcesDir;
    char* base = SDL_GetBasePath();
    if (base == nullptr) return "resources";
    std::string dir = (fs::path(base) / "resources").string();
    SDL_free(base);
    return dir;
}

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
    return static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
}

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

void requestContextAttributes(const engine::ContextAttributes& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Without a display SDL falls back to its offscreen and dummy drivers (or takes over a text
// console through KMSDRM) and would run the game unseen; those are used only when asked for
// by name in SDL_VIDEODRIVER. Wayland is tried only with a compositor to talk to, so that
// its probe prints nothing.
void chooseVideoDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasWayland ? "x11,wayland" : "x11");
}

engine::Size outputSize(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The window, its renderer and the SDL subsystems, released in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    std::string rendererName;

    ~Window() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool openWindow(Window& out, const HostOptions& options) {
    out.window = SDL_CreateWindow(
        "Fretbloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
        options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (out.window == nullptr) {
        std::fprintf(stderr, "fretbloom: cannot open a window (SDL: %s); %s\n", SDL_GetError(),
                     kHeadlessHint);
        return false;
    }
    out.renderer =
        SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (out.renderer == nullptr) out.renderer = SDL_CreateRenderer(out.window, -1, 0);
    if (out.renderer == nullptr) {
        std::fprintf(stderr, "fretbloom: cannot draw into a window (SDL: %s); %s\n", SDL_GetError(),
                     kHeadlessHint);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(out.renderer, &info);
    out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    out.rendererName = info.name != nullptr ? info.name : "unknown";
    if (out.rendererName.rfind("opengl", 0) == 0) {
        // What the driver granted of the context attributes asked for.
        int r = 0, g = 0, b = 0, a = 0, depth = 0, stencil = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
        SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        out.rendererName += " (" + std::to_string(r) + "," + std::to_string(g) + "," +
                            std::to_string(b) + "," + std::to_string(a) + "," +
                            std::to_string(depth) + "," + std::to_string(stencil) + ")";
    }
    return true;
}

}  // namespace

int runDesktop(const HostOptions& options) {
    SDL_SetMainReady();
    engine::configureSdlInputHints();
    chooseVideoDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "fretbloom: no display found (SDL: %s); %s\n", SDL_GetError(),
                     kHeadlessHint);
        SDL_Quit();
        return 1;
    }

    GameApplication app;
    // The context attributes must be known before the window is made.
    app.initContextAttributes();
    requestContextAttributes(engine::View::contextAttributes());

    Window window;
    if (!openWindow(window, options)) return 1;

    // Declared before the engine, whose destructor may still write trace lines.
    std::ofstream traceFile;
    Clock::time_point start = Clock::now();
    engine::SdlAudio audio;
    engine::SdlBackend backend(window.renderer, &audio);
    engine::EngineConfig config;
    config.resourcesDir = resourcesDir(options);
    config.storePath = storePath(options);
    config.seed = seedFor(options);
    engine::Engine engine(config, &backend);

    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath);
        if (!traceFile) {
            std::fprintf(stderr, "fretbloom: cannot write the trace %s\n",
                         options.tracePath.c_str());
            return 1;
        }
        engine.trace().setSink(&traceFile);
    }
    // The trace counts wall time from launch, background included, in ticks.
    engine.trace().setClock([&start] {
        const std::int64_t nanos = nanosBetween(start, Clock::now());
        return nanos <= 0 ? 0 : static_cast<std::uint64_t>(nanos * 60 / 1'000'000'000);
    });

    engine::note("window: %s renderer, vsync %s", window.rendererName.c_str(),
                window.vsync ? "asked" : "off");
    audio.open();
    registerHostActivity(engine);
    applyBannerOption(engine, options);

    engine::Director& director = engine.director();
    director.setFrameSize(outputSize(window.renderer));
    start = Clock::now();
    engine.launch(app);
    const engine::View* view = director.view();
    SDL_SetWindowTitle(window.window, view != nullptr ? view->name().c_str() : "Fretbloom");
    SDL_ShowWindow(window.window);

    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.window, &windowWidth, &windowHeight);
    engine::SdlInput input(engine, windowWidth, windowHeight);
    engine::FixedStep step;
    step.restart();
    engine::VsyncProbe probe(window.vsync);

    Clock::time_point last = Clock::now();
    Clock::time_point lastPresent = last;
    bool quit = false;
    bool limiting = false;
    std::uint64_t presents = 0;
    while (!quit && !director.hasEnded()) {
        // In the background nothing ticks: wait for the window to come back.
        if (input.inBackground()) SDL_WaitEventTimeout(nullptr, 100);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (input.handle(event)) {
                case engine::HostEvent::Quit:
                    quit = true;
                    break;
                case engine::HostEvent::Background:
                    engine.trace().line("app", "background");
                    app.applicationDidEnterBackground();
                    break;
                case engine::HostEvent::Foreground:
                    engine.trace().line("app", "foreground");
                    app.applicationWillEnterForeground();
                    step.restart();
                    last = Clock::now();
                    break;
                case engine::HostEvent::Resized:
                    director.setFrameSize(outputSize(window.renderer));
                    break;
                case engine::HostEvent::Shot: {
                    const std::string name = nextShotName();
                    std::string error;
                    if (engine::writeShot(engine, name, &error)) {
                        engine::note("shot: wrote %s", name.c_str());
                    } else {
                        engine::note("shot: %s", error.c_str());
                    }
                    break;
                }
                case engine::HostEvent::None:
                    break;
            }
        }
        input.flush();
        if (quit) break;

        const Clock::time_point now = Clock::now();
        const int ticks = input.inBackground() ? 0 : step.advance(nanosBetween(last, now));
        last = now;
        for (int i = 0; i < ticks && !director.hasEnded(); ++i) engine.frame();
        if (director.hasEnded()) break;

        if ((SDL_GetWindowFlags(window.window) & SDL_WINDOW_MINIMIZED) == 0) {
            engine.render(backend);
            backend.present();
            ++presents;
        }
        const Clock::time_point presented = Clock::now();
        if (!input.inBackground()) probe.addInterval(nanosBetween(lastPresent, presented));
        lastPresent = presented;
        if (probe.needsLimiter() && !limiting) {
            limiting = true;
            engine::note("window: presents are not paced by the display; limiting to 60 a second");
        }
        if (limiting && !input.inBackground()) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(step.nanosUntilNextTick()));
        }
    }
    const double seconds = static_cast<double>(nanosBetween(start, Clock::now())) / 1e9;
    engine::note("window: %llu ticks and %llu frames in %.2f s",
                static_cast<unsigned long long>(engine.frameCount()),
                static_cast<unsigned long long>(presents), seconds);
    audio.close();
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
