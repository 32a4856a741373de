/*
 * Plays the whole melody on each guitar and checks it against an independent copy of the tune. One
 * hundred dots form 79 columns on a layer that slides 160 points to the right per step, bringing
 * the next column to x 814 in the play window. A tap on a string or dot of the lit column sounds a
 * note, springs a string and starts a slide of 30 ticks; the new column lights one frame later.
 * Tests call open() first and let each slide settle before the next tap is expected to count.
 */
#include "game/play/melody.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/play/play_layout.h"
#include "tests/game/play_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;
using Strings = std::set<int>;

// The tune, column by column: the strings that play it.
std::vector<Strings> tune() {
    // The repeats add up to 79 columns, and the strings in them to 100 dots, one for each child of
    // the dot layer.
    std::vector<Strings> t;
    auto add = [&t](int times, Strings s) { t.insert(t.end(), times, s); };
    auto alternate = [&t](int times, int first, int second) {
        // Begins with the first string, so an odd count also ends on it: 9 times 2 and 3 runs 2,
        // 3, ... 2.
        for (int i = 0; i < times; ++i) t.push_back({i % 2 == 0 ? first : second});
    };
    add(9, {1});
    add(5, {1, 2});
    add(1, {1});
    alternate(10, 1, 2);
    alternate(9, 2, 3);
    add(1, {2, 3});
    add(4, {1, 2});
    add(1, {1});
    alternate(10, 3, 4);
    add(9, {4});
    add(5, {4, 5});
    add(1, {4});
    alternate(9, 6, 5);
    add(1, {5, 6});
    add(2, {1, 6});
    add(1, {1});
    add(1, {2, 3, 4, 5});
    return t;
}

class MelodyTest : public PlayTest {
  protected:
    // Call it once per test, as the vectors are appended to. Strings and dots take their numbers
    // from the order of the children, so the screen must add them in playing order.
    void open(int g = 1) {
        guitar = g;
        melody = enter<Melody>(g);
        ASSERT_NE(melody, nullptr);
        for (const auto& child : melody->children()) {
            auto* sprite = dynamic_cast<fe::Sprite*>(child.get());
            // The background picture begins with "Melody_Guitar" and is kept out by its
            // underscore.
            if (sprite != nullptr && sprite->picture().rfind("MelodyGuitar", 0) == 0) {
                strings.push_back(sprite);
            }
            // The child count tells the dot layer from other layers.
            if (dynamic_cast<fe::Layer*>(child.get()) != nullptr &&
                child->children().size() == 100) {
                dotLayer = child.get();
            }
        }
        ASSERT_EQ(strings.size(), 6u);
        ASSERT_NE(dotLayer, nullptr);
        for (const auto& dot : dotLayer->children()) {
            dots.push_back(dynamic_cast<fe::Sprite*>(dot.get()));
        }
        window = findSprite(melody, "MelodyTransparent.png");
        ASSERT_NE(window, nullptr);
    }
    [[nodiscard]] fe::Sprite* dot(int n) const { return dots[static_cast<size_t>(n - 1)]; }
    [[nodiscard]] fe::Sprite* string(int s) const { return strings[static_cast<size_t>(s - 1)]; }
    [[nodiscard]] Vec2 rest(int s) const {
        return {play::kMelodyStringRest[guitar][s].x, play::kMelodyStringRest[guitar][s].y};
    }
    // On string s inside the play window, clear of the lit column's dots.
    [[nodiscard]] Vec2 onString(int s) const { return {760, rest(s).y}; }
    // The string whose row of dots is at height y.
    [[nodiscard]] int rowString(float y) const {
        // Exact comparison works because dots take their height from this table and the layer
        // slides sideways only. 0 means that no row matches.
        for (int s = 1; s <= 6; ++s) {
            if (play::kDotRow[guitar][s] == y) return s;
        }
        return 0;
    }
    // Lit dots: the lit picture and tag 1, always together.
    [[nodiscard]] std::vector<int> litDots() const {
        std::vector<int> out;
        for (int n = 1; n <= 100; ++n) {
            const bool picture = dot(n)->picture() == "Playarea_MelodySelect.png";
            EXPECT_EQ(picture, dot(n)->tag() == 1) << "dot " << n;
            if (picture) out.push_back(n);
        }
        return out;
    }
    // The strings of the lit dots, checking that they share one column inside the window.
    [[nodiscard]] Strings litStrings() const {
        Strings out;
        for (int n : litDots()) {
            // Uses the centre on screen, since a dot's own position does not change as its layer
            // slides. The height below can be read from the dot itself.
            EXPECT_NEAR(centre(dot(n)).x, 814, 0.01) << "dot " << n;
            out.insert(rowString(dot(n)->position().y));
        }
        return out;
    }
    // A tap, then the slide and the lighting pass after it.
    void tapAndSettle(Vec2 p) {
        tapAt(p);
        // tapAt() has already run the first tick of the slide. Another 29 finish it, one more
        // lights the next column, and one is to spare.
        advance(31);
    }

