/*
 * Transforms quads and triangles to view space, culls and clips them, and gathers them into
 * batches for the backend. A quad first tries a short way that writes four shared corners; failing
 * that, it goes as two triangles through add(), which clips and hands a polygon to addPolygon().
 * Both ways call use() for the batch before they append corners, because a new batch records the
 * current array sizes as its start. flush() passes on the three arrays together and empties them.
 */
#include "engine/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"

namespace fretbloom::engine {

namespace {

// Works in double and narrows at the end; colour channels are rounded, since a plain cast would
// cut them down.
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
    // Walks the edges p to q, keeping p when it is inside and adding the crossing point when the
    // signs differ. Differing signs also keep dp - dq from being zero: dp = 3 and dq = -1 give t =
    // 0.75. An empty polygon skips the loop, so the modulo by its size is not reached.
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
    // lround for a value in [0, 255], without the library call every quad would make.
    const float a = std::clamp(opacity, 0.0f, 1.0f) * 255.0f;
    // The cast cuts off the fraction and the next line rounds it back: opacity 0.5 gives 127.5,
    // cut to 127, then raised to 128. At full opacity the remainder is 0, so 255 cannot wrap
    // round.
    auto alpha = static_cast<std::uint8_t>(a);
    if (a - static_cast<float>(alpha) >= 0.5f) ++alpha;
    return {color.r, color.g, color.b, alpha};
}

// The storage must outlive the queue, whose destructor still flushes from it. A view from (0, 0)
// of 100 x 50 gets a guard band from (-100, -50) to (200, 100). Clearing the vectors keeps their
// capacity.
RenderQueue::RenderQueue(Backend& backend, Rect view, Storage& storage)
    : m_backend(backend),
      m_view(view),
      m_guard(view.minX() - view.size.width, view.minY() - view.size.height, view.size.width * 3,
              view.size.height * 3),
      m_vertices(storage.vertices),
      m_indices(storage.indices),
      m_batches(storage.batches) {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
}

void RenderQueue::quad(const Image& image, const Affine& world, Rect local, float u0, float v0,
                       float u1, float v1, Color4B tint) {
    if (tint.a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    Vec2 bl, br, tl, tr;
    if (local.minX() == 0 && local.minY() == 0) {
        // A whole picture, as most quads are: four products instead of sixteen, and the same
        // sums in the same order as world.apply's, so the same corners to the last bit.
        const double w = local.size.width, h = local.size.height;
        const double aw = world.a * w, bw = world.b * w, ch = world.c * h, dh = world.d * h;
        auto corner = [](double x, double y) {
            return Vec2{static_cast<float>(x), static_cast<float>(y)};
        };
        bl = corner(world.tx, world.ty);
        br = corner(aw + world.tx, bw + world.ty);
        tl = corner(ch + world.tx, dh + world.ty);
        tr = corner(aw + ch + world.tx, bw + dh + world.ty);
    } else {
        bl = world.apply({local.minX(), local.minY()});
        br = world.apply({local.maxX(), local.minY()});
        tl = world.apply({local.minX(), local.maxY()});
        tr = world.apply({local.maxX(), local.maxY()});
    }
    // The bottom corners take v1 and the top ones v0, since v runs down the picture while y runs
    // up.
    Vertex a{bl.x, bl.y, u0, v1, tint}, b{br.x, br.y, u1, v1, tint};
    Vertex c{tl.x, tl.y, u0, v0, tint}, d{tr.x, tr.y, u1, v0, tint};
    // An unturned quad reaching past the guard band is cut to it as a rectangle, so that it
    // stays two triangles of one rectangle: a software rasteriser maps those exactly, and
    // slivers it does not.
    const bool unturned = bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x;
    // The first pass tries the quad as it is. If that fails and the quad is unturned, it is cut to
    // the band and tried once more; a turned quad leaves at once for the triangle way. One that
    // misses the view fails both passes, and add() drops it.
    for (int pass = 0; pass < 2; ++pass) {
        // The common case in one test for both triangles: the quad lies within the band and
        // meets the view (a NaN corner fails it and takes the careful way).
        const float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
        const float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
        if (minX >= m_guard.minX() && maxX <= m_guard.maxX() && minY >= m_guard.minY() &&
            maxY <= m_guard.maxY() && maxX >= m_view.minX() && minX <= m_view.maxX() &&
            maxY >= m_view.minY() && minY <= m_view.maxY()) {
            // What was queued before would be hidden, so it is discarded, which needs full alpha
            // and an opaque image. This has to come before use(), whose batch would otherwise be
            // cleared along with the rest. Corners already cut to the band still cover the view,
            // as the band contains it.
            if (tint.a == 255 && isCover(a, d, {b.x, b.y}, {c.x, c.y}) && image.opaque()) {
                m_vertices.clear();
                m_indices.clear();
                m_batches.clear();
                m_covered = true;
            }
            DrawBatch& batch = use(image, 4);
            // Indices count from the batch's first corner, not from the start of the vertex array,
            // so the batch size limit bounds them too.
            const auto first = static_cast<VertexIndex>(batch.vertexCount);
            const auto second = static_cast<VertexIndex>(first + 1);
            const auto third = static_cast<VertexIndex>(first + 2);
            m_vertices.insert(m_vertices.end(), {a, b, c, d});
            m_indices.insert(m_indices.end(), {first, second, third, third, second,
                                               static_cast<VertexIndex>(first + 3)});
            batch.vertexCount += 4;
            batch.indexCount += 6;
            // One translucent quad makes the whole batch count as not opaque.
            batch.opaque = batch.opaque && tint.a == 255;
            return;
        }
        if (!unturned || pass > 0) break;
        clipRect(a, b, c, d);
    }
    add(image, a, b, c);
    add(image, c, b, d);
}

void RenderQueue::clipRect(Vertex& bl, Vertex& br, Vertex& tl, Vertex& tr) const {
    // Picture coordinates follow the position linearly along each axis, whichever way the
    // quad faces.
    auto cut = [](float lo, float hi, float from, float to, float p0, float p1, float& outFrom,
                  float& outTo, float& q0, float& q1) {
        // With a band of -100 to 200, an edge from -300 to 500 and u from 0 to 1, the ends become
        // -100 and 200, and u becomes 200/800 = 0.25 and 500/800 = 0.625. A mirrored edge works
        // the same with a negative span.
        const float a = std::clamp(from, lo, hi), b = std::clamp(to, lo, hi);
        if (a == from && b == to) return;
        const double span = double{to} - from;
        auto at = [&](float x) {
            return static_cast<float>(p0 + (double{p1} - p0) * ((double{x} - from) / span));
        };
        q0 = at(a);
        q1 = at(b);
        outFrom = a;
        outTo = b;
    };
    // Preset to the uncut values, because cut() leaves its outputs alone when an axis already lies
    // within the band.
    float x0 = bl.x, x1 = br.x, u0 = bl.u, u1 = br.u;
    cut(m_guard.minX(), m_guard.maxX(), bl.x, br.x, bl.u, br.u, x0, x1, u0, u1);
    float y0 = bl.y, y1 = tl.y, v0 = bl.v, v1 = tl.v;
    cut(m_guard.minY(), m_guard.maxY(), bl.y, tl.y, bl.v, tl.v, y0, y1, v0, v1);
    bl = {x0, y0, u0, v0, bl.color};
    br = {x1, y0, u1, v0, br.color};
    tl = {x0, y1, u0, v1, tl.color};
    tr = {x1, y1, u1, v1, tr.color};
}

void RenderQueue::triangles(const Image& image, const std::vector<Vertex>& vertices) {
    // One or two leftover vertices are ignored. Adding 2 to i, rather than subtracting it from the
    // size, keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        add(image, vertices[i], vertices[i + 1], vertices[i + 2]);
}

// Looks at the last batch alone, which preserves the drawing order: images A, B, A make three
// batches. The reference holds until the next call, as adding a batch may move the vector.
DrawBatch& RenderQueue::use(const Image& image, std::size_t vertices) {
    if (m_batches.empty() || m_batches.back().image != &image ||
        m_batches.back().vertexCount + vertices > kMaxBatchVertices) {
        m_batches.push_back({&image, m_vertices.size(), 0, m_indices.size(), 0, image.opaque()});
    }
    return m_batches.back();
}

// The first form is an unturned rectangle, the second one turned by a quarter. The comparisons are
// exact, so the slightest tilt fails. Taking min and max of opposite corners allows for mirrored
// quads.
bool RenderQueue::isCover(const Vertex& a, const Vertex& d, Vec2 b, Vec2 c) const {
    // a and d are opposite corners; b and c share one coordinate with each.
    const bool upright = (a.y == b.y && a.x == c.x && d.x == b.x && d.y == c.y) ||
                         (a.x == b.x && a.y == c.y && d.y == b.y && d.x == c.x);
    return upright && std::min(a.x, d.x) <= m_view.minX() && std::max(a.x, d.x) >= m_view.maxX() &&
           std::min(a.y, d.y) <= m_view.minY() && std::max(a.y, d.y) >= m_view.maxY();
}

void RenderQueue::add(const Image& image, const Vertex& a, const Vertex& b, const Vertex& c) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Written so that a NaN corner fails every test and is dropped.
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY)))
        return;
    if (maxX < m_view.minX() || minX > m_view.maxX() || maxY < m_view.minY() ||
        minY > m_view.maxY())
        return;
    // Within the band no clipping is needed, and a small array on the stack spares the vector that
    // clipping allocates.
    if (minX >= m_guard.minX() && maxX <= m_guard.maxX() && minY >= m_guard.minY() &&
        maxY <= m_guard.maxY()) {
        const Vertex corners[] = {a, b, c};
        addPolygon(image, corners);
        return;
    }
    const Rect g = m_guard;
    std::vector<Vertex> poly{a, b, c};
    // One pass for each side of the band. Cutting a convex polygon by a line adds at most one
    // corner, so a triangle ends with seven at most, or with none if nothing is left.
    poly = clipPass(poly, [&](const Vertex& v) { return double{v.x} - g.minX(); });
    poly = clipPass(poly, [&](const Vertex& v) { return double{g.maxX()} - v.x; });
    poly = clipPass(poly, [&](const Vertex& v) { return double{v.y} - g.minY(); });
    poly = clipPass(poly, [&](const Vertex& v) { return double{g.maxY()} - v.y; });
    addPolygon(image, poly);
}

void RenderQueue::addPolygon(const Image& image, std::span<const Vertex> poly) {
    if (poly.size() < 3) return;
    DrawBatch& batch = use(image, poly.size());
    const std::size_t first = batch.vertexCount;
    for (const Vertex& v : poly) {
        m_vertices.push_back(v);
        batch.opaque = batch.opaque && v.color.a == 255;
    }
    // A fan from the first corner.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        for (const std::size_t k : {std::size_t{0}, i, i + 1})
            m_indices.push_back(static_cast<VertexIndex>(first + k));
    }
    batch.vertexCount += poly.size();
    batch.indexCount += 3 * (poly.size() - 2);
}

// The arrays are emptied right after the draw, so a second flush with nothing new does nothing.
// The call count adds up batches over all flushes of this queue.
void RenderQueue::flush() {
    if (!m_batches.empty()) {
        m_backend.draw({m_vertices, m_indices, m_batches});
        m_calls += static_cast<int>(m_batches.size());
    }
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
}

}  // namespace fretbloom::engine
