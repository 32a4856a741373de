/*
 * Starts actions that play on after the call returns, so the caller can schedule its own work
 * alongside.
 */
#include "game/screens/corner_buttons.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace corner_buttons {

void wiggle(Sprite* button, float degrees) {
    button->runAction(act::repeatForever(
        act::sequence(act::rotateTo(0.3f, degrees), act::rotateTo(0.2f, 0), act::delay(1.0f))));
}

// Both scale targets are absolute, so repeated taps still end at 1.
void press(Sprite* button) {
    engine().audio().playEffect("buttons.mp3");
    button->runAction(
        act::sequence(act::ease(Ease::BackOut, act::scaleTo(0.2f, 0.8f)), act::scaleTo(0.2f, 1)));
}

}  // namespace corner_buttons
