#pragma once
// The web backend: the core's triangles through WebGL (the GLES2 interface) on the page's
// canvas, stretched from the 1024 x 768 design surface to the drawing buffer by exact fit, and
// sound through Web Audio (library_fretbloom.js). Textures are kept per image id and uploaded
// again only when the image's generation changes. Make it once the GL context is current.

#include <GLES2/gl2.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/platform/backend.h"

namespace fretbloom::engine {

class WebBackend : public Backend {
  public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The drawing buffer's size in pixels; every frame fills it whole.
    void setOutputSize(int width, int height);

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Image& image, std::span<const Vertex> vertices) override;
    void endFrame() override;
    void forgetImage(std::uint64_t id) override;

    bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                   float gain) override;
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;

    // One log line for each sound file the browser could not decode since the last call.
    void reportSoundFailures();
    // The browser gave back a GL context it had taken away (a phone short of memory): the
    // program and every texture are made again, the latter as the pictures are next drawn.
    void contextRestored();

  private:
    struct Texture {
        GLuint name = 0;
        std::uint32_t generation = 0;
        int width = 0;
        int height = 0;
    };

    void setUpDrawing();
    GLuint textureFor(const Image& image);

    GLuint m_program = 0;
    GLuint m_buffer = 0;
    GLint m_scaleUniform = -1;
    std::unordered_map<std::uint64_t, Texture> m_textures;
    int m_width = 1024;
    int m_height = 768;
    bool m_audio = false;
    bool m_warnedBadImage = false;
};

}  // namespace fretbloom::engine
