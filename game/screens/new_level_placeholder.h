#pragma once
// PLACEHOLDER until the activity selection screen exists: a plain scene that says so on the
// screen and in the trace. The title screen's play button enters it.

namespace fretbloom::engine {
class Scene;
}

fretbloom::engine::Scene* newLevelScreenPlaceholder();
