#pragma once
// The desktop platform in one piece: SDL's video, a resizable window with its renderer, sound,
// input, and the loop that runs ticks from the wall clock with a fixed step and presents
// frames. The host keeps the choices (options, the store file, what a shot is called) and
// answers background, foreground and shots through DesktopCallbacks; it includes no SDL.
// Everything is released in order when the object goes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace fretbloom::engine {

class Engine;

struct DesktopCallbacks {
    std::function<void()> background;
    std::function<void()> foreground;
    // The file a shot (F12) is written to.
    std::function<std::string()> shotPath;
};

class SdlDesktop {
  public:
    SdlDesktop() = default;
    ~SdlDesktop();
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // Starts SDL's video and opens a hidden window of the size in SDL window units, asking
    // for the context attributes. False with one line (no "fretbloom:" in front) in error:
    // "no display found (SDL: ...)" and the like.
    bool open(int width, int height, const ContextAttributes& attributes, std::string& error);

    [[nodiscard]] SdlBackend& backend() { return *m_backend; }
    [[nodiscard]] SdlAudio& audio() { return m_audio; }
    // The renderer's output in pixels: the physical window the game is told of.
    [[nodiscard]] Size outputSize() const;
    // Wall-clock ticks of 1/60 s since open() or the last restartClock(), background
    // included: the trace's clock.
    [[nodiscard]] std::uint64_t wallTicks() const;
    void restartClock() { m_start = Clock::now(); }
    // "software renderer, vsync asked" and the like, for the log.
    [[nodiscard]] std::string describe() const;

    // Titles and shows the window, then runs the game until it ends itself or the window is
    // closed. Notes the frames and ticks it ran at the end.
    void run(Engine& engine, const std::string& title, const DesktopCallbacks& callbacks);

  private:
    using Clock = std::chrono::steady_clock;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_sdl = false;
    bool m_vsync = false;
    std::string m_rendererName;
    Clock::time_point m_start = Clock::now();
    SdlAudio m_audio;
    std::unique_ptr<SdlBackend> m_backend;
};

}  // namespace fretbloom::engine
