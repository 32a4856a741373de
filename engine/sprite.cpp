/*
 * Shows one picture as a single quad. init() passes the constructor's file name to setPicture(),
 * which looks up the image and sizes the node to its pixels, and draw() later queues a rectangle
 * of that size.
 */
#include "engine/sprite.h"

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render_queue.h"

namespace fretbloom::engine {

Sprite::Sprite(std::string file) : m_file(std::move(file)) {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& file) {
    return makeNode<Sprite>(file);
}

bool Sprite::init() {
    setPicture(m_file);
    return true;
}

void Sprite::setPicture(const std::string& file) {
    m_file = file;
    m_image = engine().images().get(file);
    setContentSize({static_cast<float>(m_image->width()), static_cast<float>(m_image->height())});
}

std::string Sprite::dumpDetails() const {
    return "picture=\"" + m_file + "\" ";
}

void Sprite::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    // The image stays null until setPicture() has run, so a sprite that was only constructed draws
    // nothing.
    if (m_image == nullptr) return;
    const Size s = contentSize();
    // A flip only swaps texture coordinates: with m_flipX set, u runs from 1 to 0 across the same
    // rectangle, so position, size and anchor do not move.
    const float u0 = m_flipX ? 1.0f : 0.0f, u1 = m_flipX ? 0.0f : 1.0f;
    const float v0 = m_flipY ? 1.0f : 0.0f, v1 = m_flipY ? 0.0f : 1.0f;
    queue.quad(*m_image, world, {0, 0, s.width, s.height}, u0, v0, u1, v1,
               tintOf(color(), opacity));
}

}  // namespace fretbloom::engine
