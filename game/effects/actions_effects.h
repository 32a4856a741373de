#pragma once
// The tap effect buttons share: a quick squash and stretch back to the sprite's own size.
// It only starts an action on the sprite, which owns it; nothing else is stopped.

namespace fretbloom::engine {
class Sprite;
}

class ActionsEffects {
  public:
    // `value` is not used. The effect takes 0.3 s and ends at the horizontal scale on both axes.
    static void scaleBounceEffect(fretbloom::engine::Sprite* sprite, float value);
};
