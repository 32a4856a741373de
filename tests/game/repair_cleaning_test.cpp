// Tools 1 to 4 on the bench: spraying, rubbing, painting and gluing.

#include "engine/particles.h"
#include "game/effects/particle.h"
#include "tests/game/repair_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

// A spray runs 1.9 s from the touch to the spray test; its drip falls at 1.0 s.
constexpr int kSprayRun = 114;
constexpr int kDripAt = 60;

class CleaningTest : public RepairTest {
  protected:
    [[nodiscard]] static Vec2 sprayFinger(int spot) {
        return fingerFor(rl::kSpot[spot].dirt, rl::kSprayTip);
    }
    // Sprays one spot with a fresh pick; returns the frame of the touch that sprays.
    int spray(int spot) {
        press(rl::kIcon[1]);
        moveTo(sprayFinger(spot));
        return frame();
    }
    void sprayAll() {
        for (int d = 1; d <= rl::kSpots; ++d) {
            spray(d);
            lift(sprayFinger(d));
            advance(kSprayRun);
        }
    }
    [[nodiscard]] fe::Sprite* doneMark(int tool) const {
        return static_cast<fe::Sprite*>(s("disc", tool)->children().front().get());
    }
    [[nodiscard]] const fe::ParticleSystem* lastBurst() const {
        const fe::ParticleSystem* found = nullptr;
        for (const auto& child : repair->children()) {
            if (auto* layer = dynamic_cast<Particle*>(child.get())) {
                for (const auto& p : layer->children()) {
                    found = dynamic_cast<const fe::ParticleSystem*>(p.get());
                }
            }
        }
        return found;
    }
    // Wiggles the finger by a point so that every frame is a move over the same spot.
    void rub(Vec2 finger, int moves) {
        for (int k = 0; k < moves; ++k) moveTo(finger + Vec2(static_cast<float>(k % 2), 0));
    }
};

TEST_F(CleaningTest, EachSpotIsSprayedOnceWithItsDripAndTheSprayComesHome) {
    const int touched = spray(3);
    EXPECT_EQ(repair->sprayIndex, 3);
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_EQ(s("sprayTarget", 3)->opacity(), 254);
    EXPECT_EQ(s("sprayMarker", 3)->opacity(), 0);
    for (int d : {1, 2, 4}) EXPECT_EQ(s("sprayTarget", d)->opacity(), 255) << d;
    // The finger lifted during the spray puts nothing back.
    lift(sprayFinger(3));

    fe::Sprite* spray = s("heldSpray");
    fe::Sprite* liquid = s("liquid", 3);
    runTo(30 / 60.0, touched);
    EXPECT_FLOAT_EQ(spray->rotation(), 20);
    runTo((kDripAt - 1) / 60.0, touched);
    EXPECT_FALSE(liquid->isVisible());
    EXPECT_EQ(tracedCount("sound play \"drop.mp3\""), 0);
    advance();
    EXPECT_TRUE(tracedPrefix(stamp(touched + kDripAt) + " sound play \"drop.mp3\""));
    EXPECT_EQ(spray->picture(), "GR_Tool1_use_2.png");
    runTo((kDripAt + 12) / 60.0, touched);
    EXPECT_TRUE(liquid->isVisible());
    EXPECT_EQ(liquid->opacity(), 250);
    runTo((kDripAt + 42) / 60.0, touched);
    EXPECT_EQ(liquid->position(), rl::kSpot[3].drip);
    runTo((kSprayRun - 1) / 60.0, touched);
    EXPECT_FALSE(s("icon", 1)->isVisible());
    advance();
    EXPECT_TRUE(s("icon", 1)->isVisible());
    EXPECT_FALSE(spray->isVisible());
    EXPECT_EQ(spray->position(), rl::kOffWindow);
    EXPECT_FLOAT_EQ(spray->rotation(), 0);
    EXPECT_EQ(s("icon", 1)->opacity(), rl::kAvailable);

    // A spot already sprayed does nothing: the spray stays in the hand.
    press(rl::kIcon[1]);
    moveTo(sprayFinger(3));
    advance(kSprayRun);
    EXPECT_TRUE(repair->toolHeld);
    EXPECT_EQ(tracedCount("sound play \"drop.mp3\""), 1);
    EXPECT_FALSE(doneMark(1)->isVisible());
}

