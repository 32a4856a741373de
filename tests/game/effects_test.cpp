/*
 * Checks the small visual effects frame by frame on a bare scene: the button bounce, the delayed
 * particle burst and the guiding ring and hand. Each test starts an effect, advances the clock to
 * the frames around a change and compares scale, position or trace. At 60 frames a second a delay
 * of 0.2 is 12 frames, and the tests look at the frame before as well as the frame itself. The
 * frame counts run from the start of the test, so an extra advance in a set-up would shift many of
 * them.
 */
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/effects/actions_effects.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"
#include "tests/game/game_fixture.h"
#include "tests/recording_backend.h"

namespace fbtest {
namespace {

using fe::Vec2;

// A bare running scene to hang the overlays and sprites on.
class EffectsTest : public GameTest {
  protected:
    void SetUp() override {
        root = fe::Scene::create();
        eng().director().runWithScene(root);
    }
    fe::Scene* root = nullptr;
};

struct BounceCase {
    // The scale the sprite has before the bounce, which the second case makes uneven on purpose.
    float sx, sy;
    Vec2 squashed, stretched, end;
};

class ScaleBounce : public EffectsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(ScaleBounce, SquashesStretchesAndSettlesOnTheHorizontalScale) {
    const BounceCase& c = GetParam();
    fe::Sprite* s = fe::Sprite::create("MS_Play.png");
    root->addChild(s);
    s->setScale(c.sx, c.sy);
    // The time is for one step, not for the whole bounce: 0.1 seconds is 6 frames, so the three
    // steps end at frames 6, 12 and 18.
    ActionsEffects::scaleBounceEffect(s, 0.1f);
    const std::pair<int, Vec2> samples[] = {
        {6, c.squashed}, {12, c.stretched}, {17, {-1, -1}}, {18, c.end}};
    for (const auto& [frame, scale] : samples) {
        // Sample frames are absolute, so only the difference from the current frame is advanced.
        advance(frame - static_cast<int>(eng().frameCount()));
        if (scale.x < 0) {
            EXPECT_GT(s->numberOfRunningActions(), 0) << "still bouncing at frame " << frame;
            continue;
        }
        EXPECT_FLOAT_EQ(s->scaleX(), scale.x) << "frame " << frame;
        EXPECT_FLOAT_EQ(s->scaleY(), scale.y) << "frame " << frame;
    }
    advance();
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

// Every target comes from the horizontal scale. Starting at 0.8 by 1.2, the steps are 0.85 by
// 0.75, then 0.75 by 0.85, then 0.8 by 0.8, and the vertical 1.2 is lost. Buttons with uneven
// scales rely on this result elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleBounce,
    ::testing::Values(BounceCase{1, 1, {1.05f, 0.95f}, {0.95f, 1.05f}, {1, 1}},
                      BounceCase{0.8f, 1.2f, {0.85f, 0.75f}, {0.75f, 0.85f}, {0.8f, 0.8f}}));

TEST_F(EffectsTest, ScaleBounceLeavesOtherActionsRunning) {
    fe::Sprite* s = fe::Sprite::create("MS_Play.png");
    root->addChild(s);
    s->runAction(fe::actions::moveBy(0.5f, {60, 0}));
    // Zero time also covers steps without duration: the sprite must still end at its starting
    // scale, and the half-second move must still reach 60 at frame 30.
    ActionsEffects::scaleBounceEffect(s, 0);
    advance(30);
    EXPECT_FLOAT_EQ(s->position().x, 60);
    EXPECT_FLOAT_EQ(s->scaleX(), 1);
}

struct BurstCase {
    bool levelComplete;
    const char* plist;
};

class ParticleBurst : public EffectsTest, public ::testing::WithParamInterface<BurstCase> {};

// The second call, at frame 6, changes the position but not the time: the burst comes at frame 12,
// counted from the first call, and not at frame 18. Both kinds share one sound and differ in their
// particle file.
TEST_P(ParticleBurst, ComesWithItsSoundAfterTheDelayAtTheLatestPosition) {
    Particle* layer = Particle::create();
    ASSERT_NE(layer, nullptr);
    root->addChild(layer, 100);
    layer->showParticle({100, 200}, GetParam().levelComplete, 0.2f);
    advance(6);
    layer->showParticle({300, 400}, GetParam().levelComplete,
                        0.2f);  // the pending burst moves here
    advance(5);
    EXPECT_TRUE(layer->children().empty());
    EXPECT_EQ(tracedCount("sound play"), 0);
    advance();
    // Two calls, one child: the second call must not queue a burst of its own.
    ASSERT_EQ(layer->children().size(), 1u);
    auto* burst = dynamic_cast<fe::ParticleSystem*>(layer->children().front().get());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->file(), GetParam().plist);
    EXPECT_EQ(burst->position(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(burst->duration(), 0.5f);
    EXPECT_EQ(burst->localZOrder(), 0);
    EXPECT_TRUE(traced("0.200 sound play \"completion.mp3\" id=1"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParticleBurst,
                         ::testing::Values(BurstCase{true, "success (7).plist"},
                                           BurstCase{false, "fruit.plist"}));

class HintTest : public EffectsTest {
  protected:
    void SetUp() override {
        EffectsTest::SetUp();
        hint = Hint::create();
        ASSERT_NE(hint, nullptr);
        root->addChild(hint, 200);
        ring = findSprite(hint, "RoundHint.png");
        hand = findSprite(hint, "HandHint.png");
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(hand, nullptr);
    }
    Hint* hint = nullptr;
    fe::Sprite* ring = nullptr;
    fe::Sprite* hand = nullptr;
    // Where the guides are parked while hidden. They stay in the tree and are moved, so the tests
    // compare positions and not visibility.
    const Vec2 far{100000, 100000};
};

// Parked, the guides are drawn nowhere a child could see them: so far off that the engine
// does not even hand them to the backend.
TEST_F(HintTest, GuidesStartOutOfSight) {
    RecordingBackend rec;
    eng().render(rec);
    for (const fe::Sprite* guide : {ring, hand})
        EXPECT_TRUE(rec.verticesOf(guide->image()).empty()) << guide->picture();
    // The counter-check: the same recorder does see the ring once it is shown, so the empty
    // results above mean out of view and not a recorder that misses the picture.
    hint->ShowRoundHint(0, {200, 300});
    advance(2);
    eng().render(rec);
    EXPECT_FALSE(rec.verticesOf(ring->image()).empty());
}

TEST_F(HintTest, RingWaitsThenPulsesOnTheSpotUntilHidden) {
    hint->ShowRoundHint(0.3f, {200, 300});
    advance(17);
    EXPECT_EQ(ring->position(), far);
    advance();
    EXPECT_EQ(ring->position(), Vec2(200, 300));
    // One pulse takes 36 frames, 18 up to 0.5 and 18 back to 0.4. The last sample lies fifty
    // pulses on, at frame 1818, where any drift in the repetition would have added up.
    const std::pair<int, float> pulse[] = {
        {18, 0.4f}, {36, 0.5f}, {54, 0.4f}, {72, 0.5f}, {18 + 36 * 50, 0.4f}};
    for (const auto& [frame, scale] : pulse) {
        runTo(frame / 60.0);
        EXPECT_FLOAT_EQ(ring->scaleX(), scale) << "frame " << frame;
    }
    // A second spot: hide first, as callers do.
    hint->HideRoundHint();
    EXPECT_EQ(ring->position(), far);
    EXPECT_EQ(ring->numberOfRunningActions(), 0);
    hint->ShowRoundHint(0.3f, {500, 100});
    advance(18);
    EXPECT_EQ(ring->position(), Vec2(500, 100));
}

TEST_F(HintTest, HandGlidesFromStartToEndOverAndOverAndVanishesWhenHidden) {
    const Vec2 from{100, 100}, to{340, 220};
    hint->OneWayHint(0.5f, from, to);
    advance(29);
    EXPECT_EQ(hand->position(), far);
    advance();
    EXPECT_EQ(hand->position(), from);
    // The trip of 240 by 120 takes 120 frames, or 2 by 1 each frame. After 60 frames the hand is
    // at (220, 160), after 119 at (338, 219).
    advance(60);
    EXPECT_EQ(hand->position(), Vec2(220, 160));
    advance(59);
    EXPECT_EQ(hand->position(), Vec2(338, 219));
    advance();  // reaches the end and is back at the start at once
    EXPECT_EQ(hand->position(), from);
    advance(60);
    EXPECT_EQ(hand->position(), Vec2(220, 160));
    hint->HideHandHint();
    EXPECT_EQ(hand->position(), far);
    // Longer than a whole trip, so a loop still running after the hide would have put the hand
    // back on its path.
    advance(200);
    EXPECT_EQ(hand->position(), far);
}

}  // namespace
}  // namespace fbtest
