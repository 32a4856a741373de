#include "engine/platform/sdl/sdl_desktop.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/platform/sdl/gl_backend.h"
#include "engine/platform/sdl/gl_probe.h"
#include "engine/platform/sdl/sdl_backend.h"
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

}  // namespace

SdlDesktop::SdlDesktop() = default;

Size fitWindow(Size wanted, Size usable) {
    // What a window manager's frame and title bar may take, on top of the window itself.
    constexpr float kFrameWidth = 16;
    constexpr float kFrameHeight = 64;
    if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) {
        return wanted;
    }
    const float s = std::min({1.0f, (usable.width - kFrameWidth) / wanted.width,
                              (usable.height - kFrameHeight) / wanted.height});
    if (s <= 0) return wanted;
    return {std::round(wanted.width * s), std::round(wanted.height * s)};
}

SdlDesktop::~SdlDesktop() {
    m_input.reset();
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
    // Asked before SDL starts here. SDL_RENDER_DRIVER=software asks for the CPU path, any other
    // driver named there for GL.
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    m_cpuPath = driver != nullptr ? std::string(driver) == "software" : glRendersOnTheCpu();
    if (m_cpuPath) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // X11 shared memory
    } else {
        // On GL each frame's drawing takes and frees the same few megabytes in small blocks
        // (llvmpipe's bins among them): glibc would hand the heap's top back every frame and
        // fault it in again the next. Blocks from 128 KiB up (pictures, sounds, vertex storage)
        // are mapped on their own, so what a screen change frees goes back to the system at
        // once. Not on the CPU path: SDL's software renderer takes large scratch surfaces while it
        // draws, and mapping each afresh faulted in some 4 MB a frame.
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
    // Naming a driver turns SDL's batching off; the software renderer batches as it can.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    m_sdl = true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display found (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    requestContextAttributes(attributes);
    // A 1024 x 768 window does not fit a laptop screen 768 high with its panel and title bar:
    // the bottom of the game would lie out of reach.
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const Size fit = fitWindow({static_cast<float>(width), static_cast<float>(height)},
                                   {static_cast<float>(usable.w), static_cast<float>(usable.h)});
        width = static_cast<int>(fit.width);
        height = static_cast<int>(fit.height);
    }
    if (!openWindow(width, height, error)) return false;
    m_start = Clock::now();
    return true;
}

