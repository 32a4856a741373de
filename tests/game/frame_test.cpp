/*
 * Tests the frame that every screen here is built on: its set-up order, its touch and key input,
 * and the view scaler that squeezes it vertically. Probe is a minimal screen that records its
 * input, and QuietProbe leaves a sound line in the trace at two points of the set-up so that the
 * order can be read back. The host's part is played by writing to the store, which the scaler
 * reads on the next frame. Input is one switch shared by all screens, so several tests turn it off
 * and check who turns it on again.
 */
#include "game/app/screen_frame.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "game/app/view_scale.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"
#include "game/screens/start_screen.h"
#include "tests/game/first_screen.h"

namespace fbtest {
namespace {

using fe::TouchPhase;
using fe::Vec2;

// A screen that only records what reaches it.
class Probe : public Screen<Probe> {
  public:
    // The scaler is a child of the screen like any other overlay, so it is added through the list
    // of common children and not built into the frame.
    Probe()
        : Screen(FrameRow{.name = "Probe",
                          .writesRectads = true,
                          .listeners = true,
                          .commons = {{CommonChild::ViewScale, 100}},
                          .perFrame = true,
                          .touchOn = true}) {}
    void onTouchesBegan(const std::vector<fe::Touch*>& t, fe::Event*) override {
        // Stored in the screen's own design points, not window points; the squeeze tests depend on
        // that, where a tap at height 506 is recorded as 244.
        began.push_back(firstTouchLocation(t));
    }
    void onTouchesEnded(const std::vector<fe::Touch*>& t, fe::Event*) override {
        ended.push_back(firstTouchLocation(t));
    }
    void onKeyReleased(int code, fe::Event*) override { keys.push_back(code); }

    std::vector<Vec2> began;
    std::vector<Vec2> ended;
    std::vector<int> keys;
};

class FrameTest : public FirstScreenTest<Probe> {
  protected:
    void SetUp() override {
        FirstScreenTest::SetUp();
        probe = screen;
    }
    Probe* probe = nullptr;
};

// The scene may hold only the screen, since overlays such as the scaler belong to the screen. Only
// the first two and last two trace lines are compared; those between are left to the common
// children and the content.
TEST_F(FrameTest, SceneFactoryTracesTheSetUpAndHoldsOnlyTheScreen) {
    ASSERT_EQ(scene()->children().size(), 1u);
    EXPECT_EQ(probe->localZOrder(), 0);
    const std::vector<std::string> expected = {"0.000 store set rectads=false",
                                               "0.000 store flush"};
    const auto lines = traceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expected);
    EXPECT_EQ(lines.at(lines.size() - 2), "0.000 scene Probe");
    EXPECT_EQ(lines.back(), "0.000 running Probe");
}

// A screen that stops every sound before its common children, as a screen entered from a
// noisy one does.
class QuietProbe : public Screen<QuietProbe> {
  public:
    QuietProbe()
        : Screen(FrameRow{.name = "QuietProbe",
                          .writesRectads = true,
                          .listeners = true,
                          .commons = {{CommonChild::Particle, 100}, {CommonChild::ViewScale, 100}},
                          .perFrame = true,
                          .touchOn = true}) {}

