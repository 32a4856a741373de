/*
 * Runs the game from the browser's animation frames and carries page events to it. The calls come
 * in the order open(), prepare(), run(); from then on the browser calls back with the WebHost as
 * user data. animationFrame() turns elapsed time into fixed ticks, then checks for the end and
 * draws. Pausing, hiding and a lost context are separate flags: the first two stop the ticks of
 * animation frames, the third stops drawing alone.
 */
#include "engine/platform/web/web_host.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/platform/web/browser.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

// Set by prepare() and cleared by the destructor; while it is null the pause, resume and step
// hooks do nothing.
WebHost* g_host = nullptr;

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebHost*>(data)->visibilityChanged(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<WebHost*>(data)->resized();
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* data) {
    static_cast<WebHost*>(data)->resized();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* data) {
    static_cast<WebHost*>(data)->contextLost();
    return EM_TRUE;  // handled: the browser may give the context back
}

EM_BOOL onContextRestored(int, const void*, void* data) {
    static_cast<WebHost*>(data)->contextRestored();
    return EM_TRUE;
}

void onAnimationFrame(void* data) {
    static_cast<WebHost*>(data)->animationFrame(emscripten_get_now());
}

}  // namespace

WebHost::WebHost(std::string canvas) : m_canvas(std::move(canvas)) {}

WebHost::~WebHost() {
    if (g_host == this) g_host = nullptr;
}

bool WebHost::open(const ContextAttributes& attributes) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The canvas shows the game alone: no alpha to blend with the page behind it.
    attrs.alpha = EM_FALSE;
    attrs.depth = attributes.depth > 0 ? EM_TRUE : EM_FALSE;
    attrs.stencil = attributes.stencil > 0 ? EM_TRUE : EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // Version 1 is WebGL 1, the counterpart of the OpenGL ES 2.0 that the renderer uses.
    attrs.majorVersion = 1;
    m_context = emscripten_webgl_create_context(m_canvas.c_str(), &attrs);
    if (m_context <= 0) {
        note("web: this browser cannot draw with WebGL (error %d)", m_context);
        return false;
    }
    // glGetString and the backend need a current context, so this comes before both.
    emscripten_webgl_make_context_current(m_context);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    note("web: drawing with WebGL on %s", renderer != nullptr ? renderer : "an unknown renderer");
    m_backend = std::make_unique<WebBackend>();
    emscripten_set_webglcontextlost_callback(m_canvas.c_str(), this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(m_canvas.c_str(), this, EM_FALSE,
                                                 onContextRestored);
    return true;
}

void WebHost::contextLost() {
    m_contextLost = true;
    note("web: the browser took the drawing context away; the game goes on undrawn");
}

void WebHost::contextRestored() {
    // The context must be current before the backend remakes its resources, and the flag must fall
    // before draw(), which skips a lost context.
    emscripten_webgl_make_context_current(m_context);
    m_backend->contextRestored();
    m_contextLost = false;
    note("web: the drawing context is back");
    if (m_engine != nullptr && !m_ended) draw();
}

Size WebHost::prepare(Engine& engine) {
    m_engine = &engine;
    g_host = this;
    // The clock captures this, so the host must outlive its use by the trace.
    engine.trace().setClock([this] { return m_ticks + m_hiddenTicks; });
    // The input and m_engine must be in place before resized(), which hands the sizes to both.
    m_input = std::make_unique<WebInput>(engine, m_canvas);
    resized();
    return engine.director().frameSize();
}

void WebHost::run(const WebCallbacks& callbacks, bool startPaused) {
    m_callbacks = callbacks;
    m_paused = startPaused;
    m_input->attach();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, onOrientation);
    m_step.restart();
    draw();
    // A page opened behind another tab starts in the background.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden != 0) {
        visibilityChanged(true);
    }
    // The game may have ended by now, and then the loop is not started.
    finishIfEnded();
    // A rate of 0 means requestAnimationFrame, and EM_FALSE lets run() return.
    if (!m_ended) emscripten_set_main_loop_arg(onAnimationFrame, this, 0, EM_FALSE);
}