    int guitar = 1;
    Melody* melody = nullptr;
    std::vector<fe::Sprite*> strings;
    fe::Node* dotLayer = nullptr;
    std::vector<fe::Sprite*> dots;
    fe::Sprite* window = nullptr;
};

class MelodyGuitar : public MelodyTest, public ::testing::WithParamInterface<int> {};

TEST_P(MelodyGuitar, TheHundredDotsSpellTheTuneOfSeventyNineColumns) {
    open(GetParam());
    std::map<int, Strings> columns;
    for (int n = 1; n <= 100; ++n) {
        const Vec2 p = dot(n)->position();
        // Columns run leftwards from x 814: a dot at 814 gives 1, one at 654 gives 2. A fraction
        // means that the dot would never stop in line with the others.
        const float k = (814 - p.x) / 160 + 1;
        ASSERT_EQ(k, std::floor(k)) << "dot " << n << " between columns";
        const int string = rowString(p.y);
        ASSERT_NE(string, 0) << "dot " << n << " off every row";
        // insert() reports false for a string already present, which catches two dots lying on top
        // of each other.
        EXPECT_TRUE(columns[static_cast<int>(k)].insert(string).second)
            << "two dots on string " << string << " in column " << k;
    }
    const std::vector<Strings> want = tune();
    // Compared before the loop, because columns[k] would add an empty entry for a missing column.
    ASSERT_EQ(columns.size(), want.size());
    for (int k = 1; k <= static_cast<int>(want.size()); ++k) {
        EXPECT_EQ(columns[k], want[static_cast<size_t>(k - 1)]) << "column " << k;
    }
}

TEST_P(MelodyGuitar, StringsTakeTheirPicturesAndPlaces) {
    const int g = GetParam();
    open(g);
    EXPECT_EQ(findSprite(melody, fe::formatString("Melody_Guitar%d.png", g))->position(),
              Vec2(512, 384));
    for (int s = 1; s <= 6; ++s) {
        // Guitars 2 and 4 use one picture for all six strings; the others have one per string.
        const std::string picture = (g == 2 || g == 4)
                                        ? fe::formatString("MelodyGuitar%dString.png", g)
                                        : fe::formatString("MelodyGuitar%dString%d.png", g, s);
        EXPECT_EQ(string(s)->picture(), picture);
        EXPECT_EQ(string(s)->position(), rest(s));
    }
}

TEST_P(MelodyGuitar, APlaythroughByStringTapsLightsOneColumnAtATimeAndEndsDark) {
    open(GetParam());
    const std::vector<Strings> want = tune();
    for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(litStrings(), want[k]) << "column " << k + 1;
        // The highest string of the column. One string is enough even for the column of four,
        // where this picks 5.
        const int s = *want[k].rbegin();
        const std::size_t from = mark();
        tapAndSettle(onString(s));
        // A string plays the note with its own number, unlike a dot, which plays a random one.
        ASSERT_EQ(sounds(from),
                  std::vector<std::string>{fe::formatString("guitar%d_melodySnd%d.mp3", guitar, s)})
            << "column " << k + 1;
        EXPECT_EQ(melody->currentString, s);
    }
    EXPECT_TRUE(litDots().empty());
    // The last column slides out too, so there are as many slides as columns.
    EXPECT_EQ(dotLayer->position(), Vec2(79 * 160, 0));

    // Past the end a string still sounds and springs, and nothing slides.
    const std::size_t from = mark();
    tapAndSettle(onString(3));
    EXPECT_EQ(sounds(from),
              std::vector<std::string>{fe::formatString("guitar%d_melodySnd3.mp3", guitar)});
    EXPECT_EQ(dotLayer->position(), Vec2(79 * 160, 0));
    EXPECT_GT(string(3)->numberOfRunningActions(), 0);
}

