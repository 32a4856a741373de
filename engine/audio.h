#pragma once
// Sound effects by file name. Every play returns a new id, never reused in the process, so a
// stale id can stop nothing else. Files come from the resources folder; a missing one, or one
// with no MP3 frame in it, is traced once as "asset missing" and stays silent; one the
// backend cannot play is traced "sound silent id=N". A looping effect plays until it is
// stopped.

#include <set>
#include <string>
#include <vector>

namespace fretbloom::engine {

class Backend;
class Trace;

class Audio {
  public:
    Audio(Backend* backend, Trace* trace, std::string resourcesDir);

    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    // Has the backend decode the files ahead: a screen names at set-up the sounds its taps
    // play. A missing file is left for its first play to report.
    void preloadEffects(const std::vector<std::string>& files);
    // The screen changed: the backend keeps the sounds preloaded since the last change (the
    // new screen's) and may let the others go.
    void screenChanged();
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    [[nodiscard]] bool isPlaying(int id) const;

    // The game plays no music; these exist for the application's background calls.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    void setBackend(Backend* backend) { m_backend = backend; }

  private:
    Backend* m_backend;
    Trace* m_trace;
    std::string m_dir;
    int m_nextId = 1;
    std::set<std::string> m_missing;
    std::set<std::string> m_checked;       // files whose frames were looked at
    std::vector<std::string> m_preloaded;  // since the last screen change
};

}  // namespace fretbloom::engine
