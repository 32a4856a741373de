#pragma once
// Factories for every action the game uses. Each returns a new action owned by the caller
// until it is handed to Node::runAction or to a composite (sequence, spawn, repeat, ease).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/ease.h"
#include "engine/types.h"

namespace fretbloom::engine::actions {

using ActionPtr = std::unique_ptr<Action>;

ActionPtr moveTo(float seconds, Vec2 to);
ActionPtr moveBy(float seconds, Vec2 delta);
// y adds height * 4f(1 - f), f the fraction of the current jump; x moves linearly.
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
ActionPtr jumpBy(float seconds, Vec2 delta, float height, int jumps);
ActionPtr scaleTo(float seconds, float scale);
ActionPtr scaleTo(float seconds, float sx, float sy);
ActionPtr scaleBy(float seconds, float scale);
ActionPtr scaleBy(float seconds, float sx, float sy);
// Takes the short way round from fmod(current, 360), as the engine contract says.
ActionPtr rotateTo(float seconds, float degrees);
ActionPtr rotateBy(float seconds, float degrees);
ActionPtr fadeIn(float seconds);
ActionPtr fadeOut(float seconds);
ActionPtr fadeTo(float seconds, int opacity);
ActionPtr delay(float seconds);
ActionPtr show();
ActionPtr hide();
ActionPtr toggleVisibility();
ActionPtr place(Vec2 at);
ActionPtr callFunc(std::function<void()> fn);
// Removes the target from its parent (with clean-up) when reached.
ActionPtr removeSelf();
// Sets the target sprite's picture through each file in turn, `perFrame` seconds each;
// loops < 0 repeats without end.
ActionPtr animate(std::vector<std::string> frames, float perFrame, int loops = 1);
// For a ProgressBar target: percentage from its current value (or `from`) to `to`.
ActionPtr progressTo(float seconds, float percent);
ActionPtr progressFromTo(float seconds, float from, float to);

// Eases an interval action's time. Over a sequence, spawn, repeat or instant action it writes
// one note line and runs the inner action un-eased.
ActionPtr ease(Ease curve, ActionPtr inner, float period = 0.3f);
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);

template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(v));
}

template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return spawn(std::move(v));
}

}  // namespace fretbloom::engine::actions
