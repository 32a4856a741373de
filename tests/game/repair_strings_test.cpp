// Tools 5 to 7 on the bench: pulling the strings, turning the bolts, moving the pin, and the
// celebration at the end of the repair.

#include <array>
#include <cmath>

#include "engine/particles.h"
#include "game/effects/particle.h"
#include "game/screens/panel_layout.h"
#include "tests/game/repair_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

// A pull runs 2.5 s from the catch to the string's end; the plucker is back 0.5 s later.
constexpr int kPull = 150;
// At 60 frames a second both times are whole frames, so a test can look at the very frame before
// an end.
constexpr int kBack = 30;

[[nodiscard]] Vec2 pluckerFinger(int string) {
    return fingerFor(rl::kStringTarget[string], rl::kPluckerTip);
}

// The parameter is the order of the pulls and has to name each of strings 1 to 3 once: the third
// pull must end the job, and the last loop expects three new strings.
class StringOrder : public RepairTest, public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(StringOrder, EachStringIsPulledOnceAndThePluckerWaitsForTheNext) {
    reach(5);
    press(rl::kIcon[5]);
    fe::Sprite* plucker = s("heldPlucker");
    EXPECT_TRUE(s("pluckerMarker")->isVisible());
    // Counts the pulls begun: the post-increment below reads 0 for the first string, whose drag
    // goes on from the press on the icon, and leaves 3 for the last, which breaks off the loop.
    int pulled = 0;
    for (int string : GetParam()) {
        // After the first string the plucker follows a drag that begins anywhere.
        if (pulled++ > 0) press({700, 650});
        moveTo(pluckerFinger(string));
        // moveTo has already run the frame that delivers the touch, so this is the frame of the
        // catch, from which the times below count.
        const int caught = frame();
        const std::string now = stamp(caught);
        EXPECT_TRUE(traced(now + " sound stopall")) << string;
        EXPECT_TRUE(tracedPrefix(now + " sound play \"plucker pick.mp3\"")) << string;
        EXPECT_EQ(plucker->picture(), "GR_useTool_5_2.png");
        EXPECT_FALSE(repair->toolHeld);
        EXPECT_EQ(repair->wireIndex, string);
        EXPECT_FALSE(s("pluckerMarker")->isVisible());
        // A drag and a lift during the pull do nothing: the plucker is on its way.
        moveTo({700, 650});
        lift({700, 650});
        EXPECT_NE(plucker->position(), Vec2(700, 650));
        runTo(42 / 60.0, caught);
        EXPECT_EQ(s("broken", string)->opacity(), 0);
        // Frame 149 after the catch is the last of the pull: the new string is fully opaque but
        // still short of its end, which it reaches in the next frame, 150.
        runTo((kPull - 1) / 60.0, caught);
        EXPECT_EQ(s("new", string)->opacity(), 255);
        EXPECT_NE(s("new", string)->position(), rl::kNewStringEnd[string]);
        advance();
        EXPECT_EQ(s("new", string)->position(), rl::kNewStringEnd[string]);
        EXPECT_EQ(plucker->picture(), "GR_useTool_5_1.png");
        // After the third pull the plucker goes to its icon instead of its rest, so the checks for
        // a waiting plucker don't apply.
        if (pulled == 3) break;
        EXPECT_TRUE(repair->toolHeld);
        runTo((kPull + kBack) / 60.0, caught);
        EXPECT_EQ(plucker->position(), rl::kPluckerRest);
        EXPECT_TRUE(plucker->isVisible());
        EXPECT_EQ(s("icon", 5)->opacity(), rl::kAvailable);
    }
    // The third string ends the job: the plucker goes home, tool 6 opens.
    const int ended = frame();
    // The loop broke off in the last frame of the third pull, 150 after its catch, so `ended` is
    // the end of the whole job.
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_EQ(s("icon", 5)->opacity(), rl::kDone);
    EXPECT_TRUE(s("disc", 5)->children().front()->isVisible());
    EXPECT_EQ(s("icon", 6)->opacity(), rl::kAvailable);
    // Icon 5 is away at frame 11 and back at frame 12, which is 0.2 s after the end of the job.
    runTo(11 / 60.0, ended);
    EXPECT_FALSE(s("icon", 5)->isVisible());
    advance();
    EXPECT_TRUE(s("icon", 5)->isVisible());
    runTo(kBack / 60.0, ended);
    EXPECT_EQ(plucker->position(), rl::kIcon[5]);
    EXPECT_FALSE(plucker->isVisible());
    for (int n = 1; n <= rl::kStrings; ++n) {
        EXPECT_EQ(s("broken", n)->opacity(), 0) << n;
        EXPECT_EQ(s("new", n)->opacity(), 255) << n;
    }
}

