/*
 * Plays the guitar screen frame by frame: guitars drop in, a tapped guitar opens the mode panel,
 * and a chosen mode leaves for its screen half a second later. The evidence is node positions and
 * scales, the globals whichLevel and cntLvlTap, and time-stamped trace lines. A tap acts when its
 * touch begins, and tapAt() runs one frame beyond that, so the tests take now() - 1 as the moment
 * of the tap and count delays from there.
 */
#include "game/screens/level_screen.h"

#include "engine/director.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/screens/level_layout.h"
#include "tests/game/first_screen.h"

namespace fbtest {
namespace {

using fe::Vec2;
namespace layout = level_layout;

class LevelTest : public FirstScreenTest<LevelScreen> {
  protected:
    void SetUp() override {
        FirstScreenTest::SetUp();
        // The picture is a child of the node that gets scaled, so the panel's state is read from
        // its parent.
        panel = findSprite(screen, "LS_Popup.png")->parent();
        ASSERT_NE(panel, nullptr);
    }
    [[nodiscard]] fe::Sprite* guitar(int i) {
        return findSprite(screen, fe::formatString("LS_Levels%d.png", i));
    }
    [[nodiscard]] fe::Sprite* title(int i) {
        return findSprite(screen, fe::formatString("LS_Title%d.png", i));
    }
    // After the guitars have landed: taps guitar i and waits until the panel is fully open.
    void openWith(int i) {
        // 2.5 s is frame 150. The guard covers the screen opened at launch; a test that brings in
        // a later screen has to wait for its guitars itself.
        if (now() < 150) runTo(2.5);
        tapAt(layout::kGuitarRest[i - 1]);
        // The panel stays at 0 for 0.2 s after the touch begins and grows for 0.5 s, so it stands
        // at exactly 1 after 0.7 s. Mode buttons do not answer while it grows. A failed ASSERT
        // here leaves this helper but not the calling test.
        after(0.7, now() - 1);
        ASSERT_EQ(panel->scaleX(), 1.0f);
    }

    // Owned by the screen's node tree, so it has to be looked up again after a change of scene.
    fe::Node* panel = nullptr;
};

struct Drop {
    double at;
    int guitar;
    Vec2 position;
    int titleOpacity;
};

// Keeps the parameter out of LevelTest, whose plain tests have none.
class LevelDrop : public LevelTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(LevelDrop, GuitarsDropInOneByOneAndTheirNamesFadeInAfterThem) {
    const Drop& d = GetParam();
    runTo(d.at);
    EXPECT_NEAR(guitar(d.guitar)->position().x, d.position.x, 1e-3) << "at " << d.at;
    EXPECT_NEAR(guitar(d.guitar)->position().y, d.position.y, 1e-3) << "at " << d.at;
    EXPECT_EQ(title(d.guitar)->opacity(), d.titleOpacity) << "at " << d.at;
}

// Each guitar travels for 1 s, odd ones from below and even ones from above, starting 0.2 s apart.
// Its name then fades in over 0.3 s, which is 18 frames. One frame before the end guitar 4's name
// is at 255 - 255 / 18 = 255 - 14 = 241, by integer division.
INSTANTIATE_TEST_SUITE_P(
    Timeline, LevelDrop,
    ::testing::Values(Drop{0.2, 1, {218, -358}, 0}, Drop{1.2, 1, {218, 358}, 0},
                      Drop{1.5, 1, {218, 358}, 255}, Drop{0.4, 2, {412, 1358}, 0},
                      Drop{1.4, 2, {412, 358}, 0}, Drop{1.7, 2, {412, 358}, 255},
                      Drop{0.6, 3, {631, -363}, 0}, Drop{1.6, 3, {631, 363}, 0},
                      Drop{0.8, 4, {848, 1338}, 0}, Drop{1.8, 4, {848, 338}, 0},
                      Drop{2.1 - 1.0 / 60, 4, {848, 338}, 255 - 255 / 18},
                      Drop{2.1, 4, {848, 338}, 255}));

TEST_F(LevelTest, ComesInQuietlyAndSaysSelectAGuitarHalfASecondLater) {
    // The sounds of the screen before stop before the frame's children are built.
    const auto lines = traceLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "0.000 sound stopall");
    // Frame 29, the last one before the voice is due, so a start one frame early fails too.
    runTo(0.5 - 1.0 / 60);
    EXPECT_EQ(tracedCount("Select A Guitar.mp3"), 0);
    runTo(0.5);
    EXPECT_TRUE(tracedPrefix(stamp(30) + " sound play \"Select A Guitar.mp3\""));
}

TEST_F(LevelTest, AGuitarChoosesItselfAndOpensTheModePanel) {
    runTo(2.5);
    EXPECT_EQ(panel->scaleX(), 0.0f);
    tapAt({512, 720});  // the wall: nothing
    EXPECT_EQ(tracedCount("sound play \"tinkle_click_01.mp3\""), 0);

    tapAt(layout::kGuitarRest[2]);
    // The frame in which the touch began; the current frame is the one that delivered its end.
    const std::uint64_t tapped = now() - 1;
    EXPECT_EQ(whichLevel, 3);
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"tinkle_click_01.mp3\""));
    auto* notes = findChild<fe::ParticleSystem>(screen);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->file(), "notes (6).plist");
    EXPECT_EQ(notes->localZOrder(), 10);
    EXPECT_EQ(notes->position(), layout::kGuitarTitle[2]);
    EXPECT_FLOAT_EQ(notes->duration(), 0.3f);
    after(0.1, tapped);
    EXPECT_FLOAT_EQ(guitar(3)->scaleY(), 1.1f);
    // The tapped guitar swells first, and the panel does not start to grow until 0.2 s have
    // passed.
    after(0.2, tapped);
    EXPECT_EQ(panel->scaleX(), 0.0f);
    after(0.45, tapped);
    EXPECT_GT(panel->scaleX(), 1.0f);  // the back-out overshoot
    after(0.7, tapped);
    EXPECT_EQ(panel->scaleX(), 1.0f);
    EXPECT_EQ(panel->scaleY(), 1.0f);
}

