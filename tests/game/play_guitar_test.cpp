/*
 * Taps the guitar screen and checks the four notes that cross it in waves. open() enters the
 * screen, gathers the notes and finds the frame the first wave started in; at() counts seconds
 * from that frame, so open() has to come first. A tap is judged by the trace lines after a mark,
 * by touchedNote and by the scale of the notes, where 0 means hidden.
 */
#include "game/play/play_guitar.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "game/play/play_layout.h"
#include "tests/game/play_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

class PlayGuitarTest : public PlayTest {
  protected:
    void open() {
        screen = enter<PlayGuitar>();
        ASSERT_NE(screen, nullptr);
        for (const auto& child : screen->children()) {
            auto* sprite = dynamic_cast<fe::Sprite*>(child.get());
            if (sprite != nullptr && sprite->picture() == "PG_ball_1.png") notes.push_back(sprite);
        }
        ASSERT_EQ(notes.size(), 4u);
        // The first wave started at set-up; run to the frame where its growth first shows.
        while (note(1)->scaleX() == 0) advance();
        // Growth takes 30 frames and shows 1/30 after its first step, so the wave began one frame
        // before it shows; at(1.0 / 60) lands on that step.
        waveStart = static_cast<int>(eng().frameCount()) - 1;
    }
    // The notes share one picture, so only child order tells them apart; n counts from 1 in that
    // order.
    [[nodiscard]] fe::Sprite* note(int n) const { return notes[static_cast<size_t>(n - 1)]; }
    // Seconds into the first wave.
    void at(double seconds) { runTo(seconds, waveStart); }
    [[nodiscard]] static Vec2 point(play::Point p) { return {p.x, p.y}; }
    // The ids of the "sound play" lines after `from`.
    [[nodiscard]] std::vector<int> soundIds(std::size_t from) const {
        std::vector<int> out;
        for (const std::string& line : linesSince(from)) {
            // linesSince has dropped the time stamp, so the line must begin with these words; the
            // id follows the last "id=".
            if (line.rfind("sound play", 0) == 0)
                out.push_back(std::stoi(line.substr(line.rfind("id=") + 3)));
        }
        return out;
    }

    PlayGuitar* screen = nullptr;
    std::vector<fe::Sprite*> notes;
    int waveStart = 0;
};

struct Sample {
    double at;  // seconds into a wave
    enum Where { Start, Middle, End } where;
    float scale;
};

TEST_F(PlayGuitarTest, AWaveGrowsGlidesTwoLegsAndShrinksEveryEightSeconds) {
    open();
    // The last sample is the frame before the next wave's first step.
    const Sample samples[] = {{1.0 / 60, Sample::Start, 1.0f / 30},
                              {0.5, Sample::Start, 1},
                              {3.0, Sample::Middle, 1},
                              {3.2, Sample::Middle, 1},
                              {5.7, Sample::End, 1},
                              {6.2, Sample::Start, 0},
                              {8.0, Sample::Start, 0}};
    for (int wave = 0; wave < 4; ++wave) {
        for (const Sample& s : samples) {
            at(wave * 8.0 + s.at);
            for (int n = 1; n <= 4; ++n) {
                const play::NotePath& path = play::kNotePaths[n];
                const Vec2 want = point(s.where == Sample::Start    ? path.start
                                        : s.where == Sample::Middle ? path.middle
                                                                    : path.end);
                EXPECT_EQ(note(n)->position(), want)
                    << "note " << n << ", wave " << wave + 1 << " at " << s.at;
                EXPECT_FLOAT_EQ(note(n)->scaleX(), s.scale)
                    << "note " << n << ", wave " << wave + 1 << " at " << s.at;
            }
        }
    }
}

TEST_F(PlayGuitarTest, ANoteTappedWhileItGrowsComesBackAndCanBeTappedAgain) {
    open();
    at(0.25);
    // 15 of 30 growth frames give 0.5. The tap lands one frame later, when growth sets the scale
    // from elapsed time instead of adding to the current value, which gives 16/30.
    const float growing = note(1)->scaleX();
    ASSERT_GT(growing, 0.4f);
    const std::size_t from = mark();
    // Left of note 2, which overlaps note 1 once both are grown.
    tap(480, 591);
    ASSERT_EQ(sounds(from), std::vector<std::string>{"ChordsSnd1.mp3"});
    EXPECT_EQ(linesSince(from).front(), "sound stopall");
    EXPECT_EQ(screen->touchedNote, 1);
    // Set to 0 by the tap, set again by the growth in the same frame.
    EXPECT_FLOAT_EQ(note(1)->scaleX(), growing + 1.0f / 30);
    at(0.5);
    EXPECT_FLOAT_EQ(note(1)->scaleX(), 1);
    tap(480, 591);
    EXPECT_EQ(sounds(from), (std::vector<std::string>{"ChordsSnd1.mp3", "ChordsSnd1.mp3"}));
    // Grown, it stays hidden as it glides on.
    at(3.0);
    EXPECT_EQ(note(1)->scaleX(), 0);
    EXPECT_EQ(note(1)->position(), point(play::kNotePaths[1].middle));
    // The next wave brings it back.
    at(8.5);
    EXPECT_FLOAT_EQ(note(1)->scaleX(), 1);
}