  protected:
    // Runs after the screen's own store write and before any overlay is made. The stop line it
    // logs marks that point in the trace.
    void beforeCommonChildren() override { fe::engine().audio().stopAllEffects(); }
    // Logs a play line once the overlays are in place. Played any earlier, the sound would be cut
    // off by the stop above.
    void buildContent() override { fe::engine().audio().playEffect("buttons.mp3"); }
};

TEST_F(FrameTest, SetUpRunsInItsFixedOrder) {
    traceOut.str("");
    // Created but never run, so the trace ends with the scene line and has no running line.
    ASSERT_NE(QuietProbe::create(), nullptr);
    std::vector<std::string> lines;
    for (const std::string& l : traceLines()) {
        // Lines about missing assets say nothing about the order and are left out.
        if (l.find("asset missing") == std::string::npos) lines.push_back(l);
    }
    // The screen's own store write, the hook, then the view scaler's set-up, the content and
    // the input switch, which was already on.
    const std::vector<std::string> expected = {"0.000 store set rectads=false",
                                               "0.000 store flush",
                                               "0.000 sound stopall",
                                               "0.000 store set rectads=false",
                                               "0.000 store flush",
                                               "0.000 sound play \"buttons.mp3\" id=1",
                                               "0.000 scene QuietProbe"};
    EXPECT_EQ(lines, expected);
}

// The system may take a touch away without a lift. The screen must still get its end, at the last
// position, or it would go on waiting for a finger that is gone.
TEST_F(FrameTest, CancelledTouchIsHandledLikeALiftedOne) {
    advance();
    touch(TouchPhase::Began, 100, 200);
    advance();
    touch(TouchPhase::Cancelled, 110, 210);
    advance();
    ASSERT_EQ(probe->ended.size(), 1u);
    EXPECT_EQ(probe->ended[0], Vec2(110, 210));
}

TEST_F(FrameTest, InputSwitchOffSilencesTouchesAndTheBackKey) {
    advance();
    // Frame 1, or 0.017 in the trace. The tap and the extra advance then take two frames, which
    // puts the switch back on at 0.050.
    probe->TouchOff();
    tap(100, 100);
    backKey();
    advance();
    EXPECT_TRUE(probe->began.empty());
    EXPECT_TRUE(probe->keys.empty());
    probe->TouchOn();
    backKey();
    advance();
    // Two back keys were sent but only one is recorded: a key pressed while input is off is
    // dropped and not kept for later.
    EXPECT_EQ(probe->keys, std::vector<int>{fe::kKeyBack});
    EXPECT_TRUE(traced("0.017 input off"));
    EXPECT_TRUE(traced("0.050 input on"));
}

TEST_F(FrameTest, NextScreensSetUpSwitchesInputBackOnBeforeItsFade) {
    // The start screen has no TouchOn of its own: its view scaler's set-up does it.
    probe->TouchOff();
    // The scene is only created and never run, so the switch must come from the set-up itself.
    fe::Scene* next = StartScreen::createScene();
    ASSERT_EQ(next->children().size(), 1u);
    EXPECT_TRUE(eng().dispatcher().isEnabled());
}

// Each overlay is tried with the switch turned off again first, so neither can pass on the
// strength of the other. Unlike the scaler, they must leave the store alone.
TEST_F(FrameTest, OverlaysSwitchInputOnWithoutWritingTheStore) {
    probe->TouchOff();
    traceOut.str("");
    probe->addChild(Particle::create(), 100);
    EXPECT_TRUE(eng().dispatcher().isEnabled());
    probe->TouchOff();
    probe->addChild(Hint::create(), 200);
    EXPECT_TRUE(eng().dispatcher().isEnabled());
    EXPECT_EQ(tracedCount("store"), 0);
}

struct SqueezeCase {
    const char* what;
    bool bannerTop;
    // When false the rate is never stored, which tests the default and not a stored 0.
    bool writeRate;
    float rate;
    float scaleY;  // what the screen gets
    // Also tells whether the squeeze was accepted: a refused rate leaves the anchor at the centre.
    Vec2 anchor;
    float bottom;  // the screen's lower edge in the window
    float top;
};

class ViewScaler : public FrameTest, public ::testing::WithParamInterface<SqueezeCase> {};

// A rate outside (0, 1] would collapse or flip the screen and leave nothing to tap: the
// squeeze is refused and the screen keeps its full height.
TEST_P(ViewScaler, SqueezesTheScreenTowardTheKeptEdgeOnlyForARateUpToOne) {
    const SqueezeCase& c = GetParam();
    fe::Store& store = eng().store();
    // Written the way the host would, after the screen is up, so the scaler has to notice the
    // change while running.
    store.hostSet("viewScale", true);
    store.hostSet("banner_pos_top", c.bannerTop);
    if (c.writeRate) store.hostSet("scaleRate", c.rate);
    advance();
    EXPECT_EQ(probe->anchorPoint(), c.anchor) << c.what;
    EXPECT_FLOAT_EQ(probe->scaleY(), c.scaleY) << c.what;
    EXPECT_FLOAT_EQ(probe->scaleX(), 1.0f) << c.what;
    const fe::Rect box = probe->boundingBox();
    // A rate of 0.8 with the banner at the bottom keeps the top edge at 768 and lifts the lower
    // one to 768 * 0.2 = 153.6.
    EXPECT_NEAR(box.minY(), c.bottom, 1e-3) << c.what;
    EXPECT_NEAR(box.maxY(), c.top, 1e-3) << c.what;
    // The screen still answers where it is drawn.
    tap(276, c.bottom + 244 * c.scaleY);
    ASSERT_EQ(probe->began.size(), 1u) << c.what;
    // In that same case design height 244 is drawn at 153.6 + 244 * 0.8 = 348.8, and a tap there
    // must read 244 again.
    EXPECT_NEAR(probe->began[0].y, 244, 1e-3) << c.what;

    // Back to full height on the next frame; the anchor stays where the squeeze put it.
    store.hostSet("viewScale", false);
    advance();
    EXPECT_FLOAT_EQ(probe->scaleY(), 1.0f) << c.what;
    EXPECT_EQ(probe->anchorPoint(), c.anchor) << c.what;
}

constexpr Vec2 kCentre{0.5f, 0.5f};

// A rate of one changes no size but still moves the anchor to the top edge, which sets it apart
// from the refused rates below it. The banner decides the kept edge: the screen shrinks away from
// it.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewScaler,
    ::testing::Values(
        SqueezeCase{"banner at the bottom", false, true, 0.8f, 0.8f, {0.5f, 1}, 768 * 0.2f, 768},
        SqueezeCase{"banner at the top", true, true, 0.8f, 0.8f, {0.5f, 0}, 0, 768 * 0.8f},
        SqueezeCase{"a rate of one", false, true, 1.0f, 1.0f, {0.5f, 1}, 0, 768},
        SqueezeCase{"rate never written", false, false, 0, 1.0f, kCentre, 0, 768},
        SqueezeCase{"rate 0", true, true, 0, 1.0f, kCentre, 0, 768},
        SqueezeCase{"negative rate", false, true, -0.5f, 1.0f, kCentre, 0, 768},
        SqueezeCase{"rate above one", false, true, 1.5f, 1.0f, kCentre, 0, 768}),
    [](const auto& c) {
        // Test names may hold only letters, digits and underscores, so "rate 0" becomes "rate_0".
        // The descriptions must stay distinct after this replacement.
        std::string name = c.param.what;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// A rate on its own does nothing, even a valid one; the switch must be stored as well. Three
// frames give the scaler several chances to act wrongly.
TEST_F(FrameTest, ViewScalerLeavesTheScreenAloneWhileViewScaleIsOff) {
    eng().store().hostSet("scaleRate", 0.5f);
    advance(3);
    EXPECT_EQ(probe->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(probe->scaleY(), 1.0f);
}

TEST_F(FrameTest, SqueezedScreenStillSeesTouchesInDesignPoints) {
    // The banner position is not stored here, and the squeeze then goes toward the top, as with a
    // banner at the bottom.
    eng().store().hostSet("viewScale", true);
    eng().store().hostSet("scaleRate", 0.5f);
    advance();
    // Squeezed toward the top: design y 244 shows at 768 - (768 - 244) / 2.
    tap(276, 506);
    ASSERT_EQ(probe->began.size(), 1u);
    EXPECT_NEAR(probe->began[0].x, 276, 1e-3);
    EXPECT_NEAR(probe->began[0].y, 244, 1e-3);
}

TEST_F(FrameTest, ViewScalerKeepsSqueezingAfterTheScreenStopsItsCallbacks) {
    // Clears the screen's own callbacks only. The scaler must run from a callback of its own, or a
    // screen that stops its timers would no longer follow the host's changes.
    probe->unscheduleAllCallbacks();
    eng().store().hostSet("viewScale", true);
    eng().store().hostSet("scaleRate", 0.6f);
    advance();
    EXPECT_FLOAT_EQ(probe->scaleY(), 0.6f);
}

}  // namespace
}  // namespace fbtest