TEST_P(MelodyGuitar, APlaythroughByDotTapsSpringsTheDotsStringAndEndsDark) {
    open(GetParam());
    const std::vector<Strings> want = tune();
    std::set<std::string> notes;
    for (std::size_t k = 0; k < want.size(); ++k) {
        const std::vector<int> lit = litDots();
        ASSERT_FALSE(lit.empty()) << "column " << k + 1;
        // The last dot of the column, so that the lower-numbered ones stay lit beside it.
        const int n = lit.back();
        const int s = rowString(dot(n)->position().y);
        const std::size_t from = mark();
        tapAt(centre(dot(n)));
        EXPECT_EQ(melody->currentDot, n);
        // One step after the touch the string is already pulled more than 8 points below its rest.
        EXPECT_LT(string(s)->position().y, rest(s).y - 8) << "column " << k + 1;
        const std::vector<std::string> played = sounds(from);
        ASSERT_EQ(played.size(), 1u);
        notes.insert(played[0]);
        advance(30);
        // After the last column nothing is left to light, hence the empty set.
        EXPECT_EQ(litStrings(), k + 1 < want.size() ? want[k + 1] : Strings{})
            << "column " << k + 2;
    }
    EXPECT_TRUE(litDots().empty());
    // Random notes of this guitar's six.
    std::set<std::string> six;
    for (int note = 1; note <= 6; ++note) {
        six.insert(fe::formatString("guitar%d_melodySnd%d.mp3", guitar, note));
    }
    // std::includes() needs sorted ranges, which the sets provide.
    EXPECT_TRUE(std::includes(six.begin(), six.end(), notes.begin(), notes.end()));
    EXPECT_GT(notes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(AllFour, MelodyGuitar, ::testing::Values(1, 2, 3, 4));

TEST_F(MelodyTest, EitherStringOrEitherDotOfAColumnAdvancesIt) {
    open();
    // The first nine columns have string 1 alone.
    for (int k = 1; k <= 9; ++k) tapAndSettle(onString(1));
    ASSERT_EQ(litStrings(), (Strings{1, 2}));  // column 10
    tapAndSettle(onString(2));
    ASSERT_EQ(litStrings(), (Strings{1, 2}));
    tapAndSettle(onString(1));
    ASSERT_EQ(litStrings(), (Strings{1, 2}));
    const std::vector<int> lit = litDots();
    tapAndSettle(centre(dot(lit.front())));
    ASSERT_EQ(litStrings(), (Strings{1, 2}));
    tapAndSettle(centre(dot(litDots().back())));
    EXPECT_EQ(litStrings(), (Strings{1, 2}));  // column 14
    // Columns 10 to 14 all show strings 1 and 2, so the lit strings cannot tell whether a tap
    // advanced. The position can: nine taps and then four more make 13 slides.
    EXPECT_EQ(dotLayer->position(), Vec2(13 * 160, 0));
    // A string of another column sounds but does not advance.
    const std::size_t from = mark();
    tapAndSettle(onString(4));
    EXPECT_EQ(sounds(from), std::vector<std::string>{"guitar1_melodySnd4.mp3"});
    EXPECT_EQ(dotLayer->position(), Vec2(13 * 160, 0));
}

TEST_F(MelodyTest, OutsideThePlayWindowAndDuringASlideNothingAnswers) {
    open();
    std::size_t from = mark();
    tapAt({300, rest(1).y});  // string 1, left of the window
    tapAt(centre(dot(2)));    // an unlit dot on string 1, left of the window
    tapAt({rest(1).x, 700});  // above the strings, in line with the window
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(string(1)->numberOfRunningActions(), 0);
    EXPECT_EQ(dotLayer->numberOfRunningActions(), 0);

    tapAt(onString(1));
    // With the step inside tapAt() this is tick 11 of 30. The three taps that follow take two
    // frames each and end at tick 17, still within the slide.
    advance(10);
    from = mark();
    tapAt(onString(1));
    tapAt(centre(dot(2)));  // sliding into the window
    tapAt(onString(2));
    EXPECT_TRUE(sounds(from).empty());
    advance(20);
    // A single step: a tap accepted during the slide would have carried the layer further.
    EXPECT_EQ(dotLayer->position(), Vec2(160, 0));
    EXPECT_EQ(litDots(), std::vector<int>{2});
}

TEST_F(MelodyTest, NothingAnswersWhileTheExitPopupIsShown) {
    open();
    // Sets the flag alone, which is enough for the screen to ignore strings and dots. The taps
    // still wait a full slide's time, so a late reaction would show.
    isExitShow = true;
    const std::size_t from = mark();
    tapAndSettle(onString(1));
    tapAndSettle(centre(dot(1)));
    EXPECT_TRUE(sounds(from).empty());
    EXPECT_EQ(dotLayer->position(), Vec2(0, 0));
    EXPECT_EQ(string(1)->numberOfRunningActions(), 0);
    EXPECT_EQ(litDots(), std::vector<int>{1});
}

TEST_F(MelodyTest, ASlideInterruptedByTheBackgroundGoesOnWhereItStopped) {
    open();
    tapAt(onString(1));
    advance(14);  // 15 of the 30 ticks
    // Half of the ticks means half of the 160 points.
    EXPECT_FLOAT_EQ(dotLayer->position().x, 80);
    app.applicationDidEnterBackground();
    // Five seconds of frames in the background must not move the layer.
    advance(300);
    EXPECT_FLOAT_EQ(dotLayer->position().x, 80);
    app.applicationWillEnterForeground();
    // The remaining 15 ticks complete the slide without starting it over. Lighting comes a frame
    // later, which is why one more is run before the dots are checked.
    advance(15);
    EXPECT_EQ(dotLayer->position(), Vec2(160, 0));
    advance();
    EXPECT_EQ(litDots(), std::vector<int>{2});
}

}  // namespace
}  // namespace fbtest