// Three of the six possible orders are enough for each string to come once first, once second and
// once last.
INSTANTIATE_TEST_SUITE_P(AnyOrder, StringOrder,
                         ::testing::Values(std::array<int, 3>{1, 2, 3}, std::array<int, 3>{3, 1, 2},
                                           std::array<int, 3>{2, 3, 1}));

TEST_F(RepairTest, EveryPluckerMoveLogsTheOpacitiesOfTheThreeNewStrings) {
    reach(5);
    press(rl::kIcon[5]);
    moveTo(pluckerFinger(2));
    advance(kPull + kBack);
    press({700, 650});
    moveTo({700, 660});
    const auto logs = linesWith(" log value of join wire1 is-->");
    // Two moves log three lines each. The first still reads 0 for strings 1, 2 and 3; the second
    // comes after string 2 was pulled and reads 0, 255, 0. The lines share one label, so a string
    // is known by its place in the order.
    const char* values[6] = {"0", "0", "0", "0", "255", "0"};
    ASSERT_EQ(logs.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(logs[k].substr(logs[k].find(' ') + 1),
                  std::string("log value of join wire1 is-->") + values[k]);
    }
}

class BoltTest : public RepairTest {
  protected:
    [[nodiscard]] static Vec2 screwFinger(int bolt) {
        return fingerFor(rl::kBolt[bolt], rl::kScrewdriverTip);
    }
    // Tool 6 from the second page, onto bolt 2; returns the frame of the touch.
    int turnBolt2() {
        reach(6);
        press(rl::kIcon[6]);
        moveTo(screwFinger(2));
        return frame();
    }
    // Clockwise from upright, one full turn every 2.5 s; the last turn ends at 360.
    void expectTurning(int bolt, int started, int turns) {
        // Needs at least two turns, because the check at frame 225 lies in the second one. With
        // two, the checks fall on frames 75, 150, 225 and 300 after `started`.
        runTo(75 / 60.0, started);
        EXPECT_FLOAT_EQ(s("bolt", bolt)->rotation(), 180) << "bolt " << bolt;
        runTo(150 / 60.0, started);
        // Where two turns meet, the angle may read 360 or 0; fmod turns both into 0.
        EXPECT_FLOAT_EQ(std::fmod(s("bolt", bolt)->rotation(), 360.0f), 0) << "bolt " << bolt;
        runTo(225 / 60.0, started);
        // Frame 225 is one and a half turns in, yet the angle is 180 and not 540: each turn counts
        // from 0 again.
        EXPECT_FLOAT_EQ(s("bolt", bolt)->rotation(), 180) << "bolt " << bolt;
        runTo((150 * turns) / 60.0, started);
        EXPECT_FLOAT_EQ(s("bolt", bolt)->rotation(), 360) << "bolt " << bolt;
        EXPECT_EQ(s("bolt", bolt)->numberOfRunningActions(), 0) << "bolt " << bolt;
    }
};

