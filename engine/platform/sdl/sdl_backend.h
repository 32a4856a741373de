#pragma once
// The SDL2 renderer backend: draws the core's batches with SDL_RenderGeometryRaw on a renderer
// it does not own (a window's software renderer, the CPU path, or one on a surface for shots),
// stretching the 1024 x 768 design surface to the renderer's output by exact fit. Textures are
// kept per image id and uploaded again only when the image's generation changes.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/desktop_backend.h"

namespace fretbloom::engine {

class SdlBackend : public DesktopBackend {
  public:
    // How pictures' own pixels fare once a texture holds them: a window's backend lets them
    // go; a shot's leaves each as it found it, so that a headless run keeps its pictures and
    // a shot of the window gives back what it had to decode again.
    enum class Pixels { Release, LeaveAsFound };

    // The renderer must outlive the backend; audio may be null.
    explicit SdlBackend(SDL_Renderer* renderer, SdlAudio* audio = nullptr,
                        Pixels pixels = Pixels::LeaveAsFound);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void beginFrame(Color4B clear) override;
    void draw(const DrawList& list) override;
    void endFrame() override;
    void forgetImage(std::uint64_t id) override;

    void present() override;
    [[nodiscard]] Size outputSize() const override;

    [[nodiscard]] SDL_Renderer* renderer() const { return m_renderer; }
    [[nodiscard]] std::size_t textureCount() const { return m_textures.size(); }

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
    Pixels m_pixels;
    std::unordered_map<std::uint64_t, Texture> m_textures;
    std::vector<float> m_positions;  // x, y in output pixels
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_outputHeight = 768.0f;
    bool m_warnedBadImage = false;
    bool m_warnedGeometry = false;
};

}  // namespace fretbloom::engine
