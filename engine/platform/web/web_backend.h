#pragma once
// The web backend: the core's draw lists through WebGL with the shared GLES2 renderer, on the
// page's canvas, and sound through Web Audio (library_fretbloom.js). Make it once the GL
// context is current.

#include <cstdint>
#include <string>

#include "engine/platform/backend.h"
#include "engine/platform/gles2/gles2_renderer.h"

namespace fretbloom::engine {

class WebBackend : public Backend {
  public:
    WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The drawing buffer's size in pixels; every frame fills it whole.
    void setOutputSize(int width, int height) { m_renderer.setOutputSize(width, height); }

    void beginFrame(Color4B clear) override { m_renderer.beginFrame(clear); }
    void draw(const DrawList& list) override { m_renderer.draw(list); }
    void endFrame() override;
    void forgetImage(std::uint64_t id) override { m_renderer.forgetImage(id); }

    bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                   float gain) override;
    void preloadSound(const std::string& path) override;
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;

    // One log line for each sound file the browser could not decode since the last call.
    void reportSoundFailures();
    // The browser gave back a GL context it had taken away (a phone short of memory): the
    // program and every texture are made again, the latter as the pictures are next drawn.
    void contextRestored() { m_renderer.contextRestored(); }

  private:
    Gles2Renderer m_renderer;
    bool m_audio = false;
};

}  // namespace fretbloom::engine
