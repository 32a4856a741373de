#pragma once
// Where the settings panel and the exit popup put their buttons, in design points. The two
// overlays and every test that taps them read this table.

#include "engine/types.h"

namespace panel_layout {

using fretbloom::engine::Vec2;

// The settings panel.
inline constexpr Vec2 kBack{50, 600};
inline constexpr Vec2 kMoreApps{974, 600};

// The exit popup's page: yes above no and more below it, each a step away in window points.
inline constexpr Vec2 kPageCentre{512, 384};
inline constexpr Vec2 kTitle{511, 67};
inline constexpr Vec2 kNo{906, 394};
inline constexpr float kButtonStep = 150;
inline constexpr Vec2 kYes{kNo.x, kNo.y + kButtonStep};
inline constexpr Vec2 kMore{kNo.x, kNo.y - kButtonStep};
inline constexpr float kButtonScaleX = 0.8f;
inline constexpr float kButtonScaleY = 0.85f;

}  // namespace panel_layout
