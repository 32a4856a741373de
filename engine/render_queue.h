#pragma once
// Collects textured triangles in drawing order, a quad as four corners and six indices, and
// hands consecutive ones of the same image to the backend as one batch. Triangles wholly outside
// the view are dropped, and those reaching far past it are clipped to a band around it, so that no
// backend is handed geometry it cannot rasterise (a node scaled by 1e4, a huge particle). The calls
// go to the backend when the queue is flushed (at the latest when it goes), so that an opaque
// picture covering the whole view, as a screen's background does, drops everything queued under it
// unseen. The storage is the caller's, so that a frame reuses the last one's instead of
// growing its buffers from empty.

#include <span>
#include <vector>

#include "engine/platform/backend.h"
#include "engine/types.h"

namespace fretbloom::engine {

class Image;

class RenderQueue {
  public:
    struct Storage {
        std::vector<Vertex> vertices;
        std::vector<VertexIndex> indices;
        std::vector<DrawBatch> batches;
    };

    // view: the design surface the backend shows; storage: emptied, then filled and reused.
    RenderQueue(Backend& backend, Rect view, Storage& storage);
    ~RenderQueue() { flush(); }
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // A w x h quad in node space (origin at its lower-left corner) showing the sub-rectangle
    // [u0, u1] x [v0, v1] of the image (v = 0 is the top row).
    void quad(const Image& image, const Affine& world, Rect local, float u0, float v0, float u1,
              float v1, Color4B tint);
    void triangles(const Image& image, const std::vector<Vertex>& vertices);
    // Hands what is queued to the backend as one draw list.
    void flush();
    [[nodiscard]] int drawCalls() const { return m_calls; }
    // An opaque picture covers the whole view, so nothing shows of what lies under the frame.
    [[nodiscard]] bool covered() const { return m_covered; }

  private:
    // The batch that takes `vertices` more corners of the image.
    DrawBatch& use(const Image& image, std::size_t vertices);
    void add(const Image& image, const Vertex& a, const Vertex& b, const Vertex& c);
    // A convex polygon as a fan of triangles.
    void addPolygon(const Image& image, std::span<const Vertex> poly);
    void clipRect(Vertex& bl, Vertex& br, Vertex& tl, Vertex& tr) const;
    // The four corners cover the view as an upright rectangle.
    [[nodiscard]] bool isCover(const Vertex& a, const Vertex& d, Vec2 b, Vec2 c) const;

    Backend& m_backend;
    Rect m_view;
    Rect m_guard;  // the view with a margin of its own size on every side
    std::vector<Vertex>& m_vertices;
    std::vector<VertexIndex>& m_indices;
    std::vector<DrawBatch>& m_batches;
    int m_calls = 0;
    bool m_covered = false;
};

[[nodiscard]] Color4B tintOf(Color3B color, float opacity);

}  // namespace fretbloom::engine
