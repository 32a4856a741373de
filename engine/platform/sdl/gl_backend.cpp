/*
 * Owns a GL context on the window and runs the shared renderer in it. create() finds a context and
 * hands it to the constructor, which makes it current before building the renderer; a renderer
 * that is not ready makes create() return null. Each frame then passes from beginFrame through
 * draw to endFrame, where the renderer's counters are copied into the base class, and present()
 * swaps the window.
 */
#include "engine/platform/sdl/gl_backend.h"

#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "unknown";
}

// Tries ES 2.0 first, then 2.1 compatibility. The major version stays at 2 from the first attempt,
// so only the profile and minor version change. When both fail, error holds both reasons.
SDL_GLContext makeContext(SDL_Window* window, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    if (SDL_GLContext es = SDL_GL_CreateContext(window)) return es;
    error = SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    if (SDL_GLContext gl = SDL_GL_CreateContext(window)) return gl;
    error = "no OpenGL ES 2 context (" + error + ") nor GL 2.1 (" + SDL_GetError() + ")";
    return nullptr;
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::create(SDL_Window* window, SdlAudio* audio,
                                             std::string& error) {
    SDL_GLContext context = makeContext(window, error);
    if (context == nullptr) return nullptr;
    std::unique_ptr<GlBackend> backend(new GlBackend(window, context, audio));
    if (!backend->m_renderer->ready()) {
        error = "the drawing program does not build on " + glText(GL_RENDERER);
        // Returning destroys the backend, and its destructor deletes the context, so nothing is
        // left to release here.
        return nullptr;
    }
    return backend;
}

GlBackend::GlBackend(SDL_Window* window, SDL_GLContext context, SdlAudio* audio)
    : DesktopBackend(audio), m_window(window), m_context(context) {
    SDL_GL_MakeCurrent(window, context);
    // No vsync: a swap that waits for the display would hold back input, and the loop paces
    // itself by waiting on input until the next tick.
    SDL_GL_SetSwapInterval(0);
    m_renderer = std::make_unique<Gles2Renderer>();
    m_description = "GLES2 on " + glText(GL_RENDERER) + ", " + glText(GL_VERSION);
}

GlBackend::~GlBackend() {
    // The renderer's names go while their context is still there.
    SDL_GL_MakeCurrent(m_window, m_context);
    m_renderer.reset();
    SDL_GL_DeleteContext(m_context);
}

Size GlBackend::outputSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // A window with no drawable area reports the design size, so callers never get a zero
    // dimension.
    if (w <= 0 || h <= 0) return {kDesignWidth, kDesignHeight};
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GlBackend::beginFrame(Color4B clear) {
    // The size is read again each frame, so a resized window takes effect at the next beginFrame.
    const Size output = outputSize();
    m_renderer->setOutputSize(static_cast<int>(output.width), static_cast<int>(output.height));
    m_renderer->beginFrame(clear);
}

void GlBackend::endFrame() {
    m_renderer->endFrame();
    m_lastCalls = m_renderer->drawCallsLastFrame();
    m_uploads = m_renderer->uploads();
}

void GlBackend::present() {
    SDL_GL_SwapWindow(m_window);
}

}  // namespace fretbloom::engine
