#pragma once
// Collects textured triangles in drawing order and hands consecutive ones of the same image
// to the backend as one call. Triangles wholly outside the view are dropped, and those
// reaching far past it are clipped to a band around it, so that no backend is handed
// geometry it cannot rasterise (a node scaled by 1e4, a huge particle).

#include <vector>

#include "engine/platform/backend.h"
#include "engine/types.h"

namespace fretbloom::engine {

class Image;

class RenderQueue {
  public:
    // view: the design surface the backend shows.
    RenderQueue(Backend& backend, Rect view);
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
    void use(const Image& image);
    void add(const Vertex& a, const Vertex& b, const Vertex& c);
    void clipRect(Vertex& bl, Vertex& br, Vertex& tl, Vertex& tr) const;

    Backend& m_backend;
    Rect m_view;
    Rect m_guard;  // the view with a margin of its own size on every side
    const Image* m_image = nullptr;
    std::vector<Vertex> m_vertices;
    int m_calls = 0;
};

[[nodiscard]] Color4B tintOf(Color3B color, float opacity);

}  // namespace fretbloom::engine
