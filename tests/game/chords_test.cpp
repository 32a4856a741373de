/*
 * Drives the chord-playing screen with simulated touches and judges it by sprite positions,
 * running actions and the lines written to the trace. open() enters the screen and caches the
 * arrow, the sliding panel, the forty chord buttons and the six strings, so each test calls it
 * before touching anything. Many tests then follow one pattern: mark the trace, touch, let frames
 * pass, and compare the sounds logged since the mark. The chosen button sets a base number, and
 * each string adds its own number to that base to find its sound file, so button and string taps
 * are often checked together.
 */
#include "game/play/chords.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/store.h"
#include "game/play/play_layout.h"
#include "tests/game/play_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

// The arrow's two resting places. It travels 281 - 34 = 247 units while the panel travels 250, so
// the slide tests check the end position of each separately.
constexpr Vec2 kArrowOpen{822, 281};
constexpr Vec2 kArrowClosed{822, 34};

class ChordsTest : public PlayTest {
  protected:
    // Call this once per test: the buttons are appended to the vector, and the check for exactly
    // 40 would fail on a second call.
    void open(int guitar = 1) {
        chords = enter<Chords>(guitar);
        ASSERT_NE(chords, nullptr);
        arrow = findSprite(chords, "Playarea_UpArrow.png");
        ASSERT_NE(arrow, nullptr);
        // The panel is reached as the parent of its popup picture; the chord buttons are expected
        // among the same parent's direct children.
        panel = findSprite(chords, "Playarea_ChordPopup.png")->parent();
        for (const auto& child : panel->children()) {
            auto* sprite = dynamic_cast<fe::Sprite*>(child.get());
            // Only the prefix is compared, because the picture does not tell the button's number:
            // button 12 shows Playarea_ChordBtn1.png. The number comes from the order of the
            // children, so inserting or reordering buttons in the panel shifts what button(n)
            // returns.
            if (sprite != nullptr && sprite->picture().rfind("Playarea_ChordBtn", 0) == 0) {
                buttons.push_back(sprite);
            }
        }
        ASSERT_EQ(buttons.size(), 40u);
        for (int s = 1; s <= 6; ++s) {
            strings[s] = findSprite(chords, fe::formatString("Guitar%d_String%d.png", guitar, s));
            ASSERT_NE(strings[s], nullptr) << "string " << s;
        }
    }
    [[nodiscard]] static Vec2 stringRest(int guitar, int s) {
        return {play::kChordStringRest[guitar][s].x, play::kChordStringRest[guitar][s].y};
    }
    // Takes the chord number, 1 to 40, as the screen counts it, and shifts it to the vector's
    // zero-based index.
    [[nodiscard]] fe::Sprite* button(int n) const { return buttons[static_cast<size_t>(n - 1)]; }
    // Visibility marks the chosen chord, not whether a button can be pressed: the tests tap
    // buttons that are still hidden and expect them to answer. A correct screen therefore gives
    // exactly one number here.
    [[nodiscard]] std::vector<int> visibleButtons() const {
        std::vector<int> out;
        for (int n = 1; n <= 40; ++n) {
            if (button(n)->isVisible()) out.push_back(n);
        }
        return out;
    }
    // The id of the last "sound play" line.
    [[nodiscard]] int lastSoundId() const {
        // Reads the very last trace line, so call it straight after the tap, before anything else
        // can be logged. The number is parsed from just behind "id=".
        const std::string line = traceLines().back();
        return std::stoi(line.substr(line.rfind("id=") + 3));
    }

    Chords* chords = nullptr;
    fe::Sprite* arrow = nullptr;
    fe::Node* panel = nullptr;
    std::vector<fe::Sprite*> buttons;
    // Indexed by string number, 1 to 6; slot 0 stays null so that the index needs no shifting.
    fe::Sprite* strings[7] = {};
};

TEST_F(ChordsTest, StartsWithThePanelOpenAndChordOneChosen) {
    open();
    EXPECT_EQ(panel->position(), Vec2(0, 0));
    EXPECT_EQ(arrow->position(), kArrowOpen);
    EXPECT_EQ(chords->selectedChord, 1);
    EXPECT_EQ(visibleButtons(), std::vector<int>{1});
    EXPECT_EQ(button(12)->picture(), "Playarea_ChordBtn1.png");
    EXPECT_EQ(button(13)->picture(), "Playarea_ChordBtn2.png");
}

