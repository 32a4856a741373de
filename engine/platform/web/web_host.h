#pragma once
// The web loop: a WebGL context on the page's canvas, the input, and the game's ticks at 60 a
// second from the browser's animation frames (fixed step, as on the desktop), drawn after each
// batch. The hidden page is the background, which the host answers through WebCallbacks.
// Once the game ends no frame, input or sound call follows, and the page is told so that it
// can offer to play again.
//
// The step-and-pause hook (fretbloom_pause, fretbloom_step, ... exported to the page) stops
// the clock and runs whole ticks on demand, so that a test sees the same tick as the headless
// runner. Everything runs on the browser's main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/platform/sdl/fixed_step.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_input.h"

namespace fretbloom::engine {

class Engine;

// What the host does when the page hides and shows again (the game's background steps).
struct WebCallbacks {
    std::function<void()> background;
    std::function<void()> foreground;
};

class WebHost {
  public:
    explicit WebHost(std::string canvas = "#canvas");
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the WebGL context with the attributes the game asked for, and the backend; false,
    // with one line on the console, when the browser cannot draw.
    bool open(const ContextAttributes& attributes);
    [[nodiscard]] WebBackend* backend() { return m_backend.get(); }

    // Fits the canvas to the window and gives the engine's trace the page's clock (ticks run,
    // plus the time spent hidden); returns the drawing buffer's size in pixels, the physical
    // window the game is told of at launch.
    Size prepare(Engine& engine);
    // Once the game has launched: hands the loop to the browser and returns at once. With
    // startPaused no tick runs until the hook asks for one. Lives as long as the page.
    void run(const WebCallbacks& callbacks, bool startPaused);

    // The hook.
    void pause() { m_paused = true; }
    void resume();
    // Runs n ticks at once (stopping early if the game ends), then draws.
    void step(int ticks);
    [[nodiscard]] std::uint64_t ticks() const { return m_ticks; }
    [[nodiscard]] bool ended() const { return m_ended; }

    // Called from the browser callbacks.
    void animationFrame(double now);
    void visibilityChanged(bool hidden);
    void resized();
    void contextLost();
    void contextRestored();

  private:
    void tick();
    void draw();
    void finishIfEnded();

    std::string m_canvas;
    int m_context = 0;
    std::unique_ptr<WebBackend> m_backend;
    std::unique_ptr<WebInput> m_input;
    Engine* m_engine = nullptr;
    WebCallbacks m_callbacks;
    FixedStep m_step;
    double m_lastFrame = -1;
    double m_hiddenSince = 0;
    std::uint64_t m_ticks = 0;
    std::uint64_t m_hiddenTicks = 0;  // wall time spent hidden, for the trace's clock
    bool m_paused = false;
    bool m_hidden = false;
    bool m_ended = false;
    bool m_contextLost = false;
};

}  // namespace fretbloom::engine