TEST_F(CleaningTest, TheSprayJobEndsWhenTheLastSpraySequenceHasRun) {
    for (int d : {4, 2, 3}) {
        spray(d);
        lift(sprayFinger(d));
        advance(kSprayRun);
    }
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kLocked);
    const int last = spray(1);
    runTo((kSprayRun - 1) / 60.0, last);
    EXPECT_FALSE(doneMark(1)->isVisible());
    EXPECT_EQ(s("icon", 1)->opacity(), rl::kAvailable);
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kLocked);
    advance();
    EXPECT_TRUE(doneMark(1)->isVisible());
    EXPECT_EQ(s("icon", 1)->opacity(), rl::kDone);
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kAvailable);
    // The burst comes 0.2 s later, at the middle of the bench, with its sound.
    runTo((kSprayRun + 11) / 60.0, last);
    EXPECT_EQ(lastBurst(), nullptr);
    advance();
    ASSERT_NE(lastBurst(), nullptr);
    EXPECT_EQ(lastBurst()->file(), "fruit.plist");
    EXPECT_EQ(lastBurst()->position(), rl::kBackground);
    EXPECT_TRUE(tracedPrefix(stamp(last + kSprayRun + 12) + " sound play \"completion.mp3\""));
    // A done tool does not react.
    press(rl::kIcon[1]);
    EXPECT_EQ(repair->selectedTool, 1);
    EXPECT_FALSE(repair->toolHeld);
}

TEST_F(CleaningTest, TheEmptyDiscOfAToolStillOutCannotBePicked) {
    for (int d : {1, 2, 3}) {
        spray(d);
        lift(sprayFinger(d));
        advance(kSprayRun);
    }
    const int last = spray(4);
    lift(sprayFinger(4));
    // While the last spray runs, its disc stands empty; a tap there takes nothing.
    runTo(60 / 60.0, last);
    press(rl::kIcon[1]);
    EXPECT_FALSE(repair->toolHeld);
    runTo((kSprayRun + 6) / 60.0, last);
    moveTo({700, 650});
    lift({700, 650});
    advance(60);
    EXPECT_EQ(s("icon", 1)->opacity(), rl::kDone);
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kAvailable);

    // The same for the tissue on its way home after the last rub: the job ends once.
    press(rl::kIcon[2]);
    for (int d = 1; d <= rl::kSpots; ++d) rub(rl::kSpot[d].dirt, 13);
    lift(rl::kSpot[4].dirt);
    press(rl::kIcon[2]);
    EXPECT_FALSE(repair->toolHeld);
    moveTo(rl::kSpot[4].dirt);
    lift(rl::kSpot[4].dirt);
    advance(90);
    EXPECT_EQ(tracedCount("sound play \"completion.mp3\""), 2);
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kDone);
    EXPECT_EQ(s("icon", 3)->opacity(), rl::kAvailable);
}

TEST_F(CleaningTest, ASpraySprayingOnItsWayHomeStillEndsTheJobWhenTakenAgain) {
    for (int d : {1, 2, 3}) {
        spray(d);
        lift(sprayFinger(d));
        advance(kSprayRun);
    }
    // Lifted early, the spray flies home; a finger down again at once still drives its nozzle.
    press(rl::kIcon[1]);
    moveTo({600, 640});
    lift({600, 640});
    press({600, 640});
    slide({600, 640}, sprayFinger(4), 8);
    ASSERT_EQ(s("sprayMarker", 4)->opacity(), 0);
    lift(sprayFinger(4));
    // Home, its icon is back while the last spray still runs: taken again, it must not stop it.
    advance(20);
    ASSERT_TRUE(s("icon", 1)->isVisible());
    press(rl::kIcon[1]);
    advance(kSprayRun);
    EXPECT_TRUE(doneMark(1)->isVisible());
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kAvailable);
}

TEST_F(CleaningTest, ThirteenRubsCleanASpotAndItsLiquidGoesJustBefore) {
    sprayAll();
    ASSERT_EQ(s("icon", 2)->opacity(), rl::kAvailable);
    press(rl::kIcon[2]);
    fe::Sprite* dirt = s("dirt", 1);
    fe::Sprite* liquid = s("liquid", 1);
    ASSERT_EQ(liquid->opacity(), 250);
    for (int k = 1; k <= 12; ++k) {
        rub(rl::kSpot[1].dirt, 1);
        EXPECT_EQ(dirt->opacity(), 255 - 17 * k) << "rub " << k;
        // 17 below the dirt until it drops under 55, one rub before the dirt does.
        EXPECT_EQ(liquid->opacity(), k < 12 ? 255 - 17 * k - 17 : 0) << "rub " << k;
        EXPECT_FLOAT_EQ(dirt->scaleX(), 1) << "rub " << k;
    }
    EXPECT_EQ(s("rubMarker", 1)->opacity(), 255);
    rub(rl::kSpot[1].dirt, 1);
    EXPECT_EQ(dirt->opacity(), 0);
    EXPECT_FLOAT_EQ(dirt->scaleX(), 0);
    EXPECT_EQ(liquid->opacity(), 0);
    EXPECT_FLOAT_EQ(liquid->scaleY(), 0);
    EXPECT_EQ(s("rubMarker", 1)->opacity(), 0);
    EXPECT_TRUE(repair->toolHeld);
}