TEST_F(BoltTest, OnlyBolt2ReactsToTheScrewdriver) {
    reach(6);
    press(rl::kIcon[6]);
    EXPECT_TRUE(s("screwMarker")->isVisible());
    moveTo(screwFinger(1));
    moveTo(screwFinger(3));
    advance(30);
    EXPECT_TRUE(repair->toolHeld);
    EXPECT_EQ(tracedCount("screw_driver.mp3"), 0);
    for (int b = 1; b <= 3; ++b) EXPECT_FLOAT_EQ(s("bolt", b)->rotation(), 0) << b;
    // The tool stands at the finger itself, so it is the tip, kScrewdriverTip away from it, that
    // lies on bolt 3.
    EXPECT_EQ(s("heldScrewdriver")->position(), screwFinger(3));
}

TEST_F(BoltTest, Bolt2ByTouchThenBolts1And3EveryFiveSecondsWithTheirStrings) {
    EXPECT_EQ(s("fitted", 1)->opacity(), 255);
    const int touched = turnBolt2();
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_FALSE(s("screwMarker")->isVisible());
    EXPECT_EQ(s("screwMarker")->opacity(), 0);
    EXPECT_EQ(s("heldScrewdriver")->position(), rl::kScrewdriverAt[2]);
    EXPECT_TRUE(traced(stamp(touched) + " sound stopall"));
    runTo(30 / 60.0, touched);
    EXPECT_EQ(s("fitted", 2)->opacity(), 255);
    EXPECT_EQ(s("fitted", 3)->opacity(), 0);
    // Two turns take 300 frames, so this returns in the frame in which bolt 1 starts, and the
    // trace then holds two screwdriver sounds.
    expectTurning(2, touched, 2);

    // Bolt 1 five seconds after bolt 2, bolt 3 ten seconds after; the pin stays locked.
    const std::vector<std::string> screws = linesWith("sound play \"screw_driver.mp3\"");
    ASSERT_EQ(screws.size(), 2u);
    EXPECT_EQ(screws[0].substr(0, screws[0].find(' ')), stamp(touched));
    EXPECT_EQ(screws[1].substr(0, screws[1].find(' ')), stamp(touched + 300));
    EXPECT_EQ(s("heldScrewdriver")->position(), rl::kScrewdriverAt[1]);
    expectTurning(1, touched + 300, 2);
    EXPECT_EQ(s("new", 1)->opacity(), 0);
    tapAt(rl::kIcon[7]);
    EXPECT_EQ(repair->selectedTool, 6);

    runTo(600 / 60.0, touched);
    EXPECT_EQ(linesWith("sound play \"screw_driver.mp3\"").size(), 3u);
    EXPECT_TRUE(tracedPrefix(stamp(touched + 600) + " sound play \"screw_driver.mp3\""));
    EXPECT_EQ(s("heldScrewdriver")->position(), rl::kScrewdriverAt[3]);
    runTo(630 / 60.0, touched);
    EXPECT_EQ(s("fitted", 3)->opacity(), 255);
    EXPECT_EQ(s("new", 3)->opacity(), 0);

    // Three bolts at 5 s each end the job at frame 900; at 899 tool 7 is still locked.
    runTo(899 / 60.0, touched);
    EXPECT_EQ(s("icon", 7)->opacity(), rl::kLocked);
    advance();
    EXPECT_EQ(s("icon", 6)->opacity(), rl::kDone);
    EXPECT_TRUE(s("disc", 6)->children().front()->isVisible());
    EXPECT_EQ(s("icon", 7)->opacity(), rl::kAvailable);
    runTo(912 / 60.0, touched);
    EXPECT_TRUE(s("icon", 6)->isVisible());
    runTo(930 / 60.0, touched);
    EXPECT_EQ(s("heldScrewdriver")->position(), rl::kIcon[6]);
    EXPECT_FALSE(s("heldScrewdriver")->isVisible());
    // Bolt 3 keeps turning past the end of the job: five turns in all.
    runTo(1275 / 60.0, touched);
    // Bolt 3 started at 600, so frame 1275 is 675 frames into its turning: four turns of 150
    // frames and half of the fifth, 180 degrees. The fifth ends at 600 + 750 = 1350.
    EXPECT_FLOAT_EQ(s("bolt", 3)->rotation(), 180);
    runTo(1350 / 60.0, touched);
    EXPECT_FLOAT_EQ(s("bolt", 3)->rotation(), 360);
    EXPECT_EQ(s("bolt", 3)->numberOfRunningActions(), 0);
}

