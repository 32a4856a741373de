// The soak: thousands of screen changes through every way the flow allows, by the taps a child
// makes. Each time the title screen is reached, what the engine holds (nodes, timers, actions,
// listeners, pictures) is back where it was, and resident memory barely moves over the run.

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "game/screens/level_layout.h"
#include "game/screens/new_level_layout.h"
#include "game/screens/panel_layout.h"
#include "tests/reliability/session.h"

namespace fbrel {
namespace {

using fe::formatString;

// One way from a screen to the next ones: steps in the runner's words, timed from the moment
// the screen began running, and the screens that must begin running on the way.
struct Leg {
    std::string name;
    std::string from;
    std::string steps;
    std::vector<std::string> through;
};

std::string tapAt(fe::Vec2 p) {
    return formatString("tap %g %g\n", static_cast<double>(p.x), static_cast<double>(p.y));
}

// The activity selection screen's panorama: how far to drag each tile into view.
const std::map<std::string, std::string> kToTile = {
    {"LevelScreen", "tap 338 400\n"},
    {"GuitarShop", "drag 700 500 400 500 0.5\nwait 0.2\ntap 900 308\n"},
    {"Guitar_Repair", "drag 1000 500 50 500 1\ndrag 1000 500 300 500 1\nwait 0.2\ntap 600 186\n"},
    {"PlayGuitar",
     "drag 1000 500 50 500 1\ndrag 1000 500 50 500 1\ndrag 1000 500 50 500 1\nwait 0.2\n"
     "tap 900 303\n"},
};

// The shop floor panned to its small things, three of them chosen (140), and the bill opened
// and checked out.
const std::string kBuySmallThings =
    "settle 2.5\ndown 1000 400\nwait 0.02\nmove 550 400\nwait 0.02\nmove 400 400\nwait 0.02\n"
    "up 400 400\nwait 0.05\ndown 1000 400\nwait 0.02\nmove 600 400\nwait 0.02\nup 600 400\n"
    "wait 0.1\ntap 817 506\ntap 811 335\ntap 754 141\nwait 0.3\ntap 85 51\nwait 0.8\n"
    "tap 756 88\nwait 0.8\n";

std::vector<Leg> legs() {
    std::vector<Leg> out;
    out.push_back({"play on the title",
                   "MainScreen",
                   "settle 7\ntap 276 244\nwait 1.2\n",
                   {"NewLevelScreen"}});
    const std::string home = tapAt(new_level_layout::kHome);
    out.push_back({"home from the activities",
                   "NewLevelScreen",
                   "settle 2.3\n" + home + "wait 0.8\n",
                   {"MainScreen"}});
    out.push_back({"back key on the activities",
                   "NewLevelScreen",
                   "settle 2.3\nkey back\nwait 0.8\n",
                   {"MainScreen"}});
    for (const auto& [screen, steps] : kToTile) {
        out.push_back(
            {"tile of " + screen, "NewLevelScreen", "settle 2.3\n" + steps + "wait 1\n", {screen}});
    }
    for (int g = 0; g < 4; ++g) {
        for (int m = 0; m < 2; ++m) {
            const char* mode = m == 0 ? "Chords" : "Melody";
            out.push_back({formatString("guitar %d, %s", g + 1, mode),
                           "LevelScreen",
                           "settle 2.3\n" + tapAt(level_layout::kGuitarRest[g]) + "wait 0.8\n" +
                               tapAt(level_layout::kModeIcon[m]) + "wait 1\n",
                           {mode}});
        }
    }
    out.push_back({"home from the guitars",
                   "LevelScreen",
                   "settle 2.3\n" + tapAt(level_layout::kBack) + "wait 0.8\n",
                   {"NewLevelScreen"}});
    out.push_back({"back key on the guitars",
                   "LevelScreen",
                   "settle 2.3\nkey back\nwait 0.8\n",
                   {"NewLevelScreen"}});
    // Out of every activity through its exit popup: opened by the back key or the back button,
    // or first closed with no.
    const std::string yes = tapAt(panel_layout::kYes), no = tapAt(panel_layout::kNo);
    for (const char* activity : {"Chords", "Melody", "PlayGuitar", "Guitar_Repair", "GuitarShop"}) {
        const std::string a = activity;
        const std::string back = a == "Chords" || a == "Melody" ? "LevelScreen" : "NewLevelScreen";
        out.push_back({"back key and yes on " + a,
                       a,
                       "settle 2.5\nkey back\nwait 0.3\n" + yes + "wait 1\n",
                       {back}});
        out.push_back(
            {"back button and yes on " + a,
             a,
             "settle 2.5\n" + tapAt(panel_layout::kBack) + "wait 0.3\n" + yes + "wait 1\n",
             {back}});
        out.push_back({"no, then yes on " + a,
                       a,
                       "settle 2.5\nkey back\nwait 0.3\n" + no + "wait 0.3\nkey back\nwait 0.3\n" +
                           yes + "wait 1\n",
                       {back}});
    }
    // Paying: cash (100, a refused 50, 20, 20) and back into the shop; card (amount, PIN) and
    // home to the activities.
    out.push_back({"pay cash, shop again",
                   "GuitarShop",
                   kBuySmallThings +
                       "tap 687 288\nwait 1.5\ndrag 295 296 848 265 0.3\nwait 0.1\n"
                       "drag 109 296 597 264 0.06\nwait 0.5\ndrag 293 410 842 420 0.3\nwait 0.1\n"
                       "drag 293 410 842 420 0.3\nwait 2.6\ntap 662 200\nwait 1\n",
                   {"GuitarShopPayment", "GuitarShop"}});
    out.push_back({"pay by card, home",
                   "GuitarShop",
                   kBuySmallThings +
                       "tap 365 288\nwait 1.5\ndrag 759 352 423 343 0.3\nwait 1.6\n"
                       "tap 317 359\ntap 318 296\ntap 417 164\ntap 521 97\nwait 2.1\n"
                       "tap 519 298\ntap 417 357\ntap 315 238\ntap 419 241\ntap 521 97\nwait 7.2\n"
                       "tap 362 200\nwait 1\n",
                   {"GuitarShopPayment", "NewLevelScreen"}});
    return out;
}

// What the engine holds, as the soak compares it.
struct Held {
    std::size_t nodes, timers, actions, listeners, pictures;
    bool operator==(const Held&) const = default;
};

Held held(fe::Engine& e) {
    return {fe::Node::liveCount(), e.scheduler().timerCount() + e.scheduler().updateCount(),
            fe::Action::liveCount(), e.dispatcher().listenerCount(), e.images().held()};
}

std::string describe(const Held& h) {
    return formatString("nodes %zu, timers %zu, actions %zu, listeners %zu, pictures %zu", h.nodes,
                        h.timers, h.actions, h.listeners, h.pictures);
}

// What the process holds, once the allocator has handed back the pages it keeps free: the big
// pictures come and go at every screen change, and glibc keeps freed pages unevenly.
double residentMegabytes() {
    ::malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

TEST(Soak, FiveThousandScreenChangesLeaveTheTitleAsTheyFoundIt) {
    constexpr int kChanges = 5000;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> arrivals;
    std::uint64_t arrivedAt = 0;
    bool ended = false;
    GameSession* session = nullptr;
    GameSession game(FB_RESOURCES_DIR, 1, [&](const std::string& line) {
        const std::size_t space = line.find(' ');
        const std::string text = line.substr(space + 1);
        if (text.rfind("running ", 0) == 0) {
            arrivals.push_back(text.substr(8));
            arrivedAt = session->eng().frameCount();
        }
        ended = ended || text == "end";
        ASSERT_EQ(text.find("asset missing"), std::string::npos) << line;
    });
    session = &game;
    game.launch();
    ASSERT_EQ(game.play("settle 5.5\n"), "");
    ASSERT_EQ(arrivals, (std::vector<std::string>{"StartScreen", "MainScreen"}));

    const std::vector<Leg> all = legs();
    std::map<std::string, int> runs;
    fe::Random choose(2024);
    std::optional<Held> title;
    std::optional<double> rssWarm;
    int titleVisits = 0;
    // Past the count, the walk goes on to the title, where the back key ends the game.
    for (;;) {
        const std::string here = arrivals.back();
        if (here == "MainScreen") {
            // Two seconds in, whatever screen came before has gone with its fade.
            ASSERT_EQ(game.play("settle 2\n", arrivedAt), "");
            ++titleVisits;
            const Held now = held(game.eng());
            if (!title) title = now;
            ASSERT_EQ(now, *title) << "title visit " << titleVisits << ": " << describe(now)
                                   << "; first visit: " << describe(*title);
            // Memory is measured from the first visit after every screen has been shown once,
            // when what is made once a process (fonts, particle files, sound lengths) is made.
            const std::set<std::string> seen(arrivals.begin(), arrivals.end());
            if (!rssWarm && seen.size() == 10) rssWarm = residentMegabytes();
            if (static_cast<int>(arrivals.size()) - 1 >= kChanges) break;
        }
        std::vector<const Leg*> choices;
        for (const Leg& leg : all) {
            if (leg.from == here) choices.push_back(&leg);
        }
        ASSERT_FALSE(choices.empty()) << "no way on from " << here;
        const Leg& leg = *choices[static_cast<std::size_t>(
            choose.range(0, static_cast<int>(choices.size()) - 1))];
        const std::size_t before = arrivals.size();
        ASSERT_EQ(game.play(leg.steps, arrivedAt), "") << leg.name;
        const std::vector<std::string> through(arrivals.begin() + static_cast<long>(before),
                                               arrivals.end());
        ASSERT_EQ(through, leg.through) << "the leg '" << leg.name << "' from " << here;
        ++runs[leg.name];
    }
    ASSERT_EQ(game.play("settle 2\nkey back\nwait 0.5\n", arrivedAt), "");
    EXPECT_TRUE(ended);
    const double rssEnd = residentMegabytes();
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    for (const Leg& leg : all) EXPECT_GT(runs[leg.name], 0) << "never went: " << leg.name;
    ASSERT_TRUE(rssWarm);
    EXPECT_LE(rssEnd - *rssWarm, 5.0) << "resident memory from " << *rssWarm << " MB to " << rssEnd;
    std::cout << "soak: " << arrivals.size() - 1 << " screen changes by " << all.size() << " ways, "
              << titleVisits << " title visits, " << game.eng().frameCount() / 60
              << " s of game time in " << secs << " s\n"
              << "soak: at the title: " << describe(*title) << "\n"
              << formatString("soak: resident memory %.1f MB once warm, %.1f MB at the end\n",
                              *rssWarm, rssEnd);
}

}  // namespace
}  // namespace fbrel
