/*
 * Drives the level choice screen with simulated touches and frames, and checks the panorama's
 * offset, the trace and the shared whichmainlevelselect. The panorama is a single node whose x
 * runs from -1200 to 1200 during the entry slide; tests that need it at rest go through browseAt
 * first. Times are counted in frames at 60 a second: a test takes now() when its input lands and
 * looks for trace lines stamped a given number of frames later.
 */
#include "game/screens/new_level_screen.h"

#include "engine/director.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/screens/new_level_layout.h"
#include "tests/game/first_screen.h"

namespace fbtest {
namespace {

using fe::TouchPhase;
using fe::Vec2;
namespace layout = new_level_layout;

class NewLevelTest : public FirstScreenTest<NewLevelScreen> {
  protected:
    void SetUp() override {
        FirstScreenTest::SetUp();
        // Taken as the parent of tile 1, which must therefore stay a direct child of the node that
        // slides.
        scroll = findSprite(screen, "Level_1.png")->parent();
        ASSERT_NE(scroll, nullptr);
    }
    [[nodiscard]] float offset() const { return scroll->position().x; }
    // Past the entry slide, with the panorama at `x`.
    void browseAt(float x) {
        // The slide ends at 2.0 s. An action still running would overwrite the position set below,
        // hence the check that none is left.
        runTo(2.1);
        ASSERT_EQ(scroll->numberOfRunningActions(), 0);
        scroll->setPosition(x, 0);
    }
    // Where a sprite of the panorama shows on the screen now.
    [[nodiscard]] Vec2 onScreen(const std::string& picture, int nth = 0) const {
        // Searches direct children only. The && lets nth drop only on a matching picture, so 0
        // gives the first match and 2 the third. Without a match the test is marked failed but
        // goes on with a default point.
        for (const auto& child : scroll->children()) {
            auto* s = dynamic_cast<fe::Sprite*>(child.get());
            if (s != nullptr && s->picture() == picture && nth-- == 0) {
                return scroll->convertToWorldSpace(s->position());
            }
        }
        ADD_FAILURE() << picture;
        return {};
    }

