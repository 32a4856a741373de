/*
 * Turns the core's draw lists into SDL triangle calls. beginFrame() measures the output and sets
 * the scales that draw() then applies to each vertex, so it must run first, and again after a
 * resize. For each batch, draw() asks textureFor() for the picture's texture, which is made or
 * refilled there when missing or out of date. endFrame() hands the queued work to the renderer,
 * and present() is a separate step that shows it. Textures stay in a map by image id until
 * forgetImage() or the destructor destroys them.
 */
#include "engine/platform/sdl/sdl_backend.h"

#include <cstddef>

#include "engine/image.h"
#include "engine/trace.h"

namespace fretbloom::engine {

// SDL reads the tint in place, four bytes a vertex.
static_assert(sizeof(Color4B) == sizeof(SDL_Color) &&
              offsetof(Color4B, a) == offsetof(SDL_Color, a));

SdlBackend::SdlBackend(SDL_Renderer* renderer, SdlAudio* audio, Pixels pixels)
    : DesktopBackend(audio), m_renderer(renderer), m_pixels(pixels) {}

SdlBackend::~SdlBackend() {
    // SDL_DestroyRenderer frees a renderer's textures too, so this has to run while the renderer
    // still exists.
    for (auto& [id, entry] : m_textures) SDL_DestroyTexture(entry.texture);
}

Size SdlBackend::outputSize() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        // A failed query or an empty output yields the design size, which makes both scales 1 and
        // never 0.
        return {kDesignWidth, kDesignHeight};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::beginFrame(Color4B clear) {
    const Size output = outputSize();
    // The axes scale independently: an output of 2048 x 768 gives 2 across and 1 down, so the
    // picture is stretched, not letterboxed.
    m_scaleX = output.width / kDesignWidth;
    m_scaleY = output.height / kDesignHeight;
    m_outputHeight = output.height;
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
    // Read before pixels() is called, since that call may bring released pixels back and the
    // answer would then be lost.
    const bool held = image.holdsPixels();
    const std::vector<std::uint8_t>& pixels = image.pixels();
    // The cast comes first so that the product is computed in size_t and not in int.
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
    // An SDL texture cannot change size. A new generation of the same size keeps its texture and
    // only has the contents replaced.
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
        // Generation 0 is only a filler, as the real one is stored after the upload below. The
        // entry's default mode matches the blend mode just set.
        it = m_textures.emplace(image.id(), Texture{texture, 0, w, h}).first;
    }
    SDL_UpdateTexture(it->second.texture, nullptr, pixels.data(), w * 4);
    it->second.generation = image.generation();
    ++m_uploads;
    // LeaveAsFound drops the pixels only if they were absent on entry; Release drops them in
    // either case.
    if (m_pixels == Pixels::Release || !held) image.releasePixels();
    return &it->second;
}

void SdlBackend::draw(const DrawList& list) {
    for (const DrawBatch& batch : list.batches) {
        if (batch.indexCount < 3 || batch.image == nullptr) continue;
        Texture* entry = textureFor(*batch.image);
        if (entry == nullptr) continue;
        const std::span<const Vertex> vertices = list.verticesOf(batch);
        m_positions.resize(vertices.size() * 2);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            m_positions[2 * i] = vertices[i].x * m_scaleX;
            // Design y grows upwards and SDL's downwards, hence the flip: with an output 1536 high
            // and a scale of 2, y = 100 lands at 1336.
            m_positions[2 * i + 1] = m_outputHeight - vertices[i].y * m_scaleY;
        }
        // An opaque picture drawn fully opaque needs no blending, and the CPU path then copies.
        const SDL_BlendMode mode = batch.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // The mode belongs to the texture, which several batches may share, so the last one set is
        // remembered and SDL is called only on a change.
        if (mode != entry->mode) {
            SDL_SetTextureBlendMode(entry->texture, mode);
            entry->mode = mode;
        }
        const Vertex& first = vertices.front();
        const auto stride = static_cast<int>(sizeof(Vertex));
        // SDL refuses an index count that is not a multiple of 3, so a partial triangle is cut
        // off: 8 indices become 6.
        const int indices = static_cast<int>(batch.indexCount - batch.indexCount % 3);
        if (SDL_RenderGeometryRaw(m_renderer, entry->texture, m_positions.data(), 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(&first.color), stride,
                                  &first.u, stride, static_cast<int>(vertices.size()),
                                  list.indicesOf(batch).data(), indices,
                                  sizeof(VertexIndex)) != 0 &&
            !m_warnedGeometry) {
            note("sdl: cannot draw triangles: %s", SDL_GetError());
            m_warnedGeometry = true;
        }
        ++m_calls;
    }
}

void SdlBackend::endFrame() {
    m_lastCalls = m_calls;
    // With batching on, draw calls may still be queued; the flush runs them even when no present()
    // follows.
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

}  // namespace fretbloom::engine