TEST_F(PlayGuitarTest, OfTwoOverlappingNotesBothVanishAndOnlyTheSecondRings) {
    open();
    at(0.5);
    const std::size_t from = mark();
    tap(548, 592);  // notes 2 and 3, 17 apart, share this point
    ASSERT_EQ(soundIds(from).size(), 2u);
    EXPECT_EQ(linesSince(from),
              (std::vector<std::string>{
                  "sound stopall",
                  "sound play \"ChordsSnd3.mp3\" id=" + std::to_string(soundIds(from)[0]),
                  "sound stopall",
                  "sound play \"ChordsSnd5.mp3\" id=" + std::to_string(soundIds(from)[1])}));
    // Note 3 stopped all sounds after note 2 had started, so only the later id still plays.
    EXPECT_FALSE(eng().audio().isPlaying(soundIds(from)[0]));
    EXPECT_TRUE(eng().audio().isPlaying(soundIds(from)[1]));
    EXPECT_EQ(note(2)->scaleX(), 0);
    EXPECT_EQ(note(3)->scaleX(), 0);
    EXPECT_FLOAT_EQ(note(1)->scaleX(), 1);
    EXPECT_FLOAT_EQ(note(4)->scaleX(), 1);
    EXPECT_EQ(screen->touchedNote, 3);
}

TEST_F(PlayGuitarTest, AShrunkNoteIsNotHitEvenOnItsOwnPoint) {
    open();
    // This lies between the end of the shrinking at 6.2 s and the next wave at 8.0 s; the four
    // taps must fit into the rest of that gap.
    at(7.0);  // the notes rest, invisible, at their start points
    const std::size_t from = mark();
    for (int n = 1; n <= 4; ++n) tap(play::kNotePaths[n].start.x, play::kNotePaths[n].start.y);
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(screen->touchedNote, 0);
}

TEST_F(PlayGuitarTest, NothingAnswersWhileTheExitPopupIsShownButTheNotesGlideOn) {
    open();
    // Only the flag is set and no popup is built, so the screen itself has to ignore the touches.
    isExitShow = true;
    at(0.5);
    const std::size_t from = mark();
    tap(498, 591);
    at(3.0);
    tap(play::kNotePaths[2].middle.x, play::kNotePaths[2].middle.y);
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(note(2)->position(), point(play::kNotePaths[2].middle));
    EXPECT_FLOAT_EQ(note(1)->scaleX(), 1);
}

TEST_F(PlayGuitarTest, AWaveInterruptedByTheBackgroundGoesOnWhereItStopped) {
    open();
    at(1.75);  // half way down the first leg
    const Vec2 stopped = note(4)->position();
    app.applicationDidEnterBackground();
    // 600 frames are 10 s, longer than a whole wave, so time counted in the background would show
    // in the position.
    advance(600);
    EXPECT_EQ(note(4)->position(), stopped);
    app.applicationWillEnterForeground();
    // Game time stood still: every step of the wave and the next one keep their times.
    const int resumed = static_cast<int>(eng().frameCount());
    // 1.75 s of the wave had passed: 1.25 s more makes 3.0, the end of the first leg, and 6.25 s
    // more makes 8.0, the last frame before the next growth.
    runTo(1.25, resumed);
    EXPECT_EQ(note(4)->position(), point(play::kNotePaths[4].middle));
    runTo(8.0 - 1.75, resumed);
    EXPECT_EQ(note(4)->scaleX(), 0);
    advance();
    EXPECT_GT(note(4)->scaleX(), 0);
}

TEST_F(PlayGuitarTest, ALiftedOrCancelledTouchOnlyWritesItsPlaceToTheLog) {
    open();
    at(0.5);
    const std::size_t from = mark();
    touch(fe::TouchPhase::Began, 900, 700);
    advance();
    touch(fe::TouchPhase::Ended, 498, 591);
    advance();
    touch(fe::TouchPhase::Began, 100, 100);
    advance();
    touch(fe::TouchPhase::Cancelled, 7, 9);
    advance();
    // The whole trace since the mark is compared, so a sound, or a log line from either Began,
    // would fail here too.
    EXPECT_EQ(linesSince(from), (std::vector<std::string>{"log Vec2(POSX*498,POSY*591)",
                                                          "log Vec2(POSX* 7,POSY* 9)"}));
}

}  // namespace
}  // namespace fbtest
