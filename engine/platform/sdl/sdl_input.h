#pragma once
// Turns SDL events into the engine's input: the left mouse button is touch 0, fingers are
// touches 1, 2, ... and the touches of one phase that arrive together are queued as one list,
// the finger that went down first at its head. Mouse events made up from touches (and touches
// made up from the mouse) are dropped, so one finger never arrives twice. A press made while the
// window is away (the click that brings it back comes before its focus) is no touch at all. Escape,
// Backspace and the Android back key release as the back key. Window and app events are not acted
// on here: handle() reports them to the host.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace fretbloom::engine {

// What the host must do about an event beyond input.
enum class HostEvent { None, Quit, Background, Foreground, Resized, Shot };

// Sets the hints that stop SDL from making mouse events out of touches and back; call before
// SDL_Init.
void configureSdlInputHints();

class SdlInput {
  public:
    // Touches and keys go to the engine's queue; the window size is in SDL window units.
    SdlInput(Engine& engine, int windowWidth, int windowHeight);

    HostEvent handle(const SDL_Event& event);
    // Queues the touches gathered since the last flush; call once all pending events are
    // handled.
    void flush();
    // Every touch still down ends as cancelled (the app leaves for the background).
    void cancelAll();

    void setWindowSize(int width, int height);
    [[nodiscard]] bool inBackground() const { return m_background; }
    [[nodiscard]] std::size_t activeTouches() const { return m_active.size(); }

  private:
    struct Active {
        bool mouse = false;
        SDL_FingerID finger = 0;
        int id = 0;
        std::uint64_t order = 0;  // when it went down
        Vec2 location;
    };
    struct Pending {
        TouchPoint point;
        std::uint64_t order = 0;
    };

    [[nodiscard]] Vec2 fromWindow(float x, float y) const;
    [[nodiscard]] static Vec2 fromNormalized(float x, float y);
    Active* findMouse();
    Active* findFinger(SDL_FingerID finger);
    int freeFingerId() const;
    void add(TouchPhase phase, Active& touch, Vec2 location);
    void release(const Active& touch);
    HostEvent onMouse(const SDL_Event& event);
    HostEvent onFinger(const SDL_TouchFingerEvent& finger);
    HostEvent onWindow(const SDL_WindowEvent& window);
    HostEvent toBackground();
    HostEvent toForeground();

    Engine& m_engine;
    int m_windowWidth;
    int m_windowHeight;
    std::vector<Active> m_active;
    std::vector<Pending> m_pending;
    TouchPhase m_pendingPhase = TouchPhase::Began;
    std::uint64_t m_nextOrder = 1;
    bool m_background = false;
};

}  // namespace fretbloom::engine
