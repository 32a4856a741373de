/*
 * Checks the title screen against a timeline counted from frame 306, when it is set up: entry
 * paths, idle hops, flickering lights, the voice and the three ways to act on it. The set-up runs
 * through the start screen first, so trace stamps count from launch while at() counts from the
 * title screen. Time only moves forward, so moments within a test must be visited in rising order.
 * Tests with taps use tap(), which returns right after the frame in which the touch began, with
 * the end still queued.
 */
#include "game/screens/main_screen.h"

#include <map>

#include "engine/director.h"
#include "engine/particles.h"
#include "tests/game/game_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

// The frame at which the start screen's fade builds the title screen.
constexpr int kSetUp = 306;

class MainScreenTest : public GameTest {
  protected:
    void SetUp() override {
        launch();
        runTo(5.1);
        main = screenAs<MainScreen>();
        ASSERT_NE(main, nullptr);
        play = findSprite(main, "MS_Play.png");
        more = findSprite(main, "Setting_4.png");
        ASSERT_NE(play, nullptr);
        ASSERT_NE(more, nullptr);
        for (const auto& child : main->children()) {
            // Keyed by the picture at this moment. emplace() keeps the first sprite if two share a
            // picture, and sprites deeper in the tree are not collected.
            if (auto* s = dynamic_cast<fe::Sprite*>(child.get())) sprites.emplace(s->picture(), s);
        }
    }
    // Seconds after the title screen's set-up.
    void at(double seconds) { runTo(seconds, kSetUp); }
    // By the picture it had at set-up (the character changes its picture as it walks).
    [[nodiscard]] fe::Sprite* sprite(const std::string& picture) { return sprites.at(picture); }

    // These pointers borrow nodes owned by the screen and must not be used once the application
    // has left it.
    MainScreen* main = nullptr;
    fe::Sprite* play = nullptr;
    fe::Sprite* more = nullptr;
    std::map<std::string, fe::Sprite*> sprites;
};

struct Placement {
    double at;  // seconds after set-up
    const char* picture;
    Vec2 position;
    float scale;
};

// A missing sprite ends this helper before it is dereferenced. The three comparisons below are
// independent, so one wrong coordinate does not hide another. The scale is read from the vertical
// axis.
void expectPlaced(fe::Sprite* s, const Placement& p) {
    ASSERT_NE(s, nullptr) << p.picture;
    EXPECT_NEAR(s->position().x, p.position.x, 0.01) << p.picture << " at " << p.at;
    EXPECT_NEAR(s->position().y, p.position.y, 0.01) << p.picture << " at " << p.at;
    EXPECT_NEAR(s->scaleY(), p.scale, 1e-4) << p.picture << " at " << p.at;
}

class MainScreenEntry : public MainScreenTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(MainScreenEntry, SpritesFollowTheirPaths) {
    at(GetParam().at);
    expectPlaced(sprite(GetParam().picture), GetParam());
}

// Midpoints of jumps are the mean of both ends plus the height of the arc. For the second title
// that is (628 + 449) / 2 - 300 = 238.5, and for the play button (458 + 283) / 2 + 250 = 620.5. A
// note takes 30 frames from B to C, so one frame before the end it is 1/30 of the way short, with
// scale 1/30; a frame later it is back at A with scale 0.
INSTANTIATE_TEST_SUITE_P(
    Timeline, MainScreenEntry,
    ::testing::Values(
        // The character waits 1 s, then walks in and settles.
        Placement{1.0, "MS_Character1_2.png", {1536, 326}, 1},
        Placement{2.0, "MS_Character1_2.png", {736, 326}, 1},
        // The title drops in at 1.8 s and bounces.
        Placement{1.8, "MS_Title1.png", {277, 1567}, 1},
        Placement{2.3, "MS_Title1.png", {277, 567}, 1},
        Placement{3.5, "MS_Title1.png", {277, 597}, 1},
        Placement{3.7, "MS_Title1.png", {277, 567}, 1},
        Placement{4.5, "MS_Title1.png", {277, 567}, 1},
        Placement{4.7, "MS_Title1.png", {277, 597}, 1},
        Placement{4.9, "MS_Title1.png", {277, 567}, 1},
        Placement{2.3, "MS_Title2.png", {291, 1449}, 1},
        Placement{2.8, "MS_Title2.png", {291, 628}, 1},
        // A dip of 300 points in the middle of the jump.
        Placement{3.05, "MS_Title2.png", {291, 238.5f}, 1},
        Placement{3.3, "MS_Title2.png", {291, 449}, 1},
        Placement{4.5, "MS_Title2.png", {291, 479}, 1},
        Placement{4.7, "MS_Title2.png", {291, 449}, 1},
        // The play button waits off the left edge, then jumps in twice, growing on the second.
        Placement{4.3, "MS_Play.png", {-200, 458}, 0.5f},
        Placement{4.8, "MS_Play.png", {-63, 620.5f}, 0.5f},
        Placement{5.3, "MS_Play.png", {74, 283}, 0.5f},
        Placement{5.8, "MS_Play.png", {276, 244}, 1},
        // Notes wait at A, grow toward B, shrink toward C and start again from A.
        Placement{1.8, "MS_Notes1.png", {752, 276}, 0},
        Placement{2.3, "MS_Notes1.png", {622, 421}, 1},
        Placement{2.8 - 1.0 / 60, "MS_Notes1.png", {543 + 79.0f / 30, 511 - 90.0f / 30}, 1.0f / 30},
        Placement{2.8, "MS_Notes1.png", {752, 276}, 0},
        Placement{5.8, "MS_Notes1.png", {622, 421}, 1},
        Placement{2.8, "MS_Notes2.png", {622, 421}, 1},
        Placement{4.8, "MS_Notes5.png", {622, 421}, 1},
        Placement{4.3, "MS_Notes5.png", {752, 276}, 0}));

