/*
 * Draws part of one image by cutting the position and the texture coordinates alike, so the
 * picture is uncovered rather than squeezed. init() fetches the image and gives the node its size,
 * and draw() emits nothing before that or at zero percent. From there the type decides between one
 * quad and a triangle fan.
 */
#include "engine/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render_queue.h"
#include "engine/trace.h"

namespace fretbloom::engine {

ProgressBar::ProgressBar(std::string file) : m_file(std::move(file)) {
    setAnchorPoint({0.5f, 0.5f});
}

ProgressBar* ProgressBar::create(const std::string& file) {
    return makeNode<ProgressBar>(file);
}

bool ProgressBar::init() {
    m_image = engine().images().get(m_file);
    setContentSize({static_cast<float>(m_image->width()), static_cast<float>(m_image->height())});
    return true;
}

void ProgressBar::setPercentage(float p) {
    m_percent = std::clamp(p, 0.0f, 100.0f);
}

std::string ProgressBar::dumpDetails() const {
    return "picture=\"" + m_file + "\" percent=" + formatNumber(m_percent) + " ";
}

void ProgressBar::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    if (m_image == nullptr || m_percent <= 0) return;
    const Size s = contentSize();
    const float f = m_percent / 100.0f;
    const Color4B tint = tintOf(color(), opacity);
    if (m_type == ProgressType::Bar) {
        // The visible part grows from the midpoint along the change rate's axes.
        const float fx = 1.0f - m_rate.x * (1.0f - f);
        const float fy = 1.0f - m_rate.y * (1.0f - f);
        // The midpoint shares out the missing part between the two sides. At 25 percent with rate
        // (1, 0), midpoint x 0 gives x0 = 0 and x1 = 0.25, while 0.5 gives 0.375 and 0.625; fy
        // stays 1, so the height is full.
        const float x0 = m_midpoint.x * (1.0f - fx), x1 = x0 + fx;
        const float y0 = m_midpoint.y * (1.0f - fy), y1 = y0 + fy;
        // Node y grows upwards and v downwards, so the upper edge y1 becomes the first v.
        queue.quad(*m_image, world,
                   {x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height}, x0,
                   1.0f - y1, x1, 1.0f - y0, tint);
        return;
    }
    // Radial: a fan of triangles clockwise from twelve o'clock around the midpoint.
    std::vector<Vertex> v;
    const Vec2 c{m_midpoint.x * s.width, m_midpoint.y * s.height};
    // A full circle takes 64 triangles and 25 percent takes 16; the smallest visible percentage
    // still gets one.
    const int steps = std::max(1, static_cast<int>(std::ceil(f * 64)));
    const float radius = std::hypot(s.width, s.height);
    auto point = [&](float angle) {
        Vec2 p{c.x + std::sin(angle) * radius, c.y + std::cos(angle) * radius};
        p.x = std::clamp(p.x, 0.0f, s.width);
        p.y = std::clamp(p.y, 0.0f, s.height);
        return p;
    };
    // Texture coordinates come from the position before the world transform, so the picture stays
    // put in the node as the fan grows.
    auto vert = [&](Vec2 p) {
        const Vec2 w = world.apply(p);
        return Vertex{w.x, w.y, p.x / s.width, 1.0f - p.y / s.height, tint};
    };
    const float total = f * 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < steps; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        v.push_back(vert(c));
        v.push_back(vert(point(a0)));
        v.push_back(vert(point(a1)));
    }
    queue.triangles(*m_image, v);
}

}  // namespace fretbloom::engine