// The sets the buttons play: the files ChordsSnd[base + 1] to ChordsSnd[base + 6].
struct ChordSet {
    int base;
    std::vector<int> buttons;
};
// Each number from 1 to 40 stands in exactly one row. The order matters too: button 1 is already
// chosen when the screen opens and a tap on the chosen button is ignored, so its row must not come
// first. Here it follows button 27.
const ChordSet kChordSets[] = {
    {0, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40}},
    {6, {3, 15, 21, 33, 39}},
    {12, {5, 25, 35}},
    {18, {7}},
    {24, {9, 27}},
    {30, {1, 11, 13, 17, 19, 23, 29, 31, 37}},
};

TEST_F(ChordsTest, EveryChordButtonPlaysItsSetOnTheSixStrings) {
    open();
    int covered = 0;
    for (const ChordSet& set : kChordSets) {
        for (int n : set.buttons) {
            const std::size_t from = mark();
            tapAt(centre(button(n)));
            EXPECT_EQ(sounds(from), std::vector<std::string>{"buttons.mp3"}) << "button " << n;
            EXPECT_EQ(chords->selectedChord, n);
            EXPECT_EQ(visibleButtons(), std::vector<int>{n});

            // From the bottom string up: a string drops toward the one below it as it starts
            // to vibrate, and would take a tap meant for that one.
            std::vector<std::string> want;
            for (int s = 6; s >= 1; --s) {
                tapAt(stringRest(1, s));
                // With button 15 the base is 6, so going from string 6 up to string 1 gives
                // ChordsSnd12.mp3 down to ChordsSnd7.mp3.
                want.push_back(fe::formatString("ChordsSnd%d.mp3", set.base + s));
            }
            // Starting one line after the mark leaves out the button's own click, which was
            // checked above.
            EXPECT_EQ(sounds(from + 1), want) << "chord " << n;
            EXPECT_EQ(chords->chordSoundBase, set.base) << "chord " << n;
            ++covered;
            runTo(1.5, static_cast<int>(eng().frameCount()));  // the strings come to rest
        }
    }
    // Guards the table itself: a button dropped from a row would otherwise go untested without any
    // failure.
    EXPECT_EQ(covered, 40);
}

// A strum must find its sound decoded: the strings of each chord are asked for ahead, as soon
// as the chord is chosen, and the click with them.
TEST_F(ChordsTest, TheChosenChordsSoundsAreDecodedAheadOfTheFirstStrum) {
    open();
    const auto preloaded = [&](const std::string& file) {
        const auto& files = backend.preloaded();
        return std::any_of(files.begin(), files.end(), [&](const std::string& path) {
            // The slash makes the whole file name match, so a longer name that merely ends in the
            // same letters does not count.
            return path.size() > file.size() && path.ends_with("/" + file);
        });
    };
    EXPECT_TRUE(preloaded("buttons.mp3"));
    // Chord 1 is chosen by opening the screen, so it must be ready without a tap; the others are
    // tapped first. No string is touched in this test, so a file found here was requested by the
    // choice and not by a strum.
    for (int n : {1, 2, 17, 40}) {
        if (n != 1) tapAt(centre(button(n)));
        ASSERT_EQ(chords->selectedChord, n);
        for (int s = 1; s <= 6; ++s) {
            const std::string file =
                fe::formatString("ChordsSnd%d.mp3", play::chordSoundBase(n) + s);
            EXPECT_TRUE(preloaded(file)) << "chord " << n << ": " << file;
        }
    }
}

TEST_F(ChordsTest, TappingTheChosenButtonAgainDoesNothing) {
    open();
    const std::size_t from = mark();
    tapAt(centre(button(1)));
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(visibleButtons(), std::vector<int>{1});
}

class ChordsGuitar : public ChordsTest, public ::testing::WithParamInterface<int> {};

// Runs for each of the four guitars, since each has its own string positions. Chord 1 is still
// chosen, so its base of 30 gives ChordsSnd31 to ChordsSnd36 whatever the guitar.
TEST_P(ChordsGuitar, StringsSoundWhereTheyLieAndOnlyTheTappedOneVibrates) {
    const int g = GetParam();
    open(g);
    EXPECT_EQ(findSprite(chords, fe::formatString("Playarea_Guitar%d.png", g))->position(),
              Vec2(play::kChordGuitarRest[g].x, play::kChordGuitarRest[g].y));
    std::vector<std::string> want;
    const std::size_t from = mark();
    for (int s = 1; s <= 6; ++s) {
        tapAt(stringRest(g, s));
        want.push_back(fe::formatString("ChordsSnd%d.mp3", 30 + s));
        for (int other = 1; other <= 6; ++other) {
            EXPECT_EQ(strings[other]->numberOfRunningActions() > 0, other == s)
                << "tap on string " << s << ", string " << other;
        }
        // Letting each string settle allows the loop to go from string 1 to 6: a string still
        // displaced could take the next tap, and its running action would fail the check on the
        // others.
        runTo(1.5, static_cast<int>(eng().frameCount()));
    }
    EXPECT_EQ(sounds(from), want);
}

