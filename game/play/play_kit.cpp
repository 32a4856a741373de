/*
 * Sets a tapped string vibrating by replacing whatever actions it runs with an instant drop and an
 * elastic return to `rest`.
 */
#include "game/play/play_kit.h"

#include "engine/actions.h"
#include "engine/sprite.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

void springString(Sprite* string, Vec2 rest) {
    string->stopAllActions();
    string->runAction(act::sequence(act::moveTo(0, {rest.x, rest.y - 10}),
                                    act::ease(Ease::ElasticOut, act::moveTo(1.5f, rest), 0.3f)));
}