class MainScreenIdle : public MainScreenTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(MainScreenIdle, HopsEveryThreeSecondsFromFivePointEight) {
    at(GetParam().at);
    expectPlaced(sprite(GetParam().picture), GetParam());
}

// A hop dips 20 points to 224, rises to 344 and is back at 244 after 0.6 s; the two titles follow
// in turn. With a period of 3 s, 30.0 s is 5.8 + 8 * 3 + 0.2, the same phase as 6.0, which shows
// that the loop does not drift.
INSTANTIATE_TEST_SUITE_P(Loop, MainScreenIdle,
                         ::testing::Values(Placement{6.0, "MS_Play.png", {276, 224}, 1},
                                           Placement{6.2, "MS_Play.png", {276, 344}, 1},
                                           Placement{6.4, "MS_Play.png", {276, 244}, 1},
                                           Placement{6.6, "MS_Title2.png", {291, 479}, 1},
                                           Placement{6.8, "MS_Title2.png", {291, 449}, 1},
                                           Placement{6.8, "MS_Title1.png", {277, 597}, 1},
                                           Placement{7.0, "MS_Title1.png", {277, 567}, 1},
                                           Placement{8.8, "MS_Play.png", {276, 244}, 1},
                                           Placement{9.0, "MS_Play.png", {276, 224}, 1},
                                           Placement{30.0, "MS_Play.png", {276, 224}, 1}));

TEST_F(MainScreenTest, LightsFlickerAndSpeakersPump) {
    struct Sample {
        double at;
        int light[3];
        float speaker;
    };
    // The speakers shrink from 1 to 0.9 in 0.5 s, grow to 1.05 in 0.3 s and shrink again over 30
    // frames. At 0.6 s a third of the growth is done, giving 0.95; at 1.0 s 12 of the 30 frames
    // have passed, giving 1.05 - 0.06 = 0.99.
    const Sample samples[] = {
        {0.1, {0, 255, 255}, 0.98f}, {0.2, {255, 255, 255}, 0.96f},
        {0.3, {0, 255, 255}, 0.94f}, {0.4, {0, 255, 0}, 0.92f},
        {0.5, {0, 255, 255}, 0.9f},  {0.6, {0, 0, 0}, 0.9f + 0.15f / 3},
        {0.8, {0, 0, 0}, 1.05f},     {1.0, {255, 0, 0}, 1.05f - 0.15f * 12 / 30}};
    for (const Sample& s : samples) {
        at(s.at);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sprite(fe::formatString("MS_Lights%d.png", i + 1))->opacity(), s.light[i])
                << "light " << i + 1 << " at " << s.at;
        }
        EXPECT_NEAR(sprite("MS_Speaker1.png")->scaleX(), s.speaker, 1e-4) << "at " << s.at;
        EXPECT_NEAR(sprite("MS_Speaker2.png")->scaleY(), s.speaker, 1e-4) << "at " << s.at;
    }
}

TEST_F(MainScreenTest, CharacterStrumsWithoutEnd) {
    // Looked up once and kept, because the sprite's picture no longer matches a search after it
    // changes.
    fe::Sprite* character = sprite("MS_Character1_2.png");
    // The two pictures repeat every 0.8 s. After 75 rounds, at 60.0 s, another 0.4 s leads to the
    // second picture again.
    const std::pair<double, const char*> frames[] = {{0.1, "MS_Character1_1.png"},
                                                     {0.4, "MS_Character1_2.png"},
                                                     {0.8 - 1.0 / 60, "MS_Character1_2.png"},
                                                     {0.8, "MS_Character1_1.png"},
                                                     {60.4, "MS_Character1_2.png"}};
    for (const auto& [t, picture] : frames) {
        at(t);
        EXPECT_EQ(character->picture(), picture) << "at " << t;
    }
}

TEST_F(MainScreenTest, EntryVoicePlaysOnceAtThreePointFive) {
    at(3.5 - 1.0 / 60);
    EXPECT_EQ(tracedCount("sound play \"Zadaviva Revi Zivaza.mp3\""), 0);
    // Runs well past the due time, so that a repeating timer would show up in the count.
    at(10);
    // In trace time this is frame 306 + 210 = 516, or 8.600 s.
    EXPECT_TRUE(
        tracedPrefix(stamp(kSetUp + ticks(3.5)) + " sound play \"Zadaviva Revi Zivaza.mp3\""));
    EXPECT_EQ(tracedCount("sound play \"Zadaviva Revi Zivaza.mp3\""), 1);
}

