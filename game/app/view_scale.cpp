#include "game/app/view_scale.h"

#include "engine/engine.h"
#include "engine/store.h"

using namespace fretbloom::engine;

namespace {
const FrameRow kRow{.name = "ViewScale",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {},
                    .perFrame = true,
                    .touchOn = true};
}

ViewScale::ViewScale() : Overlay(kRow) {}

void ViewScale::update(float dt) {
    (void)dt;
    if (m_target == nullptr) return;
    const Store& store = engine().store();
    const float rate = store.getFloat("scaleRate", 0.0f);
    // A rate of 0 (never written), below it or above 1 would collapse or flip the screen and
    // leave nothing to tap: only a real squeeze is applied.
    if (!store.getBool("viewScale", false) || !(rate > 0.0f && rate <= 1.0f)) {
        m_target->setScaleY(1.0f);
        return;
    }
    // The anchor stays in place when a layer scales: the free band opens at the other edge.
    m_target->setAnchorPoint(store.getBool("banner_pos_top", false) ? Vec2{0.5f, 0.0f}
                                                                    : Vec2{0.5f, 1.0f});
    m_target->setScaleY(rate);
}
