/*
 * Each play takes a fresh id and a trace line before its file is looked at, so both exist even
 * when nothing sounds. The path then goes to the backend under that id, which the stop and
 * isPlaying calls hand back later. With no backend, plays and stops are still traced. Preloaded
 * paths gather in a list that screenChanged passes on and empties, so a new screen has to preload
 * before that call.
 */
#include "engine/audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/mp3_length.h"
#include "engine/platform/backend.h"
#include "engine/trace.h"

namespace fretbloom::engine {

Audio::Audio(Backend* backend, Trace* trace, std::string resourcesDir)
    : m_backend(backend), m_trace(trace), m_dir(std::move(resourcesDir)) {}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const int id = m_nextId++;
    m_trace->line("sound", formatString("play \"%s\" id=%d", file.c_str(), id));
    const std::string path = (std::filesystem::path(m_dir) / file).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // insert().second is true just for a new name, so repeated plays of a missing file add
        // "play" lines but no second report.
        if (m_missing.insert(file).second) reportMissingAsset(file, path);
        return id;
    }
    // An MP3 file with no frame in it is as unreadable to every backend as no file at all.
    const bool mp3 = file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0;
    // The order of the tests matters: m_checked lets the frame search run once per name. A failed
    // search does not return, so the backend is still asked to play the file.
    if (mp3 && m_checked.insert(file).second && !mp3FileSeconds(path)) {
        m_missing.insert(file);
        reportMissingAsset(file, path);
    }
    // Undecodable, or no device: the trace says so, as the backend has said why.
    if (m_backend != nullptr && !m_backend->playSound(id, path, loop, pitch, pan, gain))
        m_trace->line("sound", formatString("silent id=%d", id));
    return id;
}

void Audio::preloadEffects(const std::vector<std::string>& files) {
    if (m_backend == nullptr) return;
    for (const std::string& file : files) {
        const std::string path = (std::filesystem::path(m_dir) / file).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        m_backend->preloadSound(path);
        // A path enters the list once, though the backend is asked to preload it each time.
        if (std::find(m_preloaded.begin(), m_preloaded.end(), path) == m_preloaded.end())
            m_preloaded.push_back(path);
    }
}

void Audio::screenChanged() {
    if (m_backend != nullptr) m_backend->keepSounds(m_preloaded);
    m_preloaded.clear();
}

void Audio::stopEffect(int id) {
    m_trace->line("sound", formatString("stop id=%d", id));
    if (m_backend != nullptr) m_backend->stopSound(id);
}

void Audio::stopAllEffects() {
    m_trace->line("sound", "stopall");
    if (m_backend != nullptr) m_backend->stopAllSounds();
}

void Audio::pauseAllEffects() {
    m_trace->line("sound", "pauseall");
    if (m_backend != nullptr) m_backend->pauseAllSounds();
}

void Audio::resumeAllEffects() {
    m_trace->line("sound", "resumeall");
    if (m_backend != nullptr) m_backend->resumeAllSounds();
}

bool Audio::isPlaying(int id) const {
    return m_backend != nullptr && m_backend->isSoundPlaying(id);
}

void Audio::pauseBackgroundMusic() {}

void Audio::resumeBackgroundMusic() {}

}  // namespace fretbloom::engine
