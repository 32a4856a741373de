#pragma once
// What the corner buttons of the two selection screens share: a wiggle that invites a tap and
// the bounce and click of a press. Each only starts an action on the sprite, which owns it.

namespace fretbloom::engine {
class Sprite;
}

namespace corner_buttons {

// To `degrees` and back, then a rest of a second, for ever.
void wiggle(fretbloom::engine::Sprite* button, float degrees);
// The click, and a shrink to 0.8 that springs back to 1.
void press(fretbloom::engine::Sprite* button);

}  // namespace corner_buttons
