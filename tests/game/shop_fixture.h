#pragma once
// What the shop's two screens' tests share: whole gestures of one finger, delivered frame by
// frame. Each screen is entered directly, its clock starting at the frame in which it becomes
// the running scene.

#include <vector>

#include "tests/game/game_fixture.h"

namespace fbtest {

class ShopFixture : public GameTest {
  protected:
    // The frame at which a screen entered before the first frame becomes the running scene.
    static constexpr int kSetUp = 1;

    // Seconds after the screen's set-up.
    void at(double seconds) { runTo(seconds, kSetUp); }
    [[nodiscard]] int now() { return static_cast<int>(eng().frameCount()); }

    // Down at `from`, a frame per move, then `end` at `to`; every event has its frame.
    void gesture(fe::Vec2 from, const std::vector<fe::Vec2>& moves, fe::Vec2 to,
                 fe::TouchPhase end = fe::TouchPhase::Ended) {
        touch(fe::TouchPhase::Began, from.x, from.y);
        advance();
        for (const fe::Vec2& m : moves) {
            touch(fe::TouchPhase::Moved, m.x, m.y);
            advance();
        }
        touch(end, to.x, to.y);
        advance();
    }
};

}  // namespace fbtest
