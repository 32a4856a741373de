#pragma once
// The one switchboard of the screen flow: every screen that enters another asks for the
// target's scene here, and tests and the monkey can start a walk from any screen.

namespace fretbloom::engine {
class Scene;
}

enum class ScreenId {
    Main,
    NewLevel,
    Level,
    Chords,
    Melody,
    PlayGuitar,
    GuitarRepair,
    GuitarShop,
    GuitarShopPayment,
};

// The target's class name, as its `scene` and `running` trace lines give it.
[[nodiscard]] const char* screenClassName(ScreenId id);

// A new scene holding the screen; never null.
fretbloom::engine::Scene* createSceneFor(ScreenId id);