TEST_F(LevelTest, WhileThePanelGrowsTapsStillChooseAGuitar) {
    runTo(2.5);
    tapAt(layout::kGuitarRest[0]);
    after(0.4, now() - 1);
    ASSERT_GT(panel->scaleX(), 0.0f);
    // Compared with 1 for inequality because the overshoot may already have carried the scale past
    // it.
    ASSERT_NE(panel->scaleX(), 1.0f);
    tapAt(layout::kModeIcon[1]);  // melody's place, over guitar 3 while the panel is not open
    EXPECT_EQ(whichLevel, 3);
    EXPECT_EQ(tracedCount("glossy_click_01.mp3"), 0);
}

TEST_F(LevelTest, CloseShrinksThePanelAndAGuitarTappedMeanwhileOpensItAgain) {
    openWith(1);
    tapAt(layout::kClose);
    const std::uint64_t closed = now() - 1;
    fe::Sprite* close = findSprite(panel, "LS_CloseBtn.png");
    after(0.1, closed);
    EXPECT_FLOAT_EQ(close->scaleY(), 1.1f);
    after(0.2, closed);
    EXPECT_EQ(panel->scaleX(), 1.0f);
    after(0.6, closed);
    // The guitar has to be tapped while the panel is partly closed; at full size the panel would
    // still be open.
    ASSERT_LT(panel->scaleX(), 1.0f);
    tapAt(layout::kGuitarRest[3]);
    EXPECT_EQ(whichLevel, 4);
    // Two seconds leave time for both the interrupted closing and the new opening to finish.
    runTo(2, static_cast<int>(closed));
    EXPECT_EQ(panel->scaleX(), 1.0f);
    EXPECT_EQ(tracedCount("scene"), 1);  // still here
}

struct ModeCase {
    int guitar;
    Vec2 tapAt;
    const char* enters;
};

class LevelMode : public LevelTest, public ::testing::WithParamInterface<ModeCase> {};

// Both the icon and the title of a mode act as its button. The choice waits 30 frames, and the
// switch of screens then happens within a single frame, whose trace order is checked.
TEST_P(LevelMode, AModeLeavesForItsScreenWithInputOffUntilThatScreenIsBuilt) {
    const ModeCase& c = GetParam();
    openWith(c.guitar);
    tapAt(c.tapAt);
    const std::uint64_t chose = now() - 1;
    EXPECT_TRUE(tracedPrefix(stamp(chose) + " sound play \"glossy_click_01.mp3\""));
    EXPECT_EQ(cntLvlTap, 1);
    after(0.5 - 1.0 / 60, chose);
    EXPECT_EQ(tracedCount("scene " + std::string(c.enters)), 0);
    // Empties the captured text but leaves the sink in place, so the next frame, number chose +
    // 30, is the only one in the trace below.
    traceOut.str("");
    after(0.5, chose);
    // Off, then on again by the next screen's own set-up, before its scene runs and fades in.
    std::vector<std::string> switches;
    for (const std::string& l : traceLines()) {
        // Drops the time stamp. Without a space find() gives npos, and npos + 1 wraps to 0, which
        // keeps the whole line.
        const std::string rest = l.substr(l.find(' ') + 1);
        if (rest.rfind("input", 0) == 0 || rest.rfind("scene", 0) == 0 ||
            rest.rfind("running", 0) == 0) {
            switches.push_back(l);
        }
    }
    const std::string when = stamp(chose + 30);
    EXPECT_EQ(switches, (std::vector<std::string>{when + " input off", when + " input on",
                                                  when + " scene " + c.enters,
                                                  when + " running " + c.enters}));
    EXPECT_TRUE(eng().director().isFading());
    EXPECT_EQ(whichLevel, c.guitar);
    // The trace now holds just the frame of leaving, which is where an interstitial request would
    // appear.
    EXPECT_EQ(tracedCount("host"), 0);  // the first choice of the process
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelMode,
                         ::testing::Values(ModeCase{2, layout::kModeIcon[0], "Chords"},
                                           ModeCase{1, layout::kModeTitle[0], "Chords"},
                                           ModeCase{3, layout::kModeIcon[1], "Melody"},
                                           ModeCase{4, layout::kModeTitle[1], "Melody"}));

