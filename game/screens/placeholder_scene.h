#pragma once
// PLACEHOLDER for a screen that is not built yet: a screen under the real class name that
// says so on the screen and in the trace. An activity's placeholder carries the settings
// panel, so the exit popup leads out of it as it will from the real screen.

#include "game/app/screen_flow.h"

namespace fretbloom::engine {
class Scene;
}

fretbloom::engine::Scene* placeholderScene(ScreenId id);