TEST_F(CleaningTest, ATissueOverTwoSpotsCleansBothWithOneRubbingSound) {
    sprayAll();
    press(rl::kIcon[2]);
    traceOut.str("");
    // Between spots 3 and 4 the tissue covers the edges of both.
    moveTo({373, 392});
    EXPECT_EQ(s("dirt", 3)->opacity(), 238);
    EXPECT_EQ(s("dirt", 4)->opacity(), 238);
    EXPECT_EQ(s("dirt", 1)->opacity(), 255);
    EXPECT_EQ(tracedCount("sound play \"tissue-rub.mp3\""), 1);
}

TEST_F(CleaningTest, TheRubbingJobEndsOnceAllFourSpotsAreClean) {
    sprayAll();
    press(rl::kIcon[2]);
    for (int d = 1; d <= 3; ++d) rub(rl::kSpot[d].dirt, 13);
    rub(rl::kSpot[4].dirt, 12);
    EXPECT_TRUE(repair->toolHeld);
    rub(rl::kSpot[4].dirt, 1);
    const int clean = frame();
    EXPECT_FALSE(repair->toolHeld);
    runTo(29 / 60.0, clean);
    EXPECT_FALSE(doneMark(2)->isVisible());
    advance();
    EXPECT_TRUE(doneMark(2)->isVisible());
    EXPECT_TRUE(s("icon", 2)->isVisible());
    EXPECT_EQ(s("icon", 2)->opacity(), rl::kDone);
    EXPECT_EQ(s("icon", 3)->opacity(), rl::kAvailable);
    EXPECT_EQ(s("heldTissue")->position(), rl::kOffWindow);
    runTo(42 / 60.0, clean);
    ASSERT_NE(lastBurst(), nullptr);
    EXPECT_TRUE(tracedPrefix(stamp(clean + 42) + " sound play \"completion.mp3\""));
}

class PaintingTest : public CleaningTest {
  protected:
    [[nodiscard]] static Vec2 brushFinger(int scratch) {
        return fingerFor(rl::kScratch[scratch].scratch, rl::kBrushTip);
    }
};

TEST_F(PaintingTest, TheBrushCanBeTakenOnlyOnceTool3HasPutItOut) {
    reach(3);
    press(rl::kBrushRest);
    EXPECT_FALSE(repair->brushHeld);
    lift(rl::kBrushRest);
    tapAt(rl::kIcon[3]);
    EXPECT_EQ(s("icon", 3)->opacity(), rl::kLocked);
    advance(10);  // the brush has faded in after 0.2 s, not yet
    press(rl::kBrushRest);
    EXPECT_FALSE(repair->brushHeld);
    lift(rl::kBrushRest);
    press(rl::kBrushRest);
    EXPECT_TRUE(repair->brushHeld);
    EXPECT_FALSE(repair->toolHeld);
    for (int l = 1; l <= rl::kScratches; ++l) EXPECT_TRUE(s("scratchMarker", l)->isVisible());
}

TEST_F(PaintingTest, ThirteenStrokesPaintOverAScratchAndTheBrushStaysInHand) {
    reach(3);
    tapAt(rl::kIcon[3]);
    advance(12);
    press(rl::kBrushRest);
    traceOut.str("");
    fe::Sprite* scratch = s("scratch", 2);
    for (int k = 1; k <= 12; ++k) {
        rub(brushFinger(2), 1);
        EXPECT_EQ(scratch->opacity(), 255 - 17 * k) << "stroke " << k;
    }
    EXPECT_EQ(s("scratchMarker", 2)->opacity(), 255);
    rub(brushFinger(2), 1);
    EXPECT_EQ(scratch->opacity(), 0);
    EXPECT_EQ(s("scratchMarker", 2)->opacity(), 0);
    EXPECT_EQ(s("brush")->position(), brushFinger(2));
    EXPECT_EQ(tracedCount("sound play \"paint sound.mp3\""), 1);

    // Lifted, the brush goes back to rest and its markers go, but it stays in hand: the
    // next drag moves it wherever it began.
    lift(brushFinger(2));
    advance(30);
    EXPECT_EQ(s("brush")->position(), rl::kBrushRest);
    EXPECT_TRUE(repair->brushHeld);
    for (int l = 1; l <= rl::kScratches; ++l) EXPECT_FALSE(s("scratchMarker", l)->isVisible());
    press({700, 600});
    moveTo(brushFinger(1));
    EXPECT_EQ(s("brush")->position(), brushFinger(1));
    EXPECT_EQ(s("scratch", 1)->opacity(), 238);
    EXPECT_FALSE(s("scratchMarker", 1)->isVisible());
    lift(brushFinger(1));
    advance(30);
    press(rl::kBrushRest);
    EXPECT_TRUE(s("scratchMarker", 1)->isVisible());
}

