/*
 * Drives two guide sprites with action sequences: wait, jump into place, then loop. Hiding stops
 * the sequence and parks the sprite again, which also cancels a hint still in its delay.
 */
#include "game/effects/hint.h"

#include "engine/actions.h"
#include "engine/sprite.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "Hint",
                    .writesRectads = false,
                    .listeners = false,
                    .commons = {},
                    .perFrame = false,
                    .touchOn = true};
// Repeats that no child outlasts.
constexpr int kPulses = 1000000;
}  // namespace

Hint::Hint() : Overlay(kRow) {}

void Hint::buildContent() {
    // Hints are laid out in design points whatever the window.
    POSX = 1;
    // This replaces the factors init() has just worked out, so it must come before the sprites and
    // farPoint() use them.
    POSY = 1;
    scaleAvg = 1;

    m_roundHint = Sprite::create("RoundHint.png");
    m_roundHint->setScale(0.4f * scaleAvg);
    m_roundHint->setPosition(farPoint());
    addChild(m_roundHint, 0);

    m_handHint = Sprite::create("HandHint.png");
    m_handHint->setScale(POSX, POSY);
    m_handHint->setPosition(farPoint());
    addChild(m_handHint, 0);
}

Vec2 Hint::farPoint() const {
    return {100000 * POSX, 100000 * POSY};
}

// A move of 0 s is a jump. One pulse takes 0.6 s, so a million of them last about 600,000 s,
// nearly seven days.
void Hint::ShowRoundHint(float delay, Vec2 position) {
    m_roundHint->runAction(act::sequence(
        act::delay(delay), act::moveTo(0, position),
        act::repeat(
            act::sequence(act::scaleTo(0.3f, 0.5f * scaleAvg), act::scaleTo(0.3f, 0.4f * scaleAvg)),
            kPulses)));
}

void Hint::HideRoundHint() {
    // Stopping comes first, or a pending jump could bring the parked ring back.
    m_roundHint->stopAllActions();
    m_roundHint->setPosition(farPoint());
}

void Hint::OneWayHint(float delay, Vec2 from, Vec2 to) {
    m_handHint->runAction(act::sequence(
        act::delay(delay), act::moveTo(0, from),
        act::repeat(act::sequence(act::moveTo(2.0f, to), act::moveTo(0, from)), kPulses)));
}

void Hint::HideHandHint() {
    m_handHint->stopAllActions();
    m_handHint->setPosition(farPoint());
}
