#pragma once
// The core's draw lists through GLES2, shared by the desktop (an OpenGL ES 2 context, or GL 2.1
// with the same shaders) and the browser (WebGL 1): one shader pair, one vertex and one index
// buffer filled once a frame, a texture per image id uploaded again only when the image's
// generation changes (the picture's own pixels are let go once its texture holds them), and
// blending only for the batches that need it. The 1024 x 768 design
// surface is stretched to the output by exact fit. Every call, the constructor and destructor
// included, needs the renderer's context current.

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>

#include "engine/platform/backend.h"

namespace fretbloom::engine {

class Gles2Renderer {
  public:
    Gles2Renderer();
    ~Gles2Renderer();
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // False when the shaders did not build: nothing can be drawn (the log says why).
    [[nodiscard]] bool ready() const { return m_ready; }
    // The drawing buffer's size in pixels; every frame fills it whole.
    void setOutputSize(int width, int height);

    void beginFrame(Color4B clear);
    void draw(const DrawList& list);
    void endFrame();
    void forgetImage(std::uint64_t id);
    // The context was lost and is back with none of its names: the program and buffers are
    // made again, and every texture as its picture is next drawn.
    void contextRestored();

    [[nodiscard]] std::size_t textureCount() const { return m_textures.size(); }
    [[nodiscard]] std::uint64_t uploads() const { return m_uploads; }
    [[nodiscard]] int drawCallsLastFrame() const { return m_lastCalls; }

  private:
    struct Texture {
        GLuint name = 0;
        std::uint32_t generation = 0;
        int width = 0;
        int height = 0;
    };

    void setUp();
    GLuint textureFor(const Image& image);
    // Puts the list's vertices and indices into the buffers, growing them when short.
    void upload(const DrawList& list);
    void setBlending(bool on);

    bool m_ready = false;
    GLuint m_program = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::size_t m_vertexBytes = 0;  // the buffers' sizes
    std::size_t m_indexBytes = 0;
    bool m_blending = true;
    std::unordered_map<std::uint64_t, Texture> m_textures;
    int m_width = 1024;
    int m_height = 768;
    std::uint64_t m_uploads = 0;
    int m_calls = 0;
    int m_lastCalls = 0;
    bool m_warnedBadImage = false;
};

}  // namespace fretbloom::engine
