/*
 * Checks the splash screen against the game clock: when its bar fills, when its dots and timer
 * picture change, and when it gives way to MainScreen. The fixture launches the game and collects
 * raw pointers into the scene before each test. A test then moves the clock with runTo, which
 * takes a time since launch rather than a step, and reads the sprites, the trace or the vertices
 * of a recorded render. The pointers are borrowed from the scene, so no test reads them after the
 * switch at 5.1 s.
 */
#include "game/screens/start_screen.h"

#include "engine/progress_bar.h"
#include "game/screens/main_screen.h"
#include "tests/game/game_fixture.h"
#include "tests/recording_backend.h"

namespace fbtest {
namespace {

class StartScreenTest : public GameTest {
  protected:
    // A failed ASSERT here also keeps the test body from running, so the tests use these pointers
    // without checking them again.
    void SetUp() override {
        launch();
        start = screenAs<StartScreen>();
        ASSERT_NE(start, nullptr);
        bar = findChild<fe::ProgressBar>(findSprite(start, "StartScreen_ProgressBack.png"));
        ASSERT_NE(bar, nullptr);
        for (const auto& child : start->children()) {
            auto* s = dynamic_cast<fe::Sprite*>(child.get());
            if (s != nullptr && s->picture() == "Loading_dot_animation.png") dots.push_back(s);
        }
        ASSERT_EQ(dots.size(), 3u);
    }
    StartScreen* start = nullptr;
    fe::ProgressBar* bar = nullptr;
    std::vector<fe::Sprite*> dots;
};

// What is drawn of the bar: its bottom-right corner 485 points along the back's picture and
// one up, growing from its left end at full height.
TEST_F(StartScreenTest, ProgressBarIsDrawnFromItsLeftEndAndIsFullAtFiveSeconds) {
    RecordingBackend rec;
    const fe::Image* front = eng().images().get("StartScreen_ProgressFront.png");
    const fe::Rect back = findSprite(start, "StartScreen_ProgressBack.png")->boundingBox();
    const fe::Size size = bar->contentSize();
    auto drawn = [&] {
        eng().render(rec);
        const auto v = rec.verticesOf(front);
        return RecordingBackend::bounds(v, 0, v.size());
    };
    eng().render(rec);
    EXPECT_TRUE(rec.verticesOf(front).empty());
    runTo(2.5);
    const fe::Rect half = drawn();
    // The left edge is the same at half and at full; only the right one moves. With a bar 400 wide
    // it would run from 85 to 285 now and to 485 at the end.
    EXPECT_NEAR(half.minX(), back.minX() + 485 - size.width, 1e-3);
    EXPECT_NEAR(half.maxX(), back.minX() + 485 - size.width / 2, 1e-3);
    EXPECT_NEAR(half.minY(), back.minY() + 1, 1e-3);
    EXPECT_NEAR(half.maxY(), back.minY() + 1 + size.height, 1e-3);
    // One frame early the bar is at 299/300, so its right edge is short by width/300, far more
    // than the tolerance.
    runTo(5.0 - 1.0 / 60);
    EXPECT_LT(drawn().maxX(), back.minX() + 485 - 1e-3);
    runTo(5.0);
    const fe::Rect full = drawn();
    EXPECT_NEAR(full.minX(), back.minX() + 485 - size.width, 1e-3);
    EXPECT_NEAR(full.maxX(), back.minX() + 485, 1e-3);
    EXPECT_EQ(tracedCount("running MainScreen"), 0);
}

TEST_F(StartScreenTest, TapsAndTheBackKeyChangeNothingAndTheFadeStartsAtFivePointOne) {
    for (double t : {0.5, 1.5, 3.0, 4.9}) {
        runTo(t);
        tap(512, 317);  // the icon
        tap(511, 73);   // the progress bar
        backKey();
    }
    runTo(5.1 - 1.0 / 60);
    EXPECT_EQ(scene()->children().front().get(), start);
    EXPECT_EQ(tracedCount("running MainScreen"), 0);
    EXPECT_EQ(tracedCount("sound play") + tracedCount("sound stop"), 0);
    runTo(5.1);
    EXPECT_TRUE(traced("5.100 scene MainScreen"));
    EXPECT_TRUE(traced("5.100 running MainScreen"));
    EXPECT_TRUE(eng().director().isFading());
    // The four back presses during the splash were dropped, not kept to end the game later.
    EXPECT_FALSE(eng().director().hasEnded());
    // The fade takes 0.5 s.
    runTo(5.6 - 1.0 / 60);
    EXPECT_TRUE(eng().director().isFading());
    runTo(5.6);
    EXPECT_FALSE(eng().director().isFading());
    EXPECT_NE(screenAs<MainScreen>(), nullptr);
}

struct DotCase {
    double at;
    float scales[3];
};

// Takes the launch and the dots from the fixture above, so each case starts a new game and its
// time counts from there.
class StartScreenDots : public StartScreenTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(StartScreenDots, AppearOneByOneAndShrinkTogether) {
    runTo(GetParam().at);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(dots[static_cast<std::size_t>(i)]->scaleX(), GetParam().scales[i])
            << "dot " << i + 1 << " at " << GetParam().at;
    }
}

// The last case shows that no second round of dots begins before the screen changes at 5.1 s.
INSTANTIATE_TEST_SUITE_P(Timeline, StartScreenDots,
                         ::testing::Values(DotCase{1.0, {0, 0, 0}}, DotCase{1.1, {1, 0, 0}},
                                           DotCase{2.1, {1, 1, 0}}, DotCase{3.1, {1, 1, 1}},
                                           DotCase{4.1, {1, 1, 1}}, DotCase{4.2, {0, 0, 0}},
                                           DotCase{5.05, {0, 0, 0}}));

TEST_F(StartScreenTest, TimerTicksThroughItsSixFramesOverAndOver) {
    fe::Sprite* timer = findSprite(start, "StartScreen_Timer6.png");
    ASSERT_NE(timer, nullptr);
    // The times fit six pictures of 0.3 s, a round of 1.8 s: 3.9 s is two rounds and 0.3 s, so
    // picture 2.
    const std::pair<double, const char*> expected[] = {
        {0.1, "StartScreen_Timer1.png"}, {0.3, "StartScreen_Timer2.png"},
        {1.6, "StartScreen_Timer6.png"}, {1.75, "StartScreen_Timer6.png"},
        {1.8, "StartScreen_Timer1.png"}, {1.9, "StartScreen_Timer1.png"},
        {3.9, "StartScreen_Timer2.png"}};
    for (const auto& [at, picture] : expected) {
        runTo(at);
        EXPECT_EQ(timer->picture(), picture) << "at " << at;
    }
}

}  // namespace
}  // namespace fbtest