    fe::Node* scroll = nullptr;
};

TEST_F(NewLevelTest, ThePanoramaSlidesFromTheLastActivityToTheFirstInTwoSeconds) {
    // 2400 points in 120 frames is 20 a frame: at 0.5 s the offset is -1200 + 30 * 20 = -600, and
    // one frame before the end it is 1180.
    const std::pair<double, float> samples[] = {
        {0, -1200}, {0.5, -600}, {1.0, 0}, {2.0 - 1.0 / 60, 1200 - 20}, {2.0, 1200}, {5.0, 1200}};
    for (const auto& [t, x] : samples) {
        runTo(t);
        EXPECT_NEAR(offset(), x, 1e-3) << "at " << t;
        EXPECT_EQ(scroll->position().y, 0) << "at " << t;
    }
    // What shows first is the last activity; at rest, the first.
    EXPECT_NEAR(onScreen("Level_1.png").x, 338, 1e-3);
}

TEST_F(NewLevelTest, SetUpClosesTheShopsPanels) {
    isCartOpen = true;
    isPaymentOption = true;
    // The new screen is created but not made the running scene, so the flags have to be cleared
    // during creation itself.
    ASSERT_NE(NewLevelScreen::create(), nullptr);
    EXPECT_FALSE(isCartOpen);
    EXPECT_FALSE(isPaymentOption);
}

struct Stroke {
    Vec2 from;
    Vec2 to;
    int steps;
};

struct DragCase {
    const char* what;
    float startOffset;
    std::vector<Stroke> strokes;
    float endOffset;
};

class NewLevelDrag : public NewLevelTest, public ::testing::WithParamInterface<DragCase> {};

// The bound is tested on the offset so far plus the touch's whole travel, not on the new offset.
// Dragging left from 0, step 58 gives -570 - 580 = -1150 and still moves; step 59 gives -580 - 590
// = -1170 and does not. Travel starts anew with each stroke, so the second one from 600 passes all
// 30 steps, the last with 890 + 300 = 1190.
TEST_P(NewLevelDrag, MovesThePanoramaWhileOffsetPlusTravelStaysInBounds) {
    const DragCase& c = GetParam();
    browseAt(c.startOffset);
    for (const Stroke& s : c.strokes) {
        drag(s.from, s.to, s.steps);
        advance();
    }
    EXPECT_NEAR(offset(), c.endOffset, 1e-3) << c.what;
    EXPECT_EQ(scroll->position().y, 0) << c.what;
    EXPECT_EQ(whichmainlevelselect, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, NewLevelDrag,
    ::testing::Values(
        DragCase{"left at rest, following the finger", 1200, {{{600, 300}, {300, 300}, 30}}, 900},
        DragCase{
            "slanted, the panorama keeps its height", 1200, {{{600, 200}, {300, 400}, 30}}, 900},
        DragCase{"right at rest, held at the limit", 1200, {{{300, 300}, {500, 300}, 20}}, 1200},
        // Each 10-point step adds 10 to the offset and 10 to the travel: 20k - 10 <= 1200.
        DragCase{"one long drag right from 0 stops at 600", 0, {{{100, 300}, {900, 300}, 80}}, 600},
        DragCase{"a second drag carries it further",
                 0,
                 {{{100, 300}, {900, 300}, 80}, {{100, 300}, {400, 300}, 30}},
                 900},
        DragCase{
            "one long drag left from 0 stops at -580", 0, {{{900, 300}, {100, 300}, 80}}, -580}));

TEST_F(NewLevelTest, DragsDuringTheSlideDoNothing) {
    runTo(0.5);
    drag({300, 300}, {700, 300}, 20);
    advance();
    // Where the slide alone puts it: 2400 points in 120 frames.
    EXPECT_NEAR(offset(), -1200 + 20.0f * static_cast<float>(now()), 1e-3);
}

struct TapCase {
    int travel;  // points, one a frame
    bool chooses;
};

class NewLevelTapLength : public NewLevelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(NewLevelTapLength, OnlyATouchThatTravelsLessThanFifteenPointsChooses) {
    browseAt(1200);
    const int travel = GetParam().travel;
    const Vec2 down{400, 400};  // on tile 1
    // Leftwards, since at 1200 a rightward drag is held at the limit. The panorama follows even a
    // touch short enough to choose: 14 points leave it at 1186 with tile 1 chosen.
    drag(down, {down.x - static_cast<float>(travel), down.y}, travel);
    advance();
    EXPECT_NEAR(offset(), 1200.0f - static_cast<float>(travel), 1e-3);
    EXPECT_EQ(whichmainlevelselect, GetParam().chooses ? 1 : 0) << travel;
    EXPECT_EQ(tracedCount("sound play \"glossy_click_01.mp3\""), GetParam().chooses ? 1 : 0);
    runTo(4);
    EXPECT_EQ(tracedCount("scene LevelScreen"), GetParam().chooses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Travel, NewLevelTapLength,
                         ::testing::Values(TapCase{0, true}, TapCase{14, true}, TapCase{15, false},
                                           TapCase{20, false}));

// What a tap on one tile leads to. The offset has to bring that tile onto the screen. The play
// buttons share one picture and are told apart by child order, so tile 3 looks for nth 2.
struct ChoiceCase {
    int tile;
    float offset;
    bool onPlayButton;
    const char* enters;
    bool interstitial;
};

class NewLevelChoice : public NewLevelTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(NewLevelChoice, ATileLeadsToItsActivityAfterSevenTenths) {
    const ChoiceCase& c = GetParam();
    browseAt(c.offset);
    const Vec2 at = c.onPlayButton ? onScreen("LS_play.png", c.tile - 1)
                                   : onScreen(fe::formatString("Level_%d.png", c.tile));
    ASSERT_TRUE(at.x > 0 && at.x < 1024) << "tile " << c.tile << " is off the screen";
    tap(at.x, at.y);
    advance();
    const std::uint64_t tapped = now();
    EXPECT_EQ(whichmainlevelselect, c.tile);
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"glossy_click_01.mp3\""));

    // The tile, its tag and its play button swell for half a second.
    after(0.5, tapped);
    for (const std::string& picture :
         {fe::formatString("Level_%d.png", c.tile), fe::formatString("LS_Tag_%d.png", c.tile)}) {
        EXPECT_NEAR(findSprite(screen, picture)->scaleX(), 1.1f, 1e-4) << picture;
    }
    EXPECT_EQ(tracedCount("host showInterstitial"), c.interstitial ? 1 : 0);
    if (c.interstitial) {
        // 30 frames are half a second, which puts the interstitial 12 frames ahead of the scene
        // change at 42.
        EXPECT_TRUE(traced(stamp(tapped + 30) + " host showInterstitial"));
    }
    after(0.7 - 1.0 / 60, tapped);
    EXPECT_EQ(tracedCount("scene " + std::string(c.enters)), 0);
    after(0.7, tapped);
    EXPECT_TRUE(traced(stamp(tapped + 42) + " scene " + c.enters));
    EXPECT_TRUE(traced(stamp(tapped + 42) + " running " + c.enters));
    EXPECT_FALSE(eng().director().isFading());  // at once
    runTo(5);
    EXPECT_EQ(tracedCount("host"), c.interstitial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tiles, NewLevelChoice,
                         ::testing::Values(ChoiceCase{1, 1200, false, "LevelScreen", false},
                                           ChoiceCase{1, 1200, true, "LevelScreen", false},
                                           ChoiceCase{2, 400, false, "GuitarShop", true},
                                           ChoiceCase{3, -500, true, "Guitar_Repair", true},
                                           ChoiceCase{4, -1150, false, "PlayGuitar", true}));

TEST_F(NewLevelTest, ATileTappedDuringTheSlideDoesNothingButTheButtonsAlreadyWork) {
    // Frame 114 of a slide that ends at 120: the tile is in view, but may not be chosen yet.
    runTo(1.9);
    const Vec2 tile = onScreen("Level_1.png");
    tap(tile.x, tile.y);
    advance();
    tap(layout::kMore.x, layout::kMore.y);
    const std::uint64_t more = now();
    EXPECT_TRUE(tracedPrefix(stamp(more) + " sound play \"buttons.mp3\""));
    runTo(4);
    EXPECT_EQ(whichmainlevelselect, 0);
    EXPECT_EQ(tracedCount("glossy_click_01.mp3"), 0);
    EXPECT_TRUE(traced(stamp(more + 30) + " host showMore"));
    EXPECT_EQ(tracedCount("host"), 1);
    EXPECT_EQ(screenNode(), screen);
}

TEST_F(NewLevelTest, HomeFadesBackToTheTitleHalfASecondAfterItsBounce) {
    runTo(0.2);
    tap(layout::kHome.x, layout::kHome.y);
    // No extra frame as after a tile tap: the button's sound bears the stamp of the frame the tap
    // ends in.
    const std::uint64_t tapped = now();
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"buttons.mp3\""));
    fe::Sprite* home = findSprite(screen, "Setting_2.png");
    after(0.2, tapped);
    EXPECT_NEAR(home->scaleX(), 0.8f, 1e-4);
    after(0.5 - 1.0 / 60, tapped);
    EXPECT_EQ(tracedCount("scene MainScreen"), 0);
    after(0.5, tapped);
    EXPECT_TRUE(traced(stamp(tapped + 30) + " scene MainScreen"));
    EXPECT_TRUE(eng().director().isFading());
}

TEST_F(NewLevelTest, BackKeyDropsAPendingChoiceAndFadesToTheTitle) {
    browseAt(400);
    const Vec2 shop = onScreen("Level_2.png");
    tap(shop.x, shop.y);
    // 10 frames fall short of the 30 to the interstitial and the 42 to the scene, so both are
    // still pending when the key is pressed.
    advance(10);
    backKey();
    advance();
    const std::uint64_t pressed = now();
    EXPECT_TRUE(traced(stamp(pressed) + " sound stopall"));
    EXPECT_TRUE(traced(stamp(pressed) + " scene MainScreen"));
    EXPECT_TRUE(eng().director().isFading());
    runTo(5);
    EXPECT_EQ(tracedCount("host"), 0);
    EXPECT_EQ(tracedCount("scene GuitarShop"), 0);
}

struct LogCase {
    const char* what;
    Vec2 at;
    const char* screenLine;
    const char* panoramaLine;
};

class NewLevelLog : public NewLevelTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(NewLevelLog, EveryTouchEndWritesTheTwoDebugLines) {
    browseAt(1200);
    const LogCase& c = GetParam();
    touch(TouchPhase::Began, c.at.x, c.at.y);
    advance();
    touch(TouchPhase::Cancelled, c.at.x, c.at.y);
    advance();
    const std::string when = stamp(now());
    EXPECT_EQ(tracedCount("log "), 2) << c.what;
    const auto lines = traceLines();
    const auto first = std::find(lines.begin(), lines.end(), when + " log " + c.screenLine);
    ASSERT_NE(first, lines.end()) << c.what;
    // Checked before the dereference below, since the line found could be the last of the trace.
    ASSERT_NE(first + 1, lines.end()) << c.what;
    EXPECT_EQ(*(first + 1), when + " log " + c.panoramaLine) << c.what;
}

// The second line gives the touch less the panorama's offset: 300 - 1200 = -900 and 5 - 1200 =
// -1195, with y unchanged because the panorama sits at y 0. Numbers are rounded, 299.6 to 300, and
// a single digit gets a space in front.
INSTANTIATE_TEST_SUITE_P(Lines, NewLevelLog,
                         ::testing::Values(LogCase{"rounded",
                                                   {300.4f, 299.6f},
                                                   "location Vec2(POSX*300,POSY*300)",
                                                   "Vec2(POSX*-900,POSY*300)"},
                                           LogCase{"padded to two places",
                                                   {5, 7},
                                                   "location Vec2(POSX* 5,POSY* 7)",
                                                   "Vec2(POSX*-1195,POSY* 7)"}));

}  // namespace
}  // namespace fbtest
