#pragma once
// The page's input to the engine's queue: touches on the canvas (every finger, cancel as end),
// the left mouse button as one more touch, Escape, Backspace and the browser's back gesture as
// the back key, and the window's size for the exact fit. While the page is hidden nothing is
// queued (the engine ends the touches that were down as cancelled).

#include <string>

#include "engine/platform/web/touch_tracker.h"

namespace fretbloom::engine {

class Engine;

class WebInput {
  public:
    WebInput(Engine& engine, std::string canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Registers the browser callbacks; detach() removes every one of them for good.
    void attach();
    void detach();

    // Forgets the fingers still down and drops input until shown again.
    void hide();
    void show();
    // Queues a back key for each back gesture made since the last call.
    void pollBackGesture();
    void setViewSize(float cssWidth, float cssHeight) {
        m_touches.setViewSize(cssWidth, cssHeight);
    }

    // Called from the browser callbacks.
    void queue(TouchPhase phase, std::vector<TouchPoint> points);
    void queueBack();
    [[nodiscard]] TouchTracker& touches() { return m_touches; }
    [[nodiscard]] bool accepting() const { return m_attached && !m_hidden; }

  private:
    void listen(bool on);

    Engine& m_engine;
    std::string m_canvas;
    TouchTracker m_touches;
    bool m_attached = false;
    bool m_hidden = false;
};

}  // namespace fretbloom::engine
