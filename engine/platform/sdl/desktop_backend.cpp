/*
 * Forwards each sound call to the SdlAudio given at construction, under the same null check.
 * Without one, commands do nothing and the two calls that return a value answer false.
 */
#include "engine/platform/sdl/desktop_backend.h"

#include "engine/platform/sdl/sdl_audio.h"

namespace fretbloom::engine {

bool DesktopBackend::playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                               float gain) {
    // A caller cannot tell a missing SdlAudio from a sound that failed to start: both give false.
    return m_audio != nullptr && m_audio->play(id, path, loop, pitch, pan, gain);
}

void DesktopBackend::preloadSound(const std::string& path) {
    if (m_audio != nullptr) m_audio->preload(path);
}

void DesktopBackend::keepSounds(const std::vector<std::string>& paths) {
    if (m_audio != nullptr) m_audio->keep(paths);
}

void DesktopBackend::stopSound(int id) {
    if (m_audio != nullptr) m_audio->stop(id);
}

void DesktopBackend::stopAllSounds() {
    if (m_audio != nullptr) m_audio->stopAll();
}

void DesktopBackend::pauseAllSounds() {
    if (m_audio != nullptr) m_audio->pauseAll();
}

void DesktopBackend::resumeAllSounds() {
    if (m_audio != nullptr) m_audio->resumeAll();
}

bool DesktopBackend::isSoundPlaying(int id) const {
    return m_audio != nullptr && m_audio->isPlaying(id);
}

}  // namespace fretbloom::engine
