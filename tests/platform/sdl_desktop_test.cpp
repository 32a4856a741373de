#include "engine/platform/sdl/sdl_desktop.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"

namespace fretbloom::engine::testing {
namespace {

struct Fit {
    Size wanted;
    Size usable;
    Size want;
};

TEST(FitWindow, ShrinksAWindowThatWouldNotFitTheScreenAndKeepsItsShape) {
    const Fit cases[] = {
        // Room enough: as asked.
        {{1024, 768}, {1920, 1040}, {1024, 768}},
        {{1024, 768}, {1088, 832}, {1024, 768}},
        // A laptop 1366 x 768 with a panel of 32: the height decides.
        {{1024, 768}, {1366, 736}, {896, 672}},
        // Narrow and tall: the width decides.
        {{1024, 768}, {800, 1280}, {784, 588}},
        // An odd size asked for keeps its own shape.
        {{1280, 720}, {1280, 800}, {1264, 711}},
        // Not known: as asked.
        {{1024, 768}, {0, 0}, {1024, 768}},
    };
    for (const Fit& c : cases) {
        const Size got = fitWindow(c.wanted, c.usable);
        EXPECT_FLOAT_EQ(got.width, c.want.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_FLOAT_EQ(got.height, c.want.height) << c.usable.width << "x" << c.usable.height;
    }
}

TEST(FitWindow, TheDesktopOpensItsWindowFittedToTheDisplay) {
    // SDL's dummy display is 1024 x 768, so the game's own 1024 x 768 does not fit in it.
    SdlDesktop desktop;
    std::string error;
    ASSERT_TRUE(desktop.open(1024, 768, View::contextAttributes(), error)) << error;
    const Size out = desktop.outputSize();
    EXPECT_LT(out.height, 768.0f);
    EXPECT_NEAR(out.width / out.height, 1024.0f / 768.0f, 0.01f);
}

}  // namespace
}  // namespace fretbloom::engine::testing
