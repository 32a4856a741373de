#pragma once
// The backend of headless runs and tests: no window, no sound device. It records what it is
// asked (draw calls, which sounds play) so that tests can look. A sound plays for the length
// its MP3 frame headers give, counted on the engine's clock while it is not paused; a file
// with no MP3 frame cannot be played, as a decoder would refuse it.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/backend.h"

namespace fretbloom::engine {

class HeadlessBackend : public Backend {
  public:
    struct SoundState {
        std::string path;
        bool loop = false;
        bool paused = false;
        int ticksLeft = 0;  // of its length, rounded up to whole ticks
    };

    void beginFrame(Color4B clear) override;
    void draw(const DrawList& list) override;
    void endFrame() override;

    bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                   float gain) override;
    // Each file once: every screen preloads its sounds again each time it is entered.
    void preloadSound(const std::string& path) override {
        if (std::find(m_preloaded.begin(), m_preloaded.end(), path) == m_preloaded.end())
            m_preloaded.push_back(path);
    }
    void keepSounds(const std::vector<std::string>& paths) override { m_kept = paths; }
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;
    void advanceClock(int ticks) override;

    [[nodiscard]] const std::map<int, SoundState>& sounds() const { return m_sounds; }
    // Every file a preload asked for, in the order first asked.
    [[nodiscard]] const std::vector<std::string>& preloaded() const { return m_preloaded; }
    // What the last screen change said to keep.
    [[nodiscard]] const std::vector<std::string>& keptSounds() const { return m_kept; }
    [[nodiscard]] int drawCallsLastFrame() const { return m_lastCalls; }

  private:
    // Lengths by path: a sound played again is not read again.
    std::map<std::string, std::optional<int>> m_lengths;
    std::map<int, SoundState> m_sounds;
    std::vector<std::string> m_preloaded;
    std::vector<std::string> m_kept;
    int m_calls = 0;
    int m_lastCalls = 0;
};

}  // namespace fretbloom::engine