INSTANTIATE_TEST_SUITE_P(AllFour, ChordsGuitar, ::testing::Values(1, 2, 3, 4));

TEST_F(ChordsTest, ASecondTapRestartsTheVibrationAndLetsTheFirstSoundRing) {
    open();
    const Vec2 rest = stringRest(1, 3);
    tapAt(rest);
    const int first = lastSoundId();
    const Vec2 afterFirstStep = strings[3]->position();
    EXPECT_LT(afterFirstStep.y, rest.y - 8);  // dropped 10, one tick of the spring back

    // By 0.75 seconds the string is back within 2 units of rest but its vibration is not over, so
    // the second tap lands on a moving string.
    runTo(0.75, static_cast<int>(eng().frameCount()));
    EXPECT_GT(strings[3]->position().y, rest.y - 2);
    const std::size_t from = mark();
    tapAt(strings[3]->position());
    // An exact match shows that the restart begins at the rest position. If it dropped from
    // wherever the string happened to be, repeated taps would push the string away from its place.
    EXPECT_EQ(strings[3]->position(), afterFirstStep);
    EXPECT_EQ(sounds(from), std::vector<std::string>{"ChordsSnd33.mp3"});
    for (const std::string& line : linesSince(from)) {
        EXPECT_EQ(line.rfind("sound stop", 0), std::string::npos) << line;
    }
    // The id tells the two plays apart: the first must still be sounding after the second has
    // begun.
    EXPECT_TRUE(eng().audio().isPlaying(first));

    runTo(1.5, static_cast<int>(eng().frameCount()));
    EXPECT_EQ(strings[3]->position(), rest);
    EXPECT_EQ(strings[3]->numberOfRunningActions(), 0);
}

TEST_F(ChordsTest, OnlyTheFirstTouchOfAListIsRead) {
    open();
    const Vec2 low = stringRest(1, 1), high = stringRest(1, 5);
    // A second finger going down in a later frame arrives in a list of its own.
    std::size_t from = mark();
    down(low.x, low.y, 0);
    advance();
    down(high.x, high.y, 1);
    advance();
    EXPECT_EQ(sounds(from), (std::vector<std::string>{"ChordsSnd31.mp3", "ChordsSnd35.mp3"}));
    up(low.x, low.y, 0);
    up(high.x, high.y, 1);
    runTo(1.5, static_cast<int>(eng().frameCount()));

    // Two fingers in one list: the second is ignored, whether the first hits or not.
    from = mark();
    eng().queueTouches(fe::TouchPhase::Began, {{0, stringRest(1, 2)}, {1, stringRest(1, 6)}});
    advance();
    // The lift is queued ahead of the new touch so that fingers 0 and 1 are free to go down again,
    // all within one frame.
    eng().queueTouches(fe::TouchPhase::Ended, {{0, stringRest(1, 2)}, {1, stringRest(1, 6)}});
    // The first finger lands on no string while the second lies on string 4. Silence here shows
    // that the screen does not search the list for a touch that hits.
    eng().queueTouches(fe::TouchPhase::Began, {{0, {300, 700}}, {1, stringRest(1, 4)}});
    advance();
    EXPECT_EQ(sounds(from), std::vector<std::string>{"ChordsSnd32.mp3"});
    EXPECT_EQ(strings[6]->numberOfRunningActions(), 0);
    EXPECT_EQ(strings[4]->numberOfRunningActions(), 0);
}

