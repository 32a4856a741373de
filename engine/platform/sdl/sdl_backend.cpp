#include "engine/platform/sdl/sdl_backend.h"

#include "engine/image.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/trace.h"

namespace fretbloom::engine {

SdlBackend::SdlBackend(SDL_Renderer* renderer, SdlAudio* audio)
    : m_renderer(renderer), m_audio(audio) {}

SdlBackend::~SdlBackend() {
    for (auto& [id, entry] : m_textures) SDL_DestroyTexture(entry.texture);
}

void SdlBackend::beginFrame(Color4B clear) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = static_cast<int>(kDesignWidth);
        h = static_cast<int>(kDesignHeight);
    }
    m_scaleX = static_cast<float>(w) / kDesignWidth;
    m_scaleY = static_cast<float>(h) / kDesignHeight;
    m_outputHeight = static_cast<float>(h);
    m_calls = 0;
    // On the CPU path a clear is a pass over every pixel; a covered frame needs none.
    if (clear.a == 0) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

SdlBackend::Texture* SdlBackend::textureFor(const Image& image) {
    auto it = m_textures.find(image.id());
    if (it != m_textures.end() && it->second.generation == image.generation()) {
        return &it->second;
    }
    const int w = image.width();
    const int h = image.height();
    const std::vector<std::uint8_t>& pixels = image.pixels();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * h * 4) {
        // The core hands out a placeholder for pictures it cannot read, so this is a
        // programming error (an empty label draws nothing and lands here too).
        if (!m_warnedBadImage && (w > 0 && h > 0)) {
            note("sdl: image %llu has %zu bytes for %d x %d pixels; not drawn",
                 static_cast<unsigned long long>(image.id()), pixels.size(), w, h);
            m_warnedBadImage = true;
        }
        return nullptr;
    }
    if (it != m_textures.end() && (it->second.width != w || it->second.height != h)) {
        SDL_DestroyTexture(it->second.texture);
        m_textures.erase(it);
        it = m_textures.end();
    }
    if (it == m_textures.end()) {
        SDL_Texture* texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture == nullptr) {
            note("sdl: cannot make a %d x %d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        it = m_textures.emplace(image.id(), Texture{texture, 0, w, h}).first;
    }
    SDL_UpdateTexture(it->second.texture, nullptr, pixels.data(), w * 4);
    it->second.generation = image.generation();
    ++m_uploads;
    return &it->second;
}

void SdlBackend::drawTriangles(const Image& image, std::span<const Vertex> vertices) {
    if (vertices.size() < 3) return;
    Texture* entry = textureFor(image);
    if (entry == nullptr) return;
    SDL_Texture* texture = entry->texture;
    m_scratch.resize(vertices.size());
    bool solid = image.opaque();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        solid = solid && v.color.a == 255;
        SDL_Vertex& out = m_scratch[i];
        out.position.x = v.x * m_scaleX;
        out.position.y = m_outputHeight - v.y * m_scaleY;
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    }
    // An opaque picture drawn fully opaque needs no blending, and the CPU path then copies.
    const SDL_BlendMode mode = solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != entry->mode) {
        SDL_SetTextureBlendMode(texture, mode);
        entry->mode = mode;
    }
    const int count = static_cast<int>(vertices.size() - vertices.size() % 3);
    if (SDL_RenderGeometry(m_renderer, texture, m_scratch.data(), count, nullptr, 0) != 0 &&
        !m_warnedGeometry) {
        note("sdl: cannot draw triangles: %s", SDL_GetError());
        m_warnedGeometry = true;
    }
    ++m_calls;
}

void SdlBackend::endFrame() {
    m_lastCalls = m_calls;
    SDL_RenderFlush(m_renderer);
}

void SdlBackend::present() {
    SDL_RenderPresent(m_renderer);
}

void SdlBackend::forgetImage(std::uint64_t id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    m_textures.erase(it);
}

bool SdlBackend::playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                           float gain) {
    return m_audio != nullptr && m_audio->play(id, path, loop, pitch, pan, gain);
}

void SdlBackend::preloadSound(const std::string& path) {
    if (m_audio != nullptr) m_audio->preload(path);
}

void SdlBackend::stopSound(int id) {
    if (m_audio != nullptr) m_audio->stop(id);
}

void SdlBackend::stopAllSounds() {
    if (m_audio != nullptr) m_audio->stopAll();
}

void SdlBackend::pauseAllSounds() {
    if (m_audio != nullptr) m_audio->pauseAll();
}

void SdlBackend::resumeAllSounds() {
    if (m_audio != nullptr) m_audio->resumeAll();
}

bool SdlBackend::isSoundPlaying(int id) const {
    return m_audio != nullptr && m_audio->isPlaying(id);
}

}  // namespace fretbloom::engine
