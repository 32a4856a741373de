#pragma once
// Pieces the chords, melody and play-along screens share: a sprite placed at a design point
// with the screen's scale factors, and the vibration of a tapped string.

#include <string>

#include "engine/types.h"
#include "game/play/play_layout.h"

namespace fretbloom::engine {
class Node;
class Sprite;
}  // namespace fretbloom::engine

// A design point in window points.
[[nodiscard]] inline fretbloom::engine::Vec2 windowPoint(play::Point p, float posX, float posY) {
    return {p.x * posX, p.y * posY};
}

// A sprite of `picture` at `at` (window points), scale (sx, sy), added to `parent` at `z`.
fretbloom::engine::Sprite* addSprite(fretbloom::engine::Node* parent, const std::string& picture,
                                     fretbloom::engine::Vec2 at, float sx, float sy, int z = 0);

// The string drops 10 window points below its rest position and springs back over 1.5 s with
// an elastic ease-out. A new tap restarts it from the drop.
void springString(fretbloom::engine::Sprite* string, fretbloom::engine::Vec2 rest);
