#pragma once
// What the desktop asks of a backend beyond the engine's interface: sound through an optional
// SdlAudio (silent without one), showing the frame drawn, and the size it is drawn at. The
// desktop draws with SdlBackend (an SDL renderer: the CPU path, and shots) or with GlBackend
// (our own GLES2 drawing on the window's GL context).

#include <cstdint>
#include <string>

#include "engine/platform/backend.h"
#include "engine/types.h"

namespace fretbloom::engine {

class SdlAudio;

class DesktopBackend : public Backend {
  public:
    // The surface every vertex is given in, y up.
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;

    explicit DesktopBackend(SdlAudio* audio) : m_audio(audio) {}

    bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                   float gain) override;
    void preloadSound(const std::string& path) override;
    void keepSounds(const std::vector<std::string>& paths) override;
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;

    // Shows what was drawn since beginFrame (window backends only).
    virtual void present() = 0;
    // The drawing's size in pixels: the physical window the game is told of.
    [[nodiscard]] virtual Size outputSize() const = 0;
    // Texture uploads since the backend was made; a label whose text is unchanged adds none.
    [[nodiscard]] std::uint64_t uploads() const { return m_uploads; }
    [[nodiscard]] int drawCallsLastFrame() const { return m_lastCalls; }

  protected:
    std::uint64_t m_uploads = 0;
    int m_calls = 0;
    int m_lastCalls = 0;

  private:
    SdlAudio* m_audio;
};

}  // namespace fretbloom::engine
