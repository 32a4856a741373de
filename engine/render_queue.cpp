#include "engine/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"

namespace fretbloom::engine {

Color4B tintOf(Color3B color, float opacity) {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(a * 255.0f))};
}

void RenderQueue::quad(const Image& image, const Affine& world, Rect local, float u0, float v0,
                       float u1, float v1, Color4B tint) {
    if (tint.a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    if (m_image != &image) flush();
    m_image = &image;
    const Vec2 bl = world.apply({local.minX(), local.minY()});
    const Vec2 br = world.apply({local.maxX(), local.minY()});
    const Vec2 tl = world.apply({local.minX(), local.maxY()});
    const Vec2 tr = world.apply({local.maxX(), local.maxY()});
    const Vertex a{bl.x, bl.y, u0, v1, tint}, b{br.x, br.y, u1, v1, tint};
    const Vertex c{tl.x, tl.y, u0, v0, tint}, d{tr.x, tr.y, u1, v0, tint};
    m_vertices.insert(m_vertices.end(), {a, b, c, c, b, d});
}

void RenderQueue::triangles(const Image& image, const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return;
    if (m_image != &image) flush();
    m_image = &image;
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
}

void RenderQueue::flush() {
    if (m_image != nullptr && !m_vertices.empty()) {
        m_backend.drawTriangles(*m_image, m_vertices);
        ++m_calls;
    }
    m_vertices.clear();
    m_image = nullptr;
}

}  // namespace fretbloom::engine
