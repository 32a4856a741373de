#include "engine/platform/headless/headless_backend.h"

namespace fretbloom::engine {

void HeadlessBackend::beginFrame(Color4B) {
    m_calls = 0;
    m_vertices = 0;
}

void HeadlessBackend::drawTriangles(const Image&, std::span<const Vertex> vertices) {
    ++m_calls;
    m_vertices += vertices.size();
}

void HeadlessBackend::endFrame() {
    m_lastCalls = m_calls;
    m_lastVertices = m_vertices;
}

bool HeadlessBackend::playSound(int id, const std::string& path, float, float, float) {
    m_sounds[id] = {path, false};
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

bool HeadlessBackend::isSoundPlaying(int id) const {
    const auto it = m_sounds.find(id);
    return it != m_sounds.end() && !it->second.paused;
}

}  // namespace fretbloom::engine