// The count lives in a global and survives the change of screen, so the second and fourth choices
// ask although each is the first on its own screen.
TEST_F(LevelTest, EverySecondModeChoiceInTheProcessAsksForAnInterstitial) {
    const bool asks[] = {false, true, false, true};
    for (int n = 0; n < 4; ++n) {
        if (n > 0) {
            eng().director().replaceScene(LevelScreen::createScene());
            advance();
            // The old screen is gone, so both pointers are fetched again from the new one.
            screen = screenAs<LevelScreen>();
            ASSERT_NE(screen, nullptr);
            panel = findSprite(screen, "LS_Popup.png")->parent();
            // Waits from the current frame, since the wait inside openWith() is already satisfied
            // by the total frame count.
            runTo(2.5, static_cast<int>(now()));
        }
        traceOut.str("");
        openWith(1 + n);
        tapAt(layout::kModeIcon[n % 2]);
        const std::uint64_t chose = now() - 1;
        EXPECT_EQ(cntLvlTap, n + 1);
        after(1.0, chose);
        EXPECT_EQ(traced(stamp(chose + 30) + " host showInterstitial"), asks[n])
            << "choice " << n + 1;
        EXPECT_EQ(tracedCount("host"), asks[n] ? 1 : 0) << "choice " << n + 1;
    }
}

TEST_F(LevelTest, ASecondModeTapBeforeThePanelShrinksCountsAgain) {
    openWith(1);
    tapAt(layout::kModeIcon[0]);
    const std::uint64_t first = now() - 1;
    tapAt(layout::kModeIcon[1]);  // the panel is still at 1 for 0.2 s
    // Both taps are counted, yet there is one departure, timed from the first tap and bound for
    // the mode of the second.
    EXPECT_EQ(cntLvlTap, 2);
    // The first tap's countdown leaves, for the mode tapped last.
    after(1.0, first);
    EXPECT_TRUE(traced(stamp(first + 30) + " scene Melody"));
}

TEST_F(LevelTest, BackButtonFadesToTheActivitiesAndMoreAppsAsksTheHost) {
    // The guitars are still dropping at this point; the two buttons answer all the same.
    runTo(0.3);
    tapAt(layout::kMore);
    const std::uint64_t more = now() - 1;
    after(0.5, more);
    EXPECT_TRUE(traced(stamp(more + 30) + " host showMore"));
    tapAt(layout::kBack);
    const std::uint64_t back = now() - 1;
    EXPECT_TRUE(tracedPrefix(stamp(back) + " sound play \"buttons.mp3\""));
    after(0.5 - 1.0 / 60, back);
    EXPECT_EQ(tracedCount("scene NewLevelScreen"), 0);
    after(0.5, back);
    EXPECT_TRUE(traced(stamp(back + 30) + " scene NewLevelScreen"));
    EXPECT_TRUE(eng().director().isFading());
}

TEST_F(LevelTest, BackKeyDropsAPendingModeChoiceAndFadesToTheActivities) {
    openWith(2);
    tapAt(layout::kModeIcon[0]);
    backKey();
    advance();
    // No frame is subtracted here: the key is handled in the single frame just run, and the fade
    // starts in that frame without the half-second wait of the back button.
    const std::uint64_t pressed = now();
    EXPECT_TRUE(traced(stamp(pressed) + " sound stopall"));
    EXPECT_TRUE(traced(stamp(pressed) + " scene NewLevelScreen"));
    // Far beyond the 30 frames the mode choice would have needed, so its absence means it was
    // dropped.
    runTo(3, static_cast<int>(pressed));
    EXPECT_EQ(tracedCount("scene Chords"), 0);
    EXPECT_EQ(tracedCount("input off"), 0);
}

TEST_F(LevelTest, EveryTouchEndLogsItsPoint) {
    runTo(1);
    tap(100.4f, 7);
    advance();
    // The end of the touch arrives in the extra frame, hence now() without the - 1. The x of 100.4
    // is logged as 100, and the y of 7 is padded to two places.
    EXPECT_TRUE(traced(stamp(now()) + " log Vec2(POSX*100,POSY* 7)"));
}

}  // namespace
}  // namespace fbtest
