/*
 * Provides window-sized nodes: plain layers, colour-filled layers and scenes. Layer's constructor
 * sets placement and init() takes the window size from the director if an engine exists.
 * ColorLayer draws by stretching the cache's white pixel over its content size.
 */
#include "engine/layer.h"

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render_queue.h"
#include "engine/trace.h"

namespace fretbloom::engine {

Layer::Layer() {
    placeByCorner();
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
    return makeNode<Layer>();
}

bool Layer::init() {
    if (Engine* e = Engine::current()) setContentSize(e->director().winSize());
    return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
    ColorLayer* layer = makeNode<ColorLayer>();
    if (layer != nullptr) {
        layer->setColor({color.r, color.g, color.b});
        // Alpha is kept as the node's opacity, so a later setOpacity replaces it.
        layer->setOpacity(color.a);
    }
    return layer;
}

void ColorLayer::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    const Size s = contentSize();
    queue.quad(*engine().images().white(), world, {0, 0, s.width, s.height}, 0, 0, 1, 1,
               tintOf(color(), opacity));
}

std::string ColorLayer::dumpDetails() const {
    return formatString("color=(%d,%d,%d) ", color().r, color().g, color().b);
}

Scene* Scene::create() {
    return makeNode<Scene>();
}

}  // namespace fretbloom::engine
