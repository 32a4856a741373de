#pragma once
// The backend of headless runs and tests: no window, no sound device. It records what it is
// asked (draw calls, which sounds play) so that tests can look, and nothing else.

#include <map>
#include <string>
#include <vector>

#include "engine/platform/backend.h"

namespace fretbloom::engine {

class HeadlessBackend : public Backend {
  public:
    struct SoundState {
        std::string path;
        bool paused = false;
    };

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Image& image, std::span<const Vertex> vertices) override;
    void endFrame() override;

    bool playSound(int id, const std::string& path, float pitch, float pan, float gain) override;
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;

    [[nodiscard]] const std::map<int, SoundState>& sounds() const { return m_sounds; }
    [[nodiscard]] int drawCallsLastFrame() const { return m_lastCalls; }
    [[nodiscard]] std::size_t verticesLastFrame() const { return m_lastVertices; }

  private:
    std::map<int, SoundState> m_sounds;
    int m_calls = 0;
    int m_lastCalls = 0;
    std::size_t m_vertices = 0;
    std::size_t m_lastVertices = 0;
};

}  // namespace fretbloom::engine
