#pragma once
// Collects textured triangles in drawing order and hands consecutive ones of the same image
// to the backend as one call.

#include <vector>

#include "engine/platform/backend.h"
#include "engine/types.h"

namespace fretbloom::engine {

class Image;

class RenderQueue {
  public:
    explicit RenderQueue(Backend& backend) : m_backend(backend) {}
    ~RenderQueue() { flush(); }
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // A w x h quad in node space (origin at its lower-left corner) showing the sub-rectangle
    // [u0, u1] x [v0, v1] of the image (v = 0 is the top row).
    void quad(const Image& image, const Affine& world, Rect local, float u0, float v0, float u1,
              float v1, Color4B tint);
    void triangles(const Image& image, const std::vector<Vertex>& vertices);
    void flush();
    [[nodiscard]] int drawCalls() const { return m_calls; }

  private:
    Backend& m_backend;
    const Image* m_image = nullptr;
    std::vector<Vertex> m_vertices;
    int m_calls = 0;
};

[[nodiscard]] Color4B tintOf(Color3B color, float opacity);

}  // namespace fretbloom::engine
