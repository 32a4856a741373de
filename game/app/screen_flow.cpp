/*
 * Turns a screen id into its class name or into a scene made by that screen's class. Both
 * functions switch over the same ids, so a new screen needs its header here and a case in each.
 */
#include "game/app/screen_flow.h"

#include "game/play/chords.h"
#include "game/play/melody.h"
#include "game/play/play_guitar.h"
#include "game/repair/guitar_repair.h"
#include "game/screens/level_screen.h"
#include "game/screens/main_screen.h"
#include "game/screens/new_level_screen.h"
#include "game/shop/guitar_shop.h"
#include "game/shop/guitar_shop_payment.h"

using namespace fretbloom::engine;

// Returns string literals, so the pointer stays valid and must not be freed. The spelling follows
// the class, including the underscore in "Guitar_Repair".
const char* screenClassName(ScreenId id) {
    switch (id) {
        case ScreenId::Main:
            return "MainScreen";
        case ScreenId::NewLevel:
            return "NewLevelScreen";
        case ScreenId::Level:
            return "LevelScreen";
        case ScreenId::Chords:
            return "Chords";
        case ScreenId::Melody:
            return "Melody";
        case ScreenId::PlayGuitar:
            return "PlayGuitar";
        case ScreenId::GuitarRepair:
            return "Guitar_Repair";
        case ScreenId::GuitarShop:
            return "GuitarShop";
        case ScreenId::GuitarShopPayment:
            return "GuitarShopPayment";
    }
    // Reached only by a value outside the cases above. The name is then empty, although
    // createSceneFor() still returns a main screen for the same value.
    return "";
}

Scene* createSceneFor(ScreenId id) {
    // There is no default case, which lets the compiler warn when an id is added to the enum but
    // not here; the fallback stands after the switch instead.
    switch (id) {
        case ScreenId::Main:
            return MainScreen::createScene();
        case ScreenId::NewLevel:
            return NewLevelScreen::createScene();
        case ScreenId::Level:
            return LevelScreen::createScene();
        case ScreenId::Chords:
            return Chords::createScene();
        case ScreenId::Melody:
            return Melody::createScene();
        case ScreenId::PlayGuitar:
            return PlayGuitar::createScene();
        case ScreenId::GuitarRepair:
            return Guitar_Repair::createScene();
        case ScreenId::GuitarShop:
            return GuitarShop::createScene();
        case ScreenId::GuitarShopPayment:
            return GuitarShopPayment::createScene();
    }
    // Not a screen of the flow: the title screen, never a blank window.
    return MainScreen::createScene();
}
