#include "engine/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"

namespace fretbloom::engine {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    auto channel = [&](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(mix(x, y)));
    };
    return {static_cast<float>(mix(a.x, b.x)),
            static_cast<float>(mix(a.y, b.y)),
            static_cast<float>(mix(a.u, b.u)),
            static_cast<float>(mix(a.v, b.v)),
            {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g),
             channel(a.color.b, b.color.b), channel(a.color.a, b.color.a)}};
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where inside(v) >= 0, with
// inside linear in the position.
template <class Inside>
std::vector<Vertex> clipPass(const std::vector<Vertex>& poly, Inside inside) {
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        const double dp = inside(p), dq = inside(q);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) out.push_back(lerp(p, q, dp / (dp - dq)));
    }
    return out;
}

}  // namespace

Color4B tintOf(Color3B color, float opacity) {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(a * 255.0f))};
}

RenderQueue::RenderQueue(Backend& backend, Rect view)
    : m_backend(backend),
      m_view(view),
      m_guard(view.minX() - view.size.width, view.minY() - view.size.height, view.size.width * 3,
              view.size.height * 3) {}

void RenderQueue::quad(const Image& image, const Affine& world, Rect local, float u0, float v0,
                       float u1, float v1, Color4B tint) {
    if (tint.a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    use(image);
    const Vec2 bl = world.apply({local.minX(), local.minY()});
    const Vec2 br = world.apply({local.maxX(), local.minY()});
    const Vec2 tl = world.apply({local.minX(), local.maxY()});
    const Vec2 tr = world.apply({local.maxX(), local.maxY()});
    const Vertex a{bl.x, bl.y, u0, v1, tint}, b{br.x, br.y, u1, v1, tint};
    const Vertex c{tl.x, tl.y, u0, v0, tint}, d{tr.x, tr.y, u1, v0, tint};
    add(a, b, c);
    add(c, b, d);
}

void RenderQueue::triangles(const Image& image, const std::vector<Vertex>& vertices) {
    if (vertices.size() < 3) return;
    use(image);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        add(vertices[i], vertices[i + 1], vertices[i + 2]);
}

void RenderQueue::use(const Image& image) {
    if (m_image != &image) flush();
    m_image = &image;
}

void RenderQueue::add(const Vertex& a, const Vertex& b, const Vertex& c) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Written so that a NaN corner fails every test and is dropped.
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY)))
        return;
    if (maxX < m_view.minX() || minX > m_view.maxX() || maxY < m_view.minY() ||
        minY > m_view.maxY())
        return;
    if (minX >= m_guard.minX() && maxX <= m_guard.maxX() && minY >= m_guard.minY() &&
        maxY <= m_guard.maxY()) {
        m_vertices.insert(m_vertices.end(), {a, b, c});
        return;
    }
    const Rect g = m_guard;
    std::vector<Vertex> poly{a, b, c};
    poly = clipPass(poly, [&](const Vertex& v) { return double{v.x} - g.minX(); });
    poly = clipPass(poly, [&](const Vertex& v) { return double{g.maxX()} - v.x; });
    poly = clipPass(poly, [&](const Vertex& v) { return double{v.y} - g.minY(); });
    poly = clipPass(poly, [&](const Vertex& v) { return double{g.maxY()} - v.y; });
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        m_vertices.insert(m_vertices.end(), {poly[0], poly[i], poly[i + 1]});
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
