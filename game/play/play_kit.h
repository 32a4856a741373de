#pragma once
// Pieces the chords, melody and play-along screens share: design points in window points, and
// the vibration of a tapped string.

#include "engine/types.h"
#include "game/play/play_layout.h"

namespace fretbloom::engine {
class Sprite;
}

// A design point in window points.
[[nodiscard]] inline fretbloom::engine::Vec2 windowPoint(play::Point p, float posX, float posY) {
    return {p.x * posX, p.y * posY};
}

// The string drops 10 window points below its rest position and springs back over 1.5 s with
// an elastic ease-out. A new tap restarts it from the drop.
void springString(fretbloom::engine::Sprite* string, fretbloom::engine::Vec2 rest);
