#pragma once
// Runs one screen as the first scene, set up at frame 0, on the 1024 x 768 design surface,
// with helpers for the clock and for touches that travel.

#include <cstdint>
#include <string>

#include "engine/director.h"
#include "tests/game/game_fixture.h"

namespace fbtest {

template <class T>
class FirstScreenTest : public GameTest {
  protected:
    void SetUp() override {
        eng().director().setDesignResolution({1024, 768}, fe::ResolutionPolicy::ExactFit);
        eng().director().runWithScene(T::createScene());
        screen = screenAs<T>();
        ASSERT_NE(screen, nullptr);
    }

    [[nodiscard]] std::uint64_t now() { return eng().frameCount(); }
    // Seconds after `from` (a frame).
    void after(double seconds, std::uint64_t from) { runTo(seconds, static_cast<int>(from)); }

    // Down at `from`, then one frame and one move for each of `steps` frames along the line
    // (the last at `to`), then up there; the up arrives with the next frame.
    void drag(fe::Vec2 from, fe::Vec2 to, int steps) {
        touch(fe::TouchPhase::Began, from.x, from.y);
        advance();
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            touch(fe::TouchPhase::Moved, from.x + (to.x - from.x) * f,
                  from.y + (to.y - from.y) * f);
            advance();
        }
        touch(fe::TouchPhase::Ended, to.x, to.y);
    }

    T* screen = nullptr;
};

}  // namespace fbtest
