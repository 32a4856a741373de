#pragma once
// The desktop platform in one piece: SDL's video, a resizable window and what draws into it,
// sound, input, and the loop that runs ticks from the wall clock with a fixed step and presents
// frames. Between ticks the loop waits on input and hands a touch over as it arrives, as the
// next frame's first step, so that its sound starts at once. It draws with our GLES2 renderer
// on the window's GL context, and without a GPU (or without GL) with SDL's software renderer.
// The host keeps the choices (options, the store file, what a shot is called) and answers
// background, foreground and shots through DesktopCallbacks; it includes no SDL. Everything is
// released in order when the object goes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/platform/sdl/desktop_backend.h"
#include "engine/platform/sdl/fixed_step.h"
#include "engine/platform/sdl/sdl_audio.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace fretbloom::engine {

class Engine;
class SdlInput;

struct DesktopCallbacks {
    std::function<void()> background;
    std::function<void()> foreground;
    // The file a shot (F12) is written to.
    std::function<std::string()> shotPath;
};

// The window to open for the size asked for: that size, or smaller with its shape kept, so
// that the window and its frame fit in the display's usable area (what panels and docks leave
// free). A usable area of 0 by 0 (not known) leaves the size as asked.
[[nodiscard]] Size fitWindow(Size wanted, Size usable);

class SdlDesktop {
  public:
    SdlDesktop();
    ~SdlDesktop();
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // Starts SDL's video and opens a hidden window of the size in SDL window units (fitted to
    // the display, see fitWindow), asking for the context attributes. False with one line (no
    // "fretbloom:" in front) in error: "no display found (SDL: ...)" and the like.
    bool open(int width, int height, const ContextAttributes& attributes, std::string& error);

    [[nodiscard]] DesktopBackend& backend() { return *m_backend; }
    [[nodiscard]] SdlAudio& audio() { return m_audio; }
    // The renderer's output in pixels: the physical window the game is told of.
    [[nodiscard]] Size outputSize() const;
    // Wall-clock ticks of 1/60 s since open() or the last restartClock(), background
    // included: the trace's clock.
    [[nodiscard]] std::uint64_t wallTicks() const;
    void restartClock() { m_start = Clock::now(); }
    // "software renderer, chosen as no GPU is present" and the like, for the log.
    [[nodiscard]] std::string describe() const { return m_description; }

    // Titles and shows the window, then runs the game until it ends itself or the window is
    // closed. Notes the frames and ticks it ran at the end.
    void run(Engine& engine, const std::string& title, const DesktopCallbacks& callbacks);

    // The same in pieces, for a script played in real time: start(), then runTicks() as often
    // as wanted (ticks < 0: until the end), then finish(). runTicks() is false once the game
    // has ended or the window was closed.
    void start(Engine& engine, const std::string& title, const DesktopCallbacks& callbacks);
    bool runTicks(long ticks);
    void finish();

  private:
    using Clock = std::chrono::steady_clock;

    // The window and what draws into it: GL unless the CPU path is wanted or GL fails.
    bool openWindow(int width, int height, std::string& error);

    // False once the window was closed.
    bool pumpEvents();
    bool handle(const SDL_Event& event);
    // Waits on input until the next tick is due, handing it to the engine as it comes.
    void waitForTick();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_sdl = false;
    bool m_cpuPath = false;
    std::string m_description;
    Clock::time_point m_start = Clock::now();
    SdlAudio m_audio;
    std::unique_ptr<DesktopBackend> m_backend;

    // The loop, between start() and finish().
    Engine* m_engine = nullptr;
    DesktopCallbacks m_callbacks;
    std::unique_ptr<SdlInput> m_input;
    FixedStep m_step;
    Clock::time_point m_started;
    Clock::time_point m_last;
    long m_owed = 0;  // ticks due but not run yet, when a caller asked for fewer
    bool m_closed = false;
    std::uint64_t m_presents = 0;
    std::int64_t m_updateNanos = 0;
    std::int64_t m_drawNanos = 0;
};

}  // namespace fretbloom::engine