bool SdlDesktop::openWindow(int width, int height, std::string& error) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    auto make = [&](Uint32 more) {
        return SDL_CreateWindow("Fretbloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags | more);
    };
    std::string whyNotGl;
    if (!m_cpuPath) {
        m_window = make(SDL_WINDOW_OPENGL);
        if (m_window == nullptr) whyNotGl = SDL_GetError();
        if (m_window != nullptr) {
            auto gl = GlBackend::create(m_window, &m_audio, whyNotGl);
            if (gl) {
                m_description = gl->description() + grantedAttributes();
                m_backend = std::move(gl);
                return true;
            }
            SDL_DestroyWindow(m_window);
        }
    }
    m_window = make(0);
    if (m_window == nullptr) {
        error = std::string("cannot open a window (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer == nullptr) {
        error = std::string("cannot draw into a window (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    m_backend = std::make_unique<SdlBackend>(m_renderer, &m_audio, SdlBackend::Pixels::Release);
    m_description = "software renderer";
    if (!whyNotGl.empty()) {
        m_description += ", as GL cannot draw here (" + whyNotGl + ")";
    } else if (std::getenv("SDL_RENDER_DRIVER") == nullptr) {
        m_description += ", chosen as no GPU is present";
    }
    return true;
}

Size SdlDesktop::outputSize() const {
    return m_backend->outputSize();
}

std::uint64_t SdlDesktop::wallTicks() const {
    const std::int64_t nanos = nanosBetween(m_start, Clock::now());
    return nanos <= 0 ? 0 : static_cast<std::uint64_t>(nanos * 60 / 1'000'000'000);
}

void SdlDesktop::run(Engine& engine, const std::string& title, const DesktopCallbacks& callbacks) {
    start(engine, title, callbacks);
    runTicks(-1);
    finish();
}

void SdlDesktop::start(Engine& engine, const std::string& title,
                       const DesktopCallbacks& callbacks) {
    m_engine = &engine;
    m_callbacks = callbacks;
    SDL_SetWindowTitle(m_window, title.c_str());
    SDL_ShowWindow(m_window);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    m_input = std::make_unique<SdlInput>(engine, windowWidth, windowHeight);
    m_step.restart();
    m_started = m_last = Clock::now();
}

bool SdlDesktop::handle(const SDL_Event& event) {
    switch (m_input->handle(event)) {
        case HostEvent::Quit:
            m_closed = true;
            break;
        case HostEvent::Background:
            if (m_callbacks.background) m_callbacks.background();
            break;
        case HostEvent::Foreground:
            if (m_callbacks.foreground) m_callbacks.foreground();
            m_step.restart();
            m_last = Clock::now();
            break;
        case HostEvent::Resized:
            m_engine->director().setFrameSize(m_backend->outputSize());
            break;
        case HostEvent::Shot: {
            const std::string name = m_callbacks.shotPath ? m_callbacks.shotPath() : "shot.png";
            std::string error;
            if (writeShot(*m_engine, name, &error)) {
                note("shot: wrote %s", name.c_str());
            } else {
                note("shot: %s", error.c_str());
            }
            break;
        }
        case HostEvent::None:
            break;
    }
    return !m_closed;
}

bool SdlDesktop::pumpEvents() {
    SDL_Event event;
    while (!m_closed && SDL_PollEvent(&event) != 0) handle(event);
    m_input->flush();
    return !m_closed;
}

void SdlDesktop::waitForTick() {
    while (!m_closed && m_owed == 0 && !m_input->inBackground()) {
        const std::int64_t left = m_step.nanosUntilNextTick() - nanosBetween(m_last, Clock::now());
        if (left <= 0) return;
        SDL_Event event;
        const int ms = static_cast<int>((left + 999'999) / 1'000'000);
        if (SDL_WaitEventTimeout(&event, ms) == 0) continue;
        if (handle(event)) pumpEvents();
        m_engine->deliverInputNow();
        if (m_engine->director().hasEnded()) return;
    }
}

bool SdlDesktop::runTicks(long wanted) {
    Director& director = m_engine->director();
    long done = 0;
    while (!m_closed && !director.hasEnded() && (wanted < 0 || done < wanted)) {
        // In the background nothing ticks: wait for the window to come back.
        if (m_input->inBackground()) SDL_WaitEventTimeout(nullptr, 100);
        if (!pumpEvents()) break;

        const Clock::time_point now = Clock::now();
        if (!m_input->inBackground()) m_owed += m_step.advance(nanosBetween(m_last, now));
        m_last = now;
        const long ticks = wanted < 0 ? m_owed : std::min(m_owed, wanted - done);
        m_owed -= ticks;
        const Clock::time_point before = Clock::now();
        for (long i = 0; i < ticks && !director.hasEnded(); ++i) m_engine->frame();
        done += ticks;
        if (director.hasEnded()) break;

        if (ticks > 0 && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) == 0) {
            const Clock::time_point drawn = Clock::now();
            m_updateNanos += nanosBetween(before, drawn);
            m_engine->render(*m_backend);
            m_backend->present();
            m_drawNanos += nanosBetween(drawn, Clock::now());
            ++m_presents;
        }
        waitForTick();
    }
    return !m_closed && !director.hasEnded();
}

void SdlDesktop::finish() {
    const double seconds = static_cast<double>(nanosBetween(m_started, Clock::now())) / 1e9;
    const auto ticks = static_cast<double>(std::max<std::uint64_t>(1, m_engine->frameCount()));
    const auto frames = static_cast<double>(std::max<std::uint64_t>(1, m_presents));
    note(
        "window: %llu ticks and %llu frames in %.2f s; update %.1f us a tick, drawing %.1f us a "
        "frame",
        static_cast<unsigned long long>(m_engine->frameCount()),
        static_cast<unsigned long long>(m_presents), seconds,
        static_cast<double>(m_updateNanos) / 1e3 / ticks,
        static_cast<double>(m_drawNanos) / 1e3 / frames);
}

}  // namespace fretbloom::engine
