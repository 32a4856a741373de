// Background and foreground in the middle of every timed sequence of the game: the run with
// the break traces exactly what the run without it traces, every line after the break later
// by the time spent away, and nothing else but the break's own lines.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/trace.h"
#include "tests/reliability/session.h"

namespace fbrel {
namespace {

// A playthrough's steps from launch up to and including the `nth` line equal to `last`.
std::string stepsUpTo(const std::string& script, const std::string& last, int nth = 1) {
    std::ifstream in(std::string(FB_E2E_DIR) + "/" + script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        out += line + "\n";
        if (line == last && --nth == 0) return out;
    }
    ADD_FAILURE() << script << " has no line '" << last << "'";
    return out;
}

struct Sequence {
    const char* name;
    std::string reach;   // from launch to the moment the sequence starts
    double watch;        // seconds it is watched for
    double every;        // seconds between two looks at the whole screen
    double breakAt;      // seconds into the watch when the tablet is put away
    const char* after;   // a line the sequence writes after the break, to show it got there
    bool moving = true;  // false: a timer runs while the screen stands still
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Time stamps in ticks, so that the shift is exact.
struct Line {
    long ticks;
    std::string text;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << l.ticks << " " << l.text;
}

Line parse(const std::string& line) {
    const std::size_t space = line.find(' ');
    return {std::lround(std::stod(line.substr(0, space)) * 60.0), line.substr(space + 1)};
}

constexpr double kAway = 3.5;

struct Watched {
    std::vector<Line> lines;
    std::size_t breakLine = 0;  // the lines written before the moment of the break
    long breakTick = 0;
};

// Plays the sequence and watches it: a dump of the screen every `every` seconds and the fade's
// cover every frame. With `away`, the tablet is put away `breakAt` seconds in.
Watched watch(const Sequence& s, bool away) {
    Watched w;
    std::vector<Line>& lines = w.lines;
    GameSession game(FB_RESOURCES_DIR, 1,
                     [&](const std::string& line) { lines.push_back(parse(line)); });
    game.launch();
    EXPECT_EQ(game.play(s.reach), "");
    const long frames = std::lround(s.watch * 60.0);
    const long every = std::max(1L, std::lround(s.every * 60.0));
    const long at = std::lround(s.breakAt * 60.0);
    for (long f = 0; f <= frames && !game.ended(); ++f) {
        if (f == at) {
            w.breakLine = lines.size();
            w.breakTick = static_cast<long>(game.clock());
            if (away) {
                EXPECT_EQ(game.play(fe::formatString("background\nwait %g\nforeground\n", kAway)),
                          "");
            }
        }
        if (f % every == 0) {
            EXPECT_EQ(game.play("dump\n"), "");
        }
        game.eng().trace().line(
            "fade", fe::formatNumber(static_cast<double>(game.eng().director().fadeCover())));
        game.frames(1);
    }
    return w;
}

// The node lines of the last dump before the break, or of the first one after it.
std::vector<std::string> dumpAround(const Watched& w, bool before) {
    std::vector<std::string> out;
    const auto isNode = [](const Line& l) { return l.text.rfind("node", 0) == 0; };
    if (before) {
        auto i = static_cast<long>(w.breakLine);
        while (i > 0 && !isNode(w.lines[static_cast<std::size_t>(i - 1)])) --i;
        for (; i > 0 && isNode(w.lines[static_cast<std::size_t>(i - 1)]); --i)
            out.insert(out.begin(), w.lines[static_cast<std::size_t>(i - 1)].text);
    } else {
        std::size_t i = w.breakLine;
        while (i < w.lines.size() && !isNode(w.lines[i])) ++i;
        for (; i < w.lines.size() && isNode(w.lines[i]); ++i) out.push_back(w.lines[i].text);
    }
    return out;
}

class BackgroundMidSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(BackgroundMidSequence, ResumesExactlyWhereItStopped) {
    const Watched plain = watch(GetParam(), false);
    const Watched broken = watch(GetParam(), true);
    ASSERT_EQ(plain.breakLine, broken.breakLine);
    ASSERT_EQ(plain.breakTick, broken.breakTick);
    const long shift = std::lround(kAway * 60.0);
    // The break's own lines, as the host and the game write them, then the rest shifted.
    std::vector<Line> expected(plain.lines.begin(),
                               plain.lines.begin() + static_cast<long>(plain.breakLine));
    expected.push_back({plain.breakTick, "app background"});
    expected.push_back({plain.breakTick, "sound pauseall"});
    expected.push_back({plain.breakTick + shift, "app foreground"});
    expected.push_back({plain.breakTick + shift, "sound resumeall"});
    for (std::size_t i = plain.breakLine; i < plain.lines.size(); ++i) {
        const Line& l = plain.lines[i];
        expected.push_back({l.ticks + shift, l.text});
    }
    // The break falls in the middle of the sequence: the screen moves across it, and the
    // sequence goes on to write what it writes at its end.
    if (GetParam().moving) {
        EXPECT_NE(dumpAround(plain, true), dumpAround(plain, false));
    }
    EXPECT_NE(
        std::find_if(plain.lines.begin() + static_cast<long>(plain.breakLine), plain.lines.end(),
                     [](const Line& l) { return l.text.find(GetParam().after) == 0; }),
        plain.lines.end())
        << "no '" << GetParam().after << "' after the break";
    ASSERT_EQ(broken.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(broken.lines[i], expected[i]) << "line " << i << " of " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(
    EveryTimedSequence, BackgroundMidSequence,
    ::testing::Values(
        Sequence{"the_title_fly_in", "wait 5.2\n", 6, 0.1, 1.9,
                 "sound play \"Zadaviva Revi Zivaza.mp3\""},
        Sequence{"a_fade", "wait 4.9\n", 1, 1.0 / 60, 0.45, "fade 0.2"},
        Sequence{"the_melody_slide", stepsUpTo("melody_whole_tune.script", "tap 760 475"), 1,
                 1.0 / 60, 0.25, "node"},
        Sequence{"the_play_along_waves",
                 stepsUpTo("playalong_minute.script", "tap 900 303") + "wait 2\n", 12, 0.25, 3,
                 "node"},
        Sequence{"the_screwdriver_s_15_s",
                 stepsUpTo("repair_whole_guitar.script", "drag 418 71 918 482 1.5"), 17, 0.25, 6,
                 "sound play \"screw_driver.mp3\""},
        Sequence{"card_payment_processing", stepsUpTo("shop_card.script", "tap 521 97", 4), 8, 0.1,
                 1, "host showInterstitial"},
        Sequence{"cash_payment_done", stepsUpTo("shop_cash.script", "drag 293 410 842 420 0.3", 2),
                 4, 0.1, 1, "sound play \"PaymentSucessfull.mp3\"", false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace fbrel
