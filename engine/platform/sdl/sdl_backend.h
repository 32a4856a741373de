#pragma once
// The SDL2 backend: draws the core's triangles with SDL_RenderGeometry on a renderer it does
// not own (a window's, or a software renderer on a surface for shots), stretching the
// 1024 x 768 design surface to the renderer's output by exact fit. Textures are kept per
// image id and uploaded again only when the image's generation changes. Sound goes to an
// optional SdlAudio; without one the backend is silent.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/backend.h"

namespace fretbloom::engine {

class SdlAudio;

class SdlBackend : public Backend {
  public:
    // The surface every vertex is given in, y up.
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;

    // The renderer must outlive the backend; audio may be null.
    explicit SdlBackend(SDL_Renderer* renderer, SdlAudio* audio = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Image& image, std::span<const Vertex> vertices) override;
    void endFrame() override;
    void forgetImage(std::uint64_t id) override;

    bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                   float gain) override;
    void preloadSound(const std::string& path) override;
    void stopSound(int id) override;
    void stopAllSounds() override;
    void pauseAllSounds() override;
    void resumeAllSounds() override;
    [[nodiscard]] bool isSoundPlaying(int id) const override;

    // Shows what was drawn since beginFrame (window renderers only).
    void present();

    [[nodiscard]] SDL_Renderer* renderer() const { return m_renderer; }
    [[nodiscard]] std::size_t textureCount() const { return m_textures.size(); }
    // Texture uploads since the backend was made; a label whose text is unchanged adds none.
    [[nodiscard]] std::uint64_t uploads() const { return m_uploads; }
    [[nodiscard]] int drawCallsLastFrame() const { return m_lastCalls; }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint32_t generation = 0;
        int width = 0;
        int height = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    };

    Texture* textureFor(const Image& image);

    SDL_Renderer* m_renderer;
    SdlAudio* m_audio;
    std::unordered_map<std::uint64_t, Texture> m_textures;
    std::vector<SDL_Vertex> m_scratch;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_outputHeight = 768.0f;
    std::uint64_t m_uploads = 0;
    int m_calls = 0;
    int m_lastCalls = 0;
    bool m_warnedBadImage = false;
    bool m_warnedGeometry = false;
};

}  // namespace fretbloom::engine
