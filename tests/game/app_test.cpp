/*
 * Launches the whole game in windows of different sizes and checks the state it reaches, reading
 * the director, globals, screen nodes and the trace. Each test calls launch first, since the
 * engine and screen it inspects come from that call. Time moves only through runTo and advance, so
 * trace stamps can be matched exactly.
 */
#include "game/app/game_application.h"

#include "engine/director.h"
#include "engine/progress_bar.h"
#include "game/app/globals.h"
#include "game/screens/start_screen.h"
#include "tests/game/game_fixture.h"

namespace fbtest {
namespace {

using fe::Size;

TEST_F(GameTest, LaunchSetsUpTheViewAndRunsTheStartScreenAtOnce) {
    launch({1280, 720});
    const fe::Director& d = eng().director();
    ASSERT_NE(d.view(), nullptr);
    EXPECT_EQ(d.view()->name(), "Plinkfield");
    EXPECT_FALSE(d.displayStats());
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60.0);
    // The window is 1280 x 720, yet the director reports the design size.
    EXPECT_EQ(d.winSize(), Size(1024, 768));
    const fe::ContextAttributes& attrs = fe::View::contextAttributes();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth,
                                attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // Running before the first frame, without a fade.
    ASSERT_NE(screenAs<StartScreen>(), nullptr);
    EXPECT_FALSE(d.isFading());
    EXPECT_TRUE(traced("0.000 scene StartScreen"));
    EXPECT_TRUE(traced("0.000 running StartScreen"));
}

// The window is exactly twice 1024 x 768 each way, so a layout working in window pixels would show
// up as factors of 2 instead of 1.
TEST_F(GameTest, ScreensLayOutOnDesignPointsWhateverTheWindow) {
    launch({2048, 1536});
    auto* start = screenAs<StartScreen>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->POSX, 1.0f);
    EXPECT_EQ(start->POSY, 1.0f);
    EXPECT_EQ(start->scaleAvg, 1.0f);
    EXPECT_EQ(findSprite(start, "StartScreen_Icon.png")->position(), fe::Vec2(512, 317));
}

struct WindowCase {
    Size window;
    bool iphone5;
};

class IsIphone5 : public GameTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(IsIphone5, FollowsThePhysicalWindowAtLaunch) {
    launch(GetParam().window);
    EXPECT_EQ(isIphone5, GetParam().iphone5);
}

// Width and height are not interchangeable: 1920 x 320 sets the flag and 320 x 1920 does not,
// though their areas match.
INSTANTIATE_TEST_SUITE_P(
    Windows, IsIphone5,
    ::testing::Values(WindowCase{{960, 640}, true}, WindowCase{{1280, 720}, false},
                      WindowCase{{640, 1136}, true}, WindowCase{{1136, 640}, true},
                      WindowCase{{1920, 320}, true}, WindowCase{{640, 960}, true},
                      WindowCase{{1024, 768}, false}, WindowCase{{640, 480}, false},
                      WindowCase{{320, 1920}, false}));

TEST_F(GameTest, BackgroundHoldsTimersAndActionsUntilForeground) {
    launch();
    runTo(2.0);
    auto* bar =
        findChild<fe::ProgressBar>(findSprite(screenNode(), "StartScreen_ProgressBack.png"));
    ASSERT_NE(bar, nullptr);
    const float before = bar->percentage();

    app.applicationDidEnterBackground();
    advance(600);  // frames the platform would have run: none passes
    EXPECT_EQ(eng().frameCount(), static_cast<std::uint64_t>(ticks(2.0)));
    EXPECT_EQ(bar->percentage(), before);
    app.applicationWillEnterForeground();
    // Both stamps read 2.000 because the 600 frames in between added nothing to engine time.
    EXPECT_TRUE(traced("2.000 sound pauseall"));
    EXPECT_TRUE(traced("2.000 sound resumeall"));

    // The splash goes on from where it stopped: 3.1 s more to the fade.
    advance(ticks(3.1) - 1);
    // One frame short of 2.0 + 3.1 = 5.1 s, so a timer that had run on in the background would
    // already have switched screens here.
    EXPECT_EQ(tracedCount("running MainScreen"), 0);
    advance();
    EXPECT_TRUE(traced("5.100 running MainScreen"));
}

}  // namespace
}  // namespace fbtest
