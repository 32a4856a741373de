/*
 * Turns the browser's touch, mouse and key events into engine touches and back keys. The listeners
 * get the WebInput as their data pointer, check accepting(), and pass finger changes through the
 * shared TouchTracker; the points it returns go to queue() with a phase. attach() has to run
 * before input is accepted, and hide() closes the same gate without removing the listeners. Back
 * gestures take another way in: they are collected by pollBackGesture() when it is called.
 */
#include "engine/platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/platform/web/browser.h"

namespace fretbloom::engine {

namespace {

WebInput& self(void* data) {
    return *static_cast<WebInput*>(data);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    WebInput& input = self(data);
    // Still reported as handled, so the browser's own touch behaviour stays off while input is
    // dropped. The tracker is not told either; hide() has emptied it already.
    if (!input.accepting()) return EM_TRUE;
    std::vector<Pointer> changed;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The event also lists fingers that stayed as they were. With two fingers down and one
        // moving, just the moving one is passed on.
        if (t.isChanged == 0) continue;
        changed.push_back(
            {t.identifier, static_cast<float>(t.clientX), static_cast<float>(t.clientY)});
    }
    TouchTracker& touches = input.touches();
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.queue(TouchPhase::Began, touches.down(changed));
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input.queue(TouchPhase::Moved, touches.move(changed));
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            input.queue(TouchPhase::Ended, touches.up(changed));
            break;
        // Touchcancel, the fourth event registered with this callback. For the tracker it is a
        // finger going up like any other; the phase alone tells the engine the difference.
        default:
            input.queue(TouchPhase::Cancelled, touches.up(changed));
            break;
    }
    // Handled: no scrolling, zooming, long-press menu, nor mouse events made up from it.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    WebInput& input = self(data);
    // Browsers report button 0 for a move whatever is held down, so moves pass this test, while
    // the press and release of other buttons stop here.
    if (!input.accepting() || event->button != 0) return EM_FALSE;
    const Pointer mouse{TouchTracker::kMouse, static_cast<float>(event->clientX),
                        static_cast<float>(event->clientY)};
    TouchTracker& touches = input.touches();
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            input.queue(TouchPhase::Began, touches.down({&mouse, 1}));
            // The press is heard on the canvas and consumed. The move and the release return
            // EM_FALSE because they are heard on the whole window, where the rest of the page
            // still needs its default handling.
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            input.queue(TouchPhase::Moved, touches.move({&mouse, 1}));
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            input.queue(TouchPhase::Ended, touches.up({&mouse, 1}));
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

bool isBackKey(const EmscriptenKeyboardEvent* event) {
    return std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "Backspace") == 0;
}

// Back is queued on release, so a held key, which repeats its keydown, still gives one back. The
// key is swallowed even when input is not accepted.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    if (!isBackKey(event)) return EM_FALSE;
    // Swallowed both ways, so that Backspace never navigates the page away.
    if (type == EMSCRIPTEN_EVENT_KEYUP && self(data).accepting()) self(data).queueBack();
    return EM_TRUE;
}

}  // namespace

WebInput::WebInput(Engine& engine, std::string canvas)
    : m_engine(engine), m_canvas(std::move(canvas)) {}

// The browser holds a raw pointer to this object as callback data, so the listeners must go before
// it does.
WebInput::~WebInput() {
    detach();
}

void WebInput::attach() {
    if (m_attached) return;
    m_attached = true;
    listen(true);
    fb_back_install();
}

void WebInput::detach() {
    if (!m_attached) return;
    m_attached = false;
    listen(false);
}

// Emscripten takes a null callback as the removal of the listener, so both directions run through
// one list of targets and events. An event added here is thereby also removed by detach().
void WebInput::listen(bool on) {
    void* data = on ? this : nullptr;
    const auto touch = on ? onTouch : nullptr;
    const auto mouse = on ? onMouse : nullptr;
    const auto key = on ? onKey : nullptr;
    const char* canvas = m_canvas.c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, data, EM_TRUE, mouse);
    // Moves and the release are heard on the whole window, so a drag may leave the canvas.
    emscripten_set_mousemove_callback(window, data, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(window, data, EM_TRUE, mouse);
    emscripten_set_keydown_callback(window, data, EM_TRUE, key);
    emscripten_set_keyup_callback(window, data, EM_TRUE, key);
}

void WebInput::queue(TouchPhase phase, std::vector<TouchPoint> points) {
    if (!points.empty()) m_engine.queueTouches(phase, points);
}

void WebInput::queueBack() {
    m_engine.queueKey(kKeyBack, true);
}

void WebInput::hide() {
    // The engine ends the touches it has delivered as cancelled when the frames stop; here
    // the fingers are only forgotten, so that none of them lives on after the page is back.
    m_touches.releaseAll();
    m_hidden = true;
}

void WebInput::show() {
    m_hidden = false;
}

void WebInput::pollBackGesture() {
    // Taken before the gate is checked: gestures made while hidden are used up and dropped,
    // instead of arriving as a burst of backs after show().
    const int presses = fb_back_take();
    if (!accepting()) return;
    for (int i = 0; i < presses; ++i) queueBack();
}

}  // namespace fretbloom::engine
