#pragma once
// Where the guitar and mode selection screen puts its pieces, in design points. The screen and
// its tests both read this table.

#include "engine/types.h"

namespace level_layout {

using fretbloom::engine::Vec2;

inline constexpr Vec2 kBackground{512, 384};
inline constexpr Vec2 kBack{55, 620};
inline constexpr Vec2 kMore{973, 620};  // without the window factors
inline constexpr Vec2 kLines{507, 332};

// By guitar number - 1: where it starts (below and above the window in turn), where it rests,
// and where its name plate shows.
inline constexpr Vec2 kGuitarStart[4] = {{218, -358}, {412, 1358}, {631, -363}, {848, 1338}};
inline constexpr Vec2 kGuitarRest[4] = {{218, 358}, {412, 358}, {631, 363}, {848, 338}};
inline constexpr Vec2 kGuitarTitle[4] = {{216, 99}, {407, 614}, {627, 91}, {843, 596}};

// The mode panel, in its own full-window layer.
inline constexpr Vec2 kDimmer{512, 384};
inline constexpr Vec2 kPopup{553, 337};
inline constexpr Vec2 kClose{843, 522};
// By mode - 1: chords, melody.
inline constexpr Vec2 kModeIcon[2] = {{424, 354}, {684, 353}};
inline constexpr Vec2 kModeTitle[2] = {{412, 225}, {684, 225}};

}  // namespace level_layout
