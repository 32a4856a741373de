#include "game/app/screen_flow.h"

#include "game/screens/level_screen.h"
#include "game/screens/main_screen.h"
#include "game/screens/new_level_screen.h"
#include "game/screens/placeholder_scene.h"

using namespace fretbloom::engine;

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
    return "";
}

Scene* createSceneFor(ScreenId id) {
    switch (id) {
        case ScreenId::Main:
            return MainScreen::createScene();
        case ScreenId::NewLevel:
            return NewLevelScreen::createScene();
        case ScreenId::Level:
            return LevelScreen::createScene();
        case ScreenId::Chords:
            return placeholderScene(id);
        case ScreenId::Melody:
            return placeholderScene(id);
        case ScreenId::PlayGuitar:
            return placeholderScene(id);
        case ScreenId::GuitarRepair:
            return placeholderScene(id);
        case ScreenId::GuitarShop:
            return placeholderScene(id);
        case ScreenId::GuitarShopPayment:
            return placeholderScene(id);
    }
    return placeholderScene(id);
}