TEST_F(ChordsTest, ThePanelSlidesOnlyFromRestAndItsButtonsAnswerOnlyWhenOpen) {
    open();
    std::size_t from = mark();
    tapAt(kArrowOpen);
    EXPECT_EQ(sounds(from), std::vector<std::string>{"buttons.mp3"});

    // Half way down: neither the arrow nor a button answers.
    advance(14);
    const float halfway = panel->position().y;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -250);
    // Both taps aim at where the arrow and button 9 are now, so silence comes from the slide and
    // not from a miss.
    from = mark();
    tap(arrow->position().x, arrow->position().y);
    tap(centre(button(9)).x, centre(button(9)).y);
    EXPECT_TRUE(sounds(from).empty());

    runTo(0.5, static_cast<int>(eng().frameCount()));
    EXPECT_EQ(panel->position(), Vec2(0, -250));
    EXPECT_EQ(arrow->position(), kArrowClosed);
    // Closed, the buttons are gone from where they stood.
    const Vec2 whereNineWas{play::kChordButton[9].x, play::kChordButton[9].y};
    from = mark();
    tapAt(whereNineWas);
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(chords->selectedChord, 1);

    // The mark is not renewed, because nothing has sounded since it; the one click found must
    // belong to this tap.
    tapAt(kArrowClosed);
    EXPECT_EQ(sounds(from), std::vector<std::string>{"buttons.mp3"});
    runTo(0.5, static_cast<int>(eng().frameCount()));
    EXPECT_EQ(panel->position(), Vec2(0, 0));
    EXPECT_EQ(arrow->position(), kArrowOpen);
    tapAt(whereNineWas);
    EXPECT_EQ(chords->selectedChord, 9);
}

TEST_F(ChordsTest, TheTouchThatClosesThePanelStillChoosesAChordUnderIt) {
    open();
    // Laid over button 5, the arrow shows that the chord test follows the closing step.
    arrow->setPosition(centre(button(5)));
    const std::size_t from = mark();
    tapAt(centre(button(5)));
    // Two clicks, one for the arrow and one for the chord, from a single touch. Once the slide is
    // under way the buttons stop answering, so this holds only for the touch that starts it.
    EXPECT_EQ(sounds(from), (std::vector<std::string>{"buttons.mp3", "buttons.mp3"}));
    EXPECT_EQ(chords->selectedChord, 5);
    runTo(0.5, static_cast<int>(eng().frameCount()));
    EXPECT_EQ(panel->position(), Vec2(0, -250));
}

TEST_F(ChordsTest, NothingAnswersWhileTheExitPopupIsShown) {
    open();
    // Only the flag is raised and no popup is opened, which shows that the screen itself checks
    // the flag and does not depend on a page covering it.
    isExitShow = true;
    const std::size_t from = mark();
    tapAt(stringRest(1, 2));
    tapAt(centre(button(7)));
    tapAt(kArrowOpen);
    // One second is longer than the half-second slide, so a panel set moving by the last tap would
    // have left its place by the check.
    runTo(1.0, static_cast<int>(eng().frameCount()));
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(strings[2]->numberOfRunningActions(), 0);
    EXPECT_EQ(chords->selectedChord, 1);
    EXPECT_EQ(panel->position(), Vec2(0, 0));
}

TEST_F(ChordsTest, ASlideInterruptedByTheBackgroundGoesOnWhereItStopped) {
    open();
    tapAt(kArrowOpen);
    advance(14);  // 15 of the 30 ticks
    const float stopped = panel->position().y;
    // Half of the 30 ticks covers half of the 250 units: -250 * 15 / 30 = -125.
    EXPECT_FLOAT_EQ(stopped, -125);
    app.applicationDidEnterBackground();
    advance(120);
    EXPECT_EQ(panel->position().y, stopped);
    app.applicationWillEnterForeground();
    // Brings the slide to 29 of 30 ticks, just short of the end, and the single frame below
    // finishes it. Had the 120 background frames counted, the panel would have arrived at once.
    advance(14);
    EXPECT_LT(panel->position().y, stopped);
    EXPECT_GT(panel->position().y, -250);
    advance();
    EXPECT_EQ(panel->position(), Vec2(0, -250));
    EXPECT_EQ(arrow->position(), kArrowClosed);
}

TEST_F(ChordsTest, ASqueezedScreenStillPlaysWhatLiesUnderTheFinger) {
    // Both values are stored before the screen opens, and one frame must pass after that for the
    // squeeze to be applied.
    eng().store().hostSet("viewScale", true);
    eng().store().hostSet("scaleRate", 0.5f);
    open();
    advance();
    // Anchored at the top edge: a design point (x, y) shows at (x, 768 - (768 - y) / 2).
    auto shown = [](Vec2 p) { return Vec2{p.x, 768 - (768 - p.y) / 2}; };
    const std::size_t from = mark();
    tapAt(shown({play::kChordButton[15].x, play::kChordButton[15].y}));
    tapAt(shown(stringRest(1, 4)));
    EXPECT_EQ(chords->selectedChord, 15);
    // Button 15 has base 6, so string 4 plays ChordsSnd10.mp3: both taps were mapped back to
    // design points.
    EXPECT_EQ(sounds(from), (std::vector<std::string>{"buttons.mp3", "ChordsSnd10.mp3"}));
}

}  // namespace
}  // namespace fbtest