TEST_F(PaintingTest, ThePaintingEndsWithThePotAndBrushPutAwayAndTool4Unlocked) {
    reach(3);
    tapAt(rl::kIcon[3]);
    advance(12);
    press(rl::kBrushRest);
    rub(brushFinger(1), 13);
    rub(brushFinger(3), 13);
    rub(brushFinger(2), 12);
    EXPECT_TRUE(repair->brushHeld);
    rub(brushFinger(2), 1);
    const int painted = frame();
    EXPECT_FALSE(repair->brushHeld);
    runTo(30 / 60.0, painted);
    EXPECT_EQ(s("brush")->position(), rl::kBrushRest);
    EXPECT_EQ(s("paintPot")->opacity(), 255);
    runTo(71 / 60.0, painted);
    EXPECT_EQ(s("icon", 4)->opacity(), rl::kLocked);
    advance();
    EXPECT_EQ(s("paintPot")->opacity(), 0);
    EXPECT_EQ(s("icon", 4)->opacity(), rl::kAvailable);
    EXPECT_TRUE(doneMark(3)->isVisible());
    EXPECT_EQ(s("icon", 3)->opacity(), rl::kLocked);
    runTo(78 / 60.0, painted);
    EXPECT_TRUE(tracedPrefix(stamp(painted + 78) + " sound play \"completion.mp3\""));
    runTo(102 / 60.0, painted);
    EXPECT_EQ(s("brush")->opacity(), 0);
}

TEST_F(PaintingTest, TheBrushTakenUpAgainAfterThePaintingDoesNotEndItTwice) {
    reach(3);
    tapAt(rl::kIcon[3]);
    advance(12);
    press(rl::kBrushRest);
    for (int l = 1; l <= rl::kScratches; ++l) rub(brushFinger(l), 13);
    const int painted = frame();
    lift(brushFinger(3));
    // Still out on the bench until the pot has gone: a child takes it up and paints on.
    runTo(40 / 60.0, painted);
    ASSERT_EQ(s("brush")->opacity(), 255);
    press(rl::kBrushRest);
    EXPECT_FALSE(repair->brushHeld);
    slide(rl::kBrushRest, brushFinger(1), 10);
    lift(brushFinger(1));
    runTo(300 / 60.0, painted);
    EXPECT_EQ(tracedCount("sound play \"completion.mp3\""), 1);
    EXPECT_EQ(s("brush")->position(), rl::kBrushRest);
    EXPECT_EQ(s("brush")->opacity(), 0);
}

class GluingTest : public CleaningTest {
  protected:
    static constexpr Vec2 kStand = fingerFor(rl::kGlueTarget, rl::kGlueTip);
    [[nodiscard]] static Vec2 placeFinger(int piece) {
        return fingerFor(rl::kDiskStart[piece], rl::kGlueTip);
    }
    // Picks the glue tool and brings its nozzle onto the stand's glue line.
    void toStand() {
        press(rl::kIcon[4]);
        moveTo(kStand);
    }
    // The stand job to its end and back in the panel.
    void glueStand() {
        toStand();
        rub(kStand, 21);
        lift(kStand);
        advance(30);
    }
    fe::Sprite* hand() { return findSprite(repair, "HandHint.png"); }
};