void WebHost::resized() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(m_canvas.c_str(), &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    // The drawing buffer is in physical pixels, the input in CSS pixels: 800 x 600 at a ratio of
    // 1.5 gives a buffer of 1200 x 900 while pointers still use 800 x 600.
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    emscripten_set_canvas_element_size(m_canvas.c_str(), width, height);
    if (m_backend) m_backend->setOutputSize(width, height);
    if (m_input) m_input->setViewSize(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    if (m_engine != nullptr) {
        m_engine->director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    }
    // Resizing a canvas clears it, so the frame is drawn again at once.
    if (m_engine != nullptr && !m_ended) draw();
}

void WebHost::tick() {
    ++m_ticks;
    m_engine->frame();
}

void WebHost::draw() {
    if (m_backend && !m_contextLost) m_engine->render(*m_backend);
}

void WebHost::animationFrame(double now) {
    if (m_ended) return;
    // A negative m_lastFrame marks a fresh start, whose first frame counts no time.
    const double elapsed = m_lastFrame < 0 ? 0 : now - m_lastFrame;
    m_lastFrame = now;
    m_input->pollBackGesture();
    if (!m_paused && !m_hidden) {
        // The times are in milliseconds; times 1e6 gives nanoseconds, so 16.7 ms is passed as
        // 16,700,000.
        const int ticks = m_step.advance(static_cast<std::int64_t>(elapsed * 1e6));
        // The end is checked before each tick, so a batch stops where the game ended.
        for (int i = 0; i < ticks && !m_engine->director().hasEnded(); ++i) tick();
    }
    m_backend->reportSoundFailures();
    finishIfEnded();
    if (!m_ended && !m_hidden) draw();
}

void WebHost::resume() {
    m_paused = false;
    // Restarting the step and forgetting the last frame keeps the paused time from coming back as
    // a burst of ticks.
    m_step.restart();
    m_lastFrame = -1;
}

void WebHost::step(int ticks) {
    if (m_ended || m_engine == nullptr) return;
    m_input->pollBackGesture();
    for (int i = 0; i < ticks && !m_engine->director().hasEnded(); ++i) tick();
    m_backend->reportSoundFailures();
    finishIfEnded();
    if (!m_ended) draw();
}

void WebHost::visibilityChanged(bool hidden) {
    // A repeated report would reset m_hiddenSince and run the callbacks twice, so only a change
    // counts.
    if (m_ended || hidden == m_hidden) return;
    m_hidden = hidden;
    if (hidden) {
        m_input->hide();
        m_hiddenSince = emscripten_get_now();
        if (m_callbacks.background) m_callbacks.background();
    } else {
        // With the clock stopped by the hook, the steps asked for while hidden are the time.
        const double away = m_paused ? 0.0 : emscripten_get_now() - m_hiddenSince;
        // Time away becomes ticks at 60 a second, rounded down: 2,000 ms adds 120. It is added
        // before the foreground callback, so that anything traced there carries the later time. A
        // negative span counts as 0, since the sum is unsigned.
        m_hiddenTicks += static_cast<std::uint64_t>(std::max(0.0, away) * 60.0 / 1000.0);
        m_input->show();
        if (m_callbacks.foreground) m_callbacks.foreground();
        m_step.restart();
        m_lastFrame = -1;
    }
}

void WebHost::finishIfEnded() {
    if (m_ended || !m_engine->director().hasEnded()) return;
    // The flag goes first, so calls that arrive during the shutdown return early. The page is told
    // last, once input, listeners and loop are gone.
    m_ended = true;
    m_input->detach();
    emscripten_html5_remove_all_event_listeners();
    emscripten_cancel_main_loop();
    fb_page_ended();
}

}  // namespace fretbloom::engine

// The step-and-pause hook, called from the page (and the browser test).
extern "C" {

EMSCRIPTEN_KEEPALIVE void fretbloom_pause() {
    if (fretbloom::engine::g_host != nullptr) fretbloom::engine::g_host->pause();
}

EMSCRIPTEN_KEEPALIVE void fretbloom_resume() {
    if (fretbloom::engine::g_host != nullptr) fretbloom::engine::g_host->resume();
}

EMSCRIPTEN_KEEPALIVE void fretbloom_step(int ticks) {
    if (fretbloom::engine::g_host != nullptr) fretbloom::engine::g_host->step(ticks);
}

EMSCRIPTEN_KEEPALIVE double fretbloom_ticks() {
    // A double reaches JavaScript as a plain number, exact up to 2^53; -1 means no host is set.
    return fretbloom::engine::g_host != nullptr
               ? static_cast<double>(fretbloom::engine::g_host->ticks())
               : -1.0;
}

EMSCRIPTEN_KEEPALIVE void fretbloom_audio_report() {
    fb_audio_report();
}
}