TEST_F(BoltTest, BackgroundAndForegroundResumeTheScrewdriverWhereItStopped) {
    const int touched = turnBolt2();
    runTo(200 / 60.0, touched);
    // Frame 200 falls inside bolt 2's second turn, which runs from 150 to 300, so an angle reset
    // by the pause would show.
    const float angle = s("bolt", 2)->rotation();
    app.applicationDidEnterBackground();
    advance(900);  // the platform runs no frames meanwhile
    EXPECT_EQ(frame(), touched + 200);
    app.applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(s("bolt", 2)->rotation(), angle);
    EXPECT_TRUE(traced(stamp(touched + 200) + " sound pauseall"));
    EXPECT_TRUE(traced(stamp(touched + 200) + " sound resumeall"));
    // Bolt 1 still comes 5 s of game time after bolt 2, the end 15 s after.
    runTo(299 / 60.0, touched);
    EXPECT_EQ(linesWith("sound play \"screw_driver.mp3\"").size(), 1u);
    advance();
    EXPECT_EQ(linesWith("sound play \"screw_driver.mp3\"").size(), 2u);
    runTo(900 / 60.0, touched);
    EXPECT_EQ(s("icon", 7)->opacity(), rl::kAvailable);
}

class PinTest : public RepairTest {
  protected:
    [[nodiscard]] static Vec2 pickerFinger(Vec2 goal) { return fingerFor(goal, rl::kPinPickerTip); }
    fe::Sprite* ring() { return findSprite(repair, "RoundHint.png"); }
    // Looks two levels down, for a particle system inside a Particle layer of the screen, and
    // gives null as long as there is none, which the celebration test uses to show that the burst
    // hasn't come yet.
    [[nodiscard]] const fe::ParticleSystem* burst() const {
        for (const auto& child : repair->children()) {
            if (auto* layer = dynamic_cast<Particle*>(child.get())) {
                for (const auto& p : layer->children()) {
                    if (auto* ps = dynamic_cast<const fe::ParticleSystem*>(p.get())) return ps;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(PinTest, ATakenPinStaysTakenAndTheRingShowsWhereItGoes) {
    reach(7);
    press(rl::kIcon[7]);
    moveTo(pickerFinger(rl::kPin));
    ASSERT_TRUE(repair->pinPicked);
    lift(pickerFinger(rl::kPin));
    advance(30);
    EXPECT_TRUE(repair->pinPicked);
    EXPECT_EQ(s("heldPicker")->picture(), "GR_useTool_7_1.png");

    // Taken again, the picker still holds the pin: the ring stays on the new place.
    press(rl::kIcon[7]);
    // After a press on the icon the ring takes 18 frames to appear, so 30 frames leave it settled
    // at its goal.
    advance(30);
    EXPECT_EQ(ring()->position(), rl::kPinPlace);
    slide(rl::kIcon[7], pickerFinger(rl::kPinPlace), 20);
    EXPECT_FALSE(repair->toolHeld);
    advance();
    EXPECT_TRUE(s("pinPlace")->isVisible());
    EXPECT_EQ(ring()->position(), Vec2(100000, 100000));
}

TEST_F(PinTest, ThePinIsTakenThenSetAndTheRepairIsCelebrated) {
    reach(7);
    press(rl::kIcon[7]);
    const int picked = frame();
    // From the press on the icon the ring stays away for 17 frames and shows the pin at frame 18,
    // which is after 0.3 s.
    runTo(17 / 60.0, picked);
    EXPECT_EQ(ring()->position(), Vec2(100000, 100000));
    advance();
    EXPECT_EQ(ring()->position(), rl::kPin);

    // The new place does nothing before the pin is taken.
    moveTo(pickerFinger(rl::kPinPlace));
    EXPECT_FALSE(s("pinPlace")->isVisible());
    EXPECT_TRUE(repair->toolHeld);

    moveTo(pickerFinger(rl::kPin));
    const int taken = frame();
    EXPECT_TRUE(traced(stamp(taken) + " sound stopall"));
    EXPECT_TRUE(tracedPrefix(stamp(taken) + " sound play \"plucker pick.mp3\""));
    EXPECT_EQ(s("heldPicker")->picture(), "GR_useTool_7_1.png");
    // A taken pin stays visible at its old place with opacity 254; it is hidden in the frame after
    // the picker has reached the new place.
    EXPECT_EQ(s("pin")->opacity(), 254);
    EXPECT_TRUE(s("pin")->isVisible());
    EXPECT_TRUE(repair->pinPicked);
    EXPECT_EQ(ring()->position(), Vec2(100000, 100000));
    runTo(18 / 60.0, taken);
    EXPECT_EQ(ring()->position(), rl::kPinPlace);

    moveTo(pickerFinger(rl::kPinPlace));
    const int set = frame();
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_EQ(ring()->position(), Vec2(100000, 100000));
    EXPECT_EQ(s("heldPicker")->picture(), "GR_useTool_7_2.png");
    // The job closes one frame after the tip reaches the place, so the later times count from set
    // + 1.
    advance();
    EXPECT_FALSE(s("pin")->isVisible());
    EXPECT_TRUE(s("pinPlace")->isVisible());
    EXPECT_FALSE(repair->pinPicked);
    EXPECT_EQ(s("icon", 7)->opacity(), rl::kDone);
    EXPECT_TRUE(s("disc", 7)->children().front()->isVisible());

    // 0.2 s later icon 7 is back and the celebration begins.
    runTo(11 / 60.0, set + 1);
    EXPECT_FALSE(s("icon", 7)->isVisible());
    EXPECT_EQ(tracedCount("well-done.mp3"), 0);
    advance();
    const int celebrated = frame();
    EXPECT_TRUE(s("icon", 7)->isVisible());
    EXPECT_TRUE(tracedPrefix(stamp(celebrated) + " sound play \"well-done.mp3\""));
    runTo(30 / 60.0, set + 1);
    EXPECT_EQ(s("heldPicker")->position(), rl::kIcon[7]);
    EXPECT_FALSE(s("heldPicker")->isVisible());
    // `celebrated` is set + 13, and the burst follows 30 frames later, at set + 43, together with
    // the second sound.
    runTo(29 / 60.0, celebrated);
    EXPECT_EQ(burst(), nullptr);
    advance();
    ASSERT_NE(burst(), nullptr);
    EXPECT_EQ(burst()->file(), "success (7).plist");
    EXPECT_EQ(burst()->position(), rl::kBackground);
    EXPECT_TRUE(tracedPrefix(stamp(celebrated + 30) + " sound play \"completion.mp3\""));

    // The back button pulses between 95 % and 100 % and still opens the exit popup.
    fe::Sprite* back = findSprite(repair, "Setting_Back.png");
    ASSERT_NE(back, nullptr);
    // One pulse shrinks for 0.3 s and grows for 0.3 s: frame 54 is 0.9 s, the low point of the
    // second pulse, and frame 72 is 1.2 s, its end.
    runTo(54 / 60.0, celebrated);
    EXPECT_FLOAT_EQ(back->scaleX(), 0.95f);
    runTo(72 / 60.0, celebrated);
    EXPECT_FLOAT_EQ(back->scaleX(), 1.0f);
    tapAt(panel_layout::kBack);
    EXPECT_TRUE(isExitShow);
}

}  // namespace
}  // namespace fbtest
