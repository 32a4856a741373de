#pragma once
// The desktop's GL path: the shared GLES2 renderer on a GL context of the window, OpenGL ES 2
// where the driver offers it and GL 2.1 (the same shaders) where not. The backend makes the
// context and releases it when it goes.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/gles2/gles2_renderer.h"
#include "engine/platform/sdl/desktop_backend.h"

namespace fretbloom::engine {

class GlBackend : public DesktopBackend {
  public:
    // A backend drawing into the window, which was made with SDL_WINDOW_OPENGL and must
    // outlive it; null, with the reason in error, when GL cannot draw there.
    static std::unique_ptr<GlBackend> create(SDL_Window* window, SdlAudio* audio,
                                             std::string& error);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void beginFrame(Color4B clear) override;
    void draw(const DrawList& list) override { m_renderer->draw(list); }
    void endFrame() override;
    void forgetImage(std::uint64_t id) override { m_renderer->forgetImage(id); }

    void present() override;
    [[nodiscard]] Size outputSize() const override;

    // "GLES2 on llvmpipe (...), OpenGL ES 3.2 Mesa 22.3.6" and the like, for the log.
    [[nodiscard]] const std::string& description() const { return m_description; }
    [[nodiscard]] std::size_t textureCount() const { return m_renderer->textureCount(); }

  private:
    GlBackend(SDL_Window* window, SDL_GLContext context, SdlAudio* audio);

    SDL_Window* m_window;
    SDL_GLContext m_context;
    std::unique_ptr<Gles2Renderer> m_renderer;
    std::string m_description;
};

}  // namespace fretbloom::engine
