#pragma once
// PLACEHOLDER for a screen that is not built yet: a plain scene that says so on the screen
// and in the trace.

namespace fretbloom::engine {
class Scene;
}

fretbloom::engine::Scene* placeholderScene(const char* className);
