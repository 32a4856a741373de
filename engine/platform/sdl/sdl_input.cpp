/*
 * Collects SDL mouse and finger events into touch lists for the engine and turns window and app
 * events into a HostEvent for the caller. handle() routes an event to onMouse, onFinger or
 * onWindow; the first two keep the touches that are down in m_active and pass changes to add(),
 * which gathers them in m_pending. That list holds one phase at a time, so a change of phase sends
 * it early and flush() sends what is left. Going to the background cancels the touches still down
 * and blocks new ones until the return.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <algorithm>

#include "engine/events.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace fretbloom::engine {

void configureSdlInputHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With the trap on, Android's back button arrives as SDLK_AC_BACK for handle() instead of
    // closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

SdlInput::SdlInput(Engine& engine, int windowWidth, int windowHeight)
    : m_engine(engine), m_windowWidth(windowWidth), m_windowHeight(windowHeight) {}

void SdlInput::setWindowSize(int width, int height) {
    // A zero or negative size leaves the last one in place, because fromWindow divides by both.
    if (width > 0 && height > 0) {
        m_windowWidth = width;
        m_windowHeight = height;
    }
}

Vec2 SdlInput::fromWindow(float x, float y) const {
    return fromNormalized(x / static_cast<float>(m_windowWidth),
                          y / static_cast<float>(m_windowHeight));
}

Vec2 SdlInput::fromNormalized(float x, float y) {
    // SDL's y grows downwards and the design's upwards, so y is flipped: 0.25 from the top becomes
    // 0.75 of the design height.
    return {x * SdlBackend::kDesignWidth, (1.0f - y) * SdlBackend::kDesignHeight};
}

SdlInput::Active* SdlInput::findMouse() {
    for (Active& a : m_active) {
        if (a.mouse) return &a;
    }
    return nullptr;
}

SdlInput::Active* SdlInput::findFinger(SDL_FingerID finger) {
    for (Active& a : m_active) {
        if (!a.mouse && a.finger == finger) return &a;
    }
    return nullptr;
}

int SdlInput::freeFingerId() const {
    // The lowest free number wins: with 1 and 3 down the next finger gets 2. Id 0 is the mouse's,
    // so the search starts at 1.
    for (int id = 1;; ++id) {
        const bool taken = std::any_of(m_active.begin(), m_active.end(),
                                       [id](const Active& a) { return a.id == id; });
        if (!taken) return id;
    }
}

void SdlInput::add(TouchPhase phase, Active& touch, Vec2 location) {
    // A list carries a single phase, so a different one sends the gathered touches first; that
    // also keeps Began, Moved and Ended in the order they happened.
    if (!m_pending.empty() && m_pendingPhase != phase) flush();
    m_pendingPhase = phase;
    touch.location = location;
    for (Pending& p : m_pending) {
        // Repeated moves of one touch collapse into its newest location. An id cannot stand here
        // for two different touches, since reusing it needs a Began, which flushes the Ended
        // before it.
        if (p.point.id == touch.id) {
            p.point.location = location;
            return;
        }
    }
    m_pending.push_back(Pending{TouchPoint{touch.id, location}, touch.order});
}

void SdlInput::release(const Active& touch) {
    // touch may refer to an element of m_active, which erase_if moves or destroys, so the id is
    // copied first. Pointers from findMouse or findFinger are stale afterwards.
    const int id = touch.id;
    std::erase_if(m_active, [id](const Active& a) { return a.id == id; });
}

void SdlInput::flush() {
    if (m_pending.empty()) return;
    // Order numbers rise with each press: if the second finger moved before the first, the list
    // still starts with the first.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    std::vector<TouchPoint> points;
    points.reserve(m_pending.size());
    for (const Pending& p : m_pending) points.push_back(p.point);
    m_pending.clear();
    m_engine.queueTouches(m_pendingPhase, points);
}

void SdlInput::cancelAll() {
    // Needed even with nothing down: an Ended may still be waiting after its touch left m_active.
    flush();
    if (m_active.empty()) return;
    for (Active& a : m_active) add(TouchPhase::Cancelled, a, a.location);
    m_active.clear();
    flush();
}

HostEvent SdlInput::onMouse(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
            if (m_background || findMouse() != nullptr) break;
            m_active.push_back(Active{true, 0, 0, m_nextOrder++, {}});
            add(TouchPhase::Began, m_active.back(),
                fromWindow(static_cast<float>(b.x), static_cast<float>(b.y)));
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            Active* mouse = findMouse();
            // Motion with no press behind it is only hovering and is dropped.
            if (m.which == SDL_TOUCH_MOUSEID || mouse == nullptr) break;
            add(TouchPhase::Moved, *mouse,
                fromWindow(static_cast<float>(m.x), static_cast<float>(m.y)));
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            Active* mouse = findMouse();
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || mouse == nullptr) {
                break;
            }
            add(TouchPhase::Ended, *mouse,
                fromWindow(static_cast<float>(b.x), static_cast<float>(b.y)));
            release(*mouse);
            break;
        }
        default:
            break;
    }
    return HostEvent::None;
}

HostEvent SdlInput::onFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return HostEvent::None;
    const Vec2 at = fromNormalized(finger.x, finger.y);
    Active* known = findFinger(finger.fingerId);
    switch (finger.type) {
        case SDL_FINGERDOWN:
            if (m_background || known != nullptr) break;
            // freeFingerId() runs before the new element joins the list, so it sees only the
            // touches already down.
            m_active.push_back(Active{false, finger.fingerId, freeFingerId(), m_nextOrder++, {}});
            add(TouchPhase::Began, m_active.back(), at);
            break;
        case SDL_FINGERMOTION:
            if (known != nullptr) add(TouchPhase::Moved, *known, at);
            break;
        case SDL_FINGERUP:
            // An up for a finger not in the list, such as one cancelled by toBackground(), is
            // ignored.
            if (known == nullptr) break;
            add(TouchPhase::Ended, *known, at);
            release(*known);
            break;
        default:
            break;
    }
    return HostEvent::None;
}

HostEvent SdlInput::toBackground() {
    // SDL may report one departure several times, as focus lost, minimized and hidden; the host
    // hears of the first alone.
    if (m_background) return HostEvent::None;
    cancelAll();
    m_background = true;
    return HostEvent::Background;
}

HostEvent SdlInput::toForeground() {
    if (!m_background) return HostEvent::None;
    m_background = false;
    return HostEvent::Foreground;
}

HostEvent SdlInput::onWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(window.data1, window.data2);
            return HostEvent::Resized;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return toBackground();
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return toForeground();
        case SDL_WINDOWEVENT_CLOSE:
            return HostEvent::Quit;
        default:
            return HostEvent::None;
    }
}

HostEvent SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return onMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return onFinger(event.tfinger);
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                // Touches gathered before the key go to the queue first, so the engine gets both
                // in the order they happened.
                flush();
                m_engine.queueKey(kKeyBack, true);
            }
            return HostEvent::None;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) return HostEvent::Shot;
            return HostEvent::None;
        case SDL_WINDOWEVENT:
            return onWindow(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
            return toBackground();
        case SDL_APP_DIDENTERFOREGROUND:
            return toForeground();
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return HostEvent::Quit;
        default:
            return HostEvent::None;
    }
}

}  // namespace fretbloom::engine
