/*
 * Turns sound and drawing requests into bookkeeping. playSound enters a sound in m_sounds with its
 * length in ticks, advanceClock counts that down and removes it at zero, and the pause calls only
 * flip a flag that stops the count. Batches gather in m_calls between beginFrame and endFrame,
 * which publishes the total.
 */
#include "engine/platform/headless/headless_backend.h"

#include <cmath>

#include "engine/mp3_length.h"

namespace fretbloom::engine {

void HeadlessBackend::beginFrame(Color4B) {
    m_calls = 0;
}

void HeadlessBackend::draw(const DrawList& list) {
    m_calls += static_cast<int>(list.batches.size());
}

void HeadlessBackend::endFrame() {
    m_lastCalls = m_calls;
}

bool HeadlessBackend::playSound(int id, const std::string& path, bool loop, float, float, float) {
    auto known = m_lengths.find(path);
    if (known == m_lengths.end()) {
        // An empty optional is cached as well, so a file with no length is refused again without
        // being read.
        std::optional<int> ticks;
        // Part ticks round up: 0.51 s is 30.6, so 31. The 1e-9 stops floating-point noise just
        // above a whole number from adding a tick.
        if (const auto seconds = mp3FileSeconds(path))
            ticks = static_cast<int>(std::ceil(*seconds * 60.0 - 1e-9));
        known = m_lengths.emplace(path, ticks).first;
    }
    if (!known->second) return false;
    // An id already in use is overwritten and starts again, unpaused.
    m_sounds[id] = {path, loop, false, *known->second};
    return true;
}

void HeadlessBackend::stopSound(int id) {
    m_sounds.erase(id);
}

void HeadlessBackend::stopAllSounds() {
    m_sounds.clear();
}

void HeadlessBackend::pauseAllSounds() {
    for (auto& [id, s] : m_sounds) s.paused = true;
}

void HeadlessBackend::resumeAllSounds() {
    for (auto& [id, s] : m_sounds) s.paused = false;
}

void HeadlessBackend::advanceClock(int ticks) {
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        SoundState& s = it->second;
        if (!s.paused && !s.loop) s.ticksLeft -= ticks;
        it = (!s.loop && s.ticksLeft <= 0) ? m_sounds.erase(it) : std::next(it);
    }
}

bool HeadlessBackend::isSoundPlaying(int id) const {
    const auto it = m_sounds.find(id);
    return it != m_sounds.end() && !it->second.paused;
}

}  // namespace fretbloom::engine
