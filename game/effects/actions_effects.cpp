#include "game/effects/actions_effects.h"

#include "engine/actions.h"
#include "engine/sprite.h"

using namespace fretbloom::engine;

void ActionsEffects::scaleBounceEffect(Sprite* sprite, float value) {
    (void)value;
    // The horizontal scale sets both axes: a stretched sprite comes back square.
    const double s = sprite->scaleX();
    const auto f = [](double v) { return static_cast<float>(v); };
    sprite->runAction(actions::sequence(actions::scaleTo(0.1f, f(s + 0.05), f(s - 0.05)),
                                        actions::scaleTo(0.1f, f(s - 0.05), f(s + 0.05)),
                                        actions::scaleTo(0.1f, f(s))));
}