TEST_F(MainScreenTest, TapOnThePlayButtonInFlightStopsItAndLeavesOnceASecondLater) {
    at(5.4);  // the second jump, on screen; the idle hop starts only at 5.8
    // Taken before the tap. That it still holds after the tap's frame shows the jump was stopped
    // before it could move the button once more.
    const Vec2 where = play->position();
    tap(where.x, where.y);
    // The frame in which the touch began, as tap() runs no further frame.
    const int tapped = static_cast<int>(eng().frameCount());
    EXPECT_EQ(play->opacity(), 250);
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"magical_sweep_02.mp3\""));
    auto* sparkle = findChild<fe::ParticleSystem>(main);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->file(), "soundGameSuccess.plist");
    EXPECT_EQ(sparkle->localZOrder(), 10);
    EXPECT_EQ(sparkle->position(), where);

    // It bounces where it stopped; a second tap on either button does nothing.
    const float s = play->scaleX();
    runTo(0.3, tapped);
    EXPECT_EQ(play->position(), where);
    EXPECT_FLOAT_EQ(play->scaleX(), s);
    EXPECT_FLOAT_EQ(play->scaleY(), s);
    tap(where.x, where.y);
    tap(980, 639);
    // Frame 59 after the tap; the change of screen belongs to frame 60.
    runTo(1.0 - 1.0 / 60, tapped);
    EXPECT_EQ(tracedCount("running NewLevelScreen"), 0);
    runTo(1.0, tapped);
    const std::string leaving = stamp(tapped + 60);
    EXPECT_TRUE(traced(leaving + " scene NewLevelScreen"));
    EXPECT_TRUE(traced(leaving + " running NewLevelScreen"));
    runTo(3.0, tapped);
    // The count would be 2 if the second tap on the play button had started a departure of its
    // own.
    EXPECT_EQ(tracedCount("running NewLevelScreen"), 1);
    EXPECT_EQ(tracedCount("sound play \"magical_sweep_02.mp3\""), 1);
    EXPECT_EQ(tracedCount("sound play \"buttons.mp3\""), 0);
    EXPECT_EQ(tracedCount("host"), 0);
}

TEST_F(MainScreenTest, MoreAppsAsksTheHostOnceHalfASecondLaterAndTheScreenStays) {
    at(1.0);
    tap(600, 150);  // the stage: nothing
    // The count reaches back to launch, so it also requires that no sound effect has played before
    // this tap.
    EXPECT_EQ(tracedCount("sound play"), 0);
    tap(980, 639);
    const int tapped = static_cast<int>(eng().frameCount());
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"buttons.mp3\""));
    runTo(0.2, tapped);
    EXPECT_FLOAT_EQ(more->scaleX(), 0.8f);
    runTo(0.5 - 1.0 / 60, tapped);
    EXPECT_EQ(tracedCount("host showMore"), 0);
    runTo(0.5, tapped);
    EXPECT_TRUE(traced(stamp(tapped + 30) + " host showMore"));
    // Long enough for a repeated call to appear and for the button to spring back from 0.8 to 1.
    runTo(3.0, tapped);
    EXPECT_EQ(tracedCount("host showMore"), 1);
    EXPECT_FLOAT_EQ(more->scaleX(), 1.0f);
    EXPECT_EQ(screenNode(), main);
    EXPECT_EQ(play->opacity(), 255);
}

TEST_F(MainScreenTest, APlayTapWithinHalfASecondOfMoreAppsCancelsTheHostCall) {
    at(6.0);
    tap(980, 639);
    // The host call is due half a second after the first tap, at about 6.5, so the play tap at 6.3
    // comes in time to cancel it. The screen then leaves at about 7.3, well before 9.0.
    runTo(6.3, kSetUp);
    tap(276, 244);
    runTo(9.0, kSetUp);
    EXPECT_EQ(tracedCount("host"), 0);
    EXPECT_EQ(tracedCount("running NewLevelScreen"), 1);
}

TEST_F(MainScreenTest, BackKeyStopsSoundsAndTimersAndEndsTheApplication) {
    // The voice is due at 3.5, so at this moment its timer is still waiting, and finding it
    // unscheduled afterwards means that the key removed it.
    at(2.0);
    backKey();
    advance();
    const std::string now = stamp(eng().frameCount());
    const auto lines = traceLines();
    ASSERT_GE(lines.size(), 2u);
    // The order matters: sounds stop first, and the end is the last thing traced.
    EXPECT_EQ(lines[lines.size() - 2], now + " sound stopall");
    EXPECT_EQ(lines.back(), now + " end");
    EXPECT_TRUE(eng().director().hasEnded());
    EXPECT_FALSE(main->isScheduled("EntrySound"));
    EXPECT_FALSE(main->isScheduled("idleEffect"));
}

}  // namespace
}  // namespace fbtest
