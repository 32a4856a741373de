#include "engine/platform/sdl/sdl_desktop.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/sdl/fixed_step.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/shot.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

std::int64_t nanosBetween(std::chrono::steady_clock::time_point from,
                          std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

void requestContextAttributes(const ContextAttributes& attrs) {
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

// What the driver granted of the context attributes asked for, for the log.
std::string grantedAttributes() {
    int r = 0, g = 0, b = 0, a = 0, depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    return formatString(" (%d,%d,%d,%d,%d,%d)", r, g, b, a, depth, stencil);
}

// One pass of the event pump: input to the engine, window and app events to the host.
// Returns false once the window was closed.
bool pumpEvents(Engine& engine, SdlInput& input, FixedStep& step, SDL_Renderer* renderer,
                const DesktopCallbacks& callbacks) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (input.handle(event)) {
            case HostEvent::Quit:
                open = false;
                break;
            case HostEvent::Background:
                if (callbacks.background) callbacks.background();
                break;
            case HostEvent::Foreground:
                if (callbacks.foreground) callbacks.foreground();
                step.restart();
                break;
            case HostEvent::Resized: {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer, &w, &h);
                engine.director().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
                break;
            }
            case HostEvent::Shot: {
                const std::string name = callbacks.shotPath ? callbacks.shotPath() : "shot.png";
                std::string error;
                if (writeShot(engine, name, &error)) {
                    note("shot: wrote %s", name.c_str());
                } else {
                    note("shot: %s", error.c_str());
                }
                break;
            }
            case HostEvent::None:
                break;
        }
    }
    input.flush();
    return open;
}

}  // namespace

SdlDesktop::~SdlDesktop() {
    m_audio.close();
    m_backend.reset();
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

bool SdlDesktop::open(int width, int height, const ContextAttributes& attributes,
                      std::string& error) {
    SDL_SetMainReady();
    configureSdlInputHints();
    chooseVideoDrivers();
    m_sdl = true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display found (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    requestContextAttributes(attributes);
    m_window =
        SDL_CreateWindow("Fretbloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        error = std::string("cannot open a window (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    m_renderer =
        SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer == nullptr) {
        error = std::string("cannot draw into a window (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_rendererName = info.name != nullptr ? info.name : "unknown";
    if (m_rendererName.rfind("opengl", 0) == 0) m_rendererName += grantedAttributes();
    m_backend = std::make_unique<SdlBackend>(m_renderer, &m_audio);
    m_start = Clock::now();
    return true;
}

Size SdlDesktop::outputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::uint64_t SdlDesktop::wallTicks() const {
    const std::int64_t nanos = nanosBetween(m_start, Clock::now());
    return nanos <= 0 ? 0 : static_cast<std::uint64_t>(nanos * 60 / 1'000'000'000);
}

std::string SdlDesktop::describe() const {
    return m_rendererName + " renderer, vsync " + (m_vsync ? "asked" : "off");
}

void SdlDesktop::run(Engine& engine, const std::string& title, const DesktopCallbacks& callbacks) {
    Director& director = engine.director();
    SDL_SetWindowTitle(m_window, title.c_str());
    SDL_ShowWindow(m_window);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SdlInput input(engine, windowWidth, windowHeight);
    FixedStep step;
    step.restart();
    VsyncProbe probe(m_vsync);

    const Clock::time_point started = Clock::now();
    Clock::time_point last = started;
    Clock::time_point lastPresent = started;
    bool limiting = false;
    std::uint64_t presents = 0;
    while (!director.hasEnded()) {
        // In the background nothing ticks: wait for the window to come back.
        if (input.inBackground()) SDL_WaitEventTimeout(nullptr, 100);
        const bool wasBackground = input.inBackground();
        if (!pumpEvents(engine, input, step, m_renderer, callbacks)) break;
        if (wasBackground && !input.inBackground()) last = Clock::now();

        const Clock::time_point now = Clock::now();
        const int ticks = input.inBackground() ? 0 : step.advance(nanosBetween(last, now));
        last = now;
        for (int i = 0; i < ticks && !director.hasEnded(); ++i) engine.frame();
        if (director.hasEnded()) break;

        if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) == 0) {
            engine.render(*m_backend);
            m_backend->present();
            ++presents;
        }
        const Clock::time_point presented = Clock::now();
        if (!input.inBackground()) probe.addInterval(nanosBetween(lastPresent, presented));
        lastPresent = presented;
        if (probe.needsLimiter() && !limiting) {
            limiting = true;
            note("window: presents are not paced by the display; limiting to 60 a second");
        }
        if (limiting && !input.inBackground()) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(step.nanosUntilNextTick()));
        }
    }
    const double seconds = static_cast<double>(nanosBetween(started, Clock::now())) / 1e9;
    note("window: %llu ticks and %llu frames in %.2f s",
         static_cast<unsigned long long>(engine.frameCount()),
         static_cast<unsigned long long>(presents), seconds);
}

}  // namespace fretbloom::engine
