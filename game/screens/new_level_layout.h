#pragma once
// Where the activity selection screen puts its pieces and how far its panorama may scroll,
// in design points. The screen and its tests both read this table.

#include "engine/types.h"

namespace new_level_layout {

using fretbloom::engine::Vec2;

// On the screen itself.
inline constexpr Vec2 kHome{55, 620};
inline constexpr Vec2 kMore{973, 620};  // x without the window factor

// In the scroll layer, whose x is the scroll offset.
inline constexpr float kSlideFrom = -1200;
inline constexpr float kSlideTo = 1200;
inline constexpr float kSlideSeconds = 2.0f;
inline constexpr float kMinOffset = -1150;
inline constexpr float kMaxOffset = 1200;
inline constexpr Vec2 kBackgroundLeft{-200, 384};  // x values without the window factor
inline constexpr Vec2 kBackgroundRight{1400, 384};

struct Activity {
    Vec2 tile;
    Vec2 tag;
    Vec2 play;
    float shiftX;  // added after the window factor
};
// By tile number - 1: play the guitar, the shop, repair, play along.
inline constexpr Activity kActivities[4] = {
    {{-862, 400}, {-831, 85}, {-731, 140}, 0},
    {{75, 308}, {-70, 85}, {35, 125}, 0},
    {{1038, 186}, {952, 405}, {1200, 480}, 0},
    {{1913, 303}, {1950, 76}, {2200, 119}, -100},
};

// A touch that travels this far or more between down and up is a drag, never a choice.
inline constexpr int kTapLimit = 15;

}  // namespace new_level_layout
