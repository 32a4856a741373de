#pragma once
// What the corner buttons share: the bounce and click of a press (the title's more-apps button
// and those of the two selection screens), and the wiggle that invites a tap on the selection
// screens. Each only starts an action on the sprite, which owns it.

namespace fretbloom::engine {
class Sprite;
}

namespace corner_buttons {

// To `degrees` and back, then a rest of a second, for ever.
void wiggle(fretbloom::engine::Sprite* button, float degrees);
// The click, and a shrink to 0.8 that springs back to 1.
void press(fretbloom::engine::Sprite* button);

}  // namespace corner_buttons