TEST_F(GluingTest, TheGlueLineTakesTwentyOneMovesAndTheToolOnlySlidesUpAndDown) {
    reach(4);
    toStand();
    EXPECT_TRUE(s("standShadow")->isVisible());
    EXPECT_TRUE(s("brokenStand")->isVisible());
    for (int k = 1; k <= 20; ++k) {
        // Sideways wobbles over the line leave the tool where it is; up and down it follows.
        moveTo(kStand + Vec2(k % 2 ? 25.0f : -25.0f, static_cast<float>(k)));
        EXPECT_EQ(s("heldGlue")->position(), Vec2(kStand.x, kStand.y + static_cast<float>(k)))
            << "move " << k;
        EXPECT_FALSE(s("brokenStand")->isVisible());
    }
    EXPECT_NEAR(s("glueLine")->scaleY(), 1.0f, 1e-6);
    EXPECT_TRUE(repair->toolHeld);
    moveTo(kStand);
    const int full = frame();
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_FLOAT_EQ(s("glueLine")->scaleY(), 1);
    runTo(30 / 60.0, full);
    EXPECT_EQ(s("standShadow")->opacity(), 0);
    EXPECT_EQ(s("repairedStand")->opacity(), 255);
    EXPECT_EQ(s("glueLine")->opacity(), 0);
    EXPECT_EQ(s("heldGlue")->position(), rl::kIcon[4]);
    // No done mark yet: the disk comes next, shown by a hand from the glue icon.
    EXPECT_TRUE(s("icon", 4)->isVisible());
    EXPECT_EQ(s("icon", 4)->opacity(), rl::kAvailable);
    EXPECT_FALSE(doneMark(4)->isVisible());
    EXPECT_TRUE(repair->diskPhase);
    EXPECT_FLOAT_EQ(s("glueTarget")->scaleX(), 0);
    runTo(60 / 60.0, full);
    EXPECT_EQ(hand()->position(), rl::kIcon[4]);
    // Half way through its first glide to the loose bite.
    runTo(120 / 60.0, full);
    EXPECT_EQ(hand()->position(), (rl::kIcon[4] + rl::kDiskStart[2]) * 0.5f);
}

TEST_F(GluingTest, AGlueToolTakenAgainStartsFromTheFingerNotFromWhereItWasLifted) {
    reach(4);
    toStand();
    rub(kStand, 5);
    const float filled = s("glueLine")->scaleY();
    lift(kStand);
    advance(30);
    ASSERT_TRUE(s("icon", 4)->isVisible());

    // The first move of the new pick, still in the panel: nothing to glue there.
    press(rl::kIcon[4]);
    const Vec2 finger = rl::kIcon[4] + Vec2(16, 30);
    moveTo(finger);
    EXPECT_EQ(s("heldGlue")->position(), finger);
    EXPECT_FLOAT_EQ(s("glueLine")->scaleY(), filled);
    // Back over the line, the glue goes on from where it was.
    moveTo(kStand);
    moveTo(kStand);
    EXPECT_FLOAT_EQ(s("glueLine")->scaleY(), filled + 0.05f);
}

TEST_F(GluingTest, EachGluePlaceBringsItsBiteAndBothFinishTheDisk) {
    reach(4);
    glueStand();
    press(rl::kIcon[4]);
    EXPECT_EQ(hand()->position(), Vec2(100000, 100000));
    // Over the retired glue line the tool just follows the finger.
    moveTo(kStand);
    EXPECT_EQ(s("heldGlue")->position(), kStand);

    moveTo(placeFinger(5));
    const int five = frame();
    runTo(17 / 60.0, five);
    EXPECT_FALSE(s("disk", 5)->isVisible());
    advance();
    EXPECT_TRUE(s("disk", 5)->isVisible());
    EXPECT_TRUE(s("disk", 2)->isVisible());
    EXPECT_FALSE(s("disk", 6)->isVisible());
    EXPECT_FALSE(s("disk", 3)->isVisible());
    moveTo(placeFinger(5));
    EXPECT_TRUE(repair->toolHeld);

    moveTo(placeFinger(6));
    const int six = frame();
    runTo(17 / 60.0, six);
    moveTo({500, 640});  // the sixth place shows on this frame, after the move
    EXPECT_TRUE(repair->toolHeld);
    moveTo({500, 640});
    const int done = frame();
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_FALSE(repair->diskPhase);
    EXPECT_TRUE(s("disk", 3)->isVisible());

    runTo(30 / 60.0, done);
    EXPECT_TRUE(doneMark(4)->isVisible());
    EXPECT_EQ(s("icon", 4)->opacity(), rl::kDone);
    EXPECT_EQ(s("icon", 5)->opacity(), rl::kAvailable);
    runTo(102 / 60.0, done);
    EXPECT_EQ(s("disk", 2)->position(), rl::kBitePlace[2]);
    EXPECT_EQ(s("disk", 3)->position(), rl::kBitePlace[3]);
    // A second later only the whole disk is left to see.
    for (int p = 1; p <= rl::kDiskPieces; ++p) {
        EXPECT_EQ(s("disk", p)->opacity(), p == 4 ? 255 : 0) << "piece " << p;
    }
}

}  // namespace
}  // namespace fbtest
