// Bad files across the screens: every picture, sound and particle file that a screen's
// scripted walk uses is removed, then damaged, one at a time. Each time the walk must still go
// the same way through the screens, the file must be reported missing exactly once, and no
// other file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/particles.h"
#include "tests/reliability/session.h"
#include "tests/temp_dir.h"

namespace fbrel {
namespace {

namespace fs = std::filesystem;

// The game's files, each a link into the built set, so that one can be taken away or
// replaced and put back without copying the rest.
class ResourceFarm {
  public:
    ResourceFarm() : m_dir("bad-files") {
        for (const auto& entry : fs::directory_iterator(FB_RESOURCES_DIR)) link(entry.path());
    }
    [[nodiscard]] std::string path() const { return m_dir.path().string(); }
    void remove(const std::string& name) { fs::remove(m_dir.path() / name); }
    void damage(const std::string& name) {
        remove(name);
        std::ofstream(m_dir.path() / name, std::ios::binary) << "damaged: no longer what it was\n";
    }
    void restore(const std::string& name) {
        remove(name);
        link(fs::path(FB_RESOURCES_DIR) / name);
    }

  private:
    void link(const fs::path& target) {
        fs::create_symlink(fs::absolute(target), m_dir.path() / target.filename());
    }
    fbtest::TempDir m_dir;
};

struct Walk {
    const char* name;
    const char* script;  // a playthrough of tests/e2e
};

void PrintTo(const Walk& w, std::ostream* os) {
    *os << w.name;
}

struct Outcome {
    std::vector<std::string> screens;  // the "running" lines, in order
    std::vector<std::string> missing;  // the "asset missing" lines
    std::set<std::string> used;        // pictures, sounds and particle files asked for
    bool ended = false;
    std::string unplayed;
};

std::string readScript(const char* name) {
    std::ifstream in(std::string(FB_E2E_DIR) + "/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome walk(const std::string& resources, const std::string& script) {
    Outcome out;
    GameSession game(resources, 1, [&](const std::string& line) {
        const std::string text = line.substr(line.find(' ') + 1);
        if (text.rfind("running ", 0) == 0) out.screens.push_back(text.substr(8));
        if (text.rfind("asset missing ", 0) == 0) out.missing.push_back(text.substr(14));
        if (text.rfind("sound play \"", 0) == 0) {
            const std::size_t end = text.find('"', 12);
            out.used.insert(text.substr(12, end - 12));
        }
    });
    game.launch();
    out.unplayed = game.play(script);
    out.ended = game.ended();
    for (const std::string& n : game.eng().images().names()) out.used.insert(n);
    for (const std::string& n : game.eng().particles().names()) out.used.insert(n);
    return out;
}

// In this order a file is tried in the walk of the screen that uses it most: every walk starts
// at the title, and the tour of the activities only looks in on each.
const Walk kWalks[] = {
    {"title", "title_play.script"},           {"chords", "chords_every_button.script"},
    {"melody", "melody_whole_tune.script"},   {"play_along", "playalong_minute.script"},
    {"repair", "repair_whole_guitar.script"}, {"shop_cash", "shop_cash.script"},
    {"shop_card", "shop_card.script"},        {"shop_full_cart", "shop_full_cart.script"},
    {"navigation", "navigation.script"},
};

class BadFiles : public ::testing::TestWithParam<Walk> {};

TEST_P(BadFiles, EachIsOnePlaceholderOrSilenceAndTheWalkStillGoesItsWay) {
    ResourceFarm farm;
    const std::string script = readScript(GetParam().script);
    const Outcome whole = walk(farm.path(), script);
    ASSERT_EQ(whole.unplayed, "");
    ASSERT_TRUE(whole.missing.empty()) << whole.missing.front();
    ASSERT_FALSE(whole.used.empty());
    // A file is tried in the first walk that uses it.
    std::set<std::string> earlier;
    for (const Walk& w : kWalks) {
        if (std::string(w.name) == GetParam().name) break;
        const Outcome before = walk(farm.path(), readScript(w.script));
        earlier.insert(before.used.begin(), before.used.end());
    }
    std::vector<std::string> faults;
    int runs = 0, files = 0;
    for (const std::string& file : whole.used) {
        if (earlier.contains(file)) continue;
        ++files;
        for (const bool damaged : {false, true}) {
            if (damaged) {
                farm.damage(file);
            } else {
                farm.remove(file);
            }
            const Outcome bad = walk(farm.path(), script);
            farm.restore(file);
            ++runs;
            const std::string how = (damaged ? "damaged " : "removed ") + file + ": ";
            if (!bad.unplayed.empty()) faults.push_back(how + bad.unplayed);
            if (bad.missing != std::vector<std::string>{"\"" + file + "\""}) {
                std::string lines;
                for (const std::string& m : bad.missing) lines += " " + m;
                faults.push_back(how + "reported missing:" + (lines.empty() ? " nothing" : lines));
            }
            if (bad.screens != whole.screens || bad.ended != whole.ended)
                faults.push_back(how + "the walk went another way");
        }
    }
    std::cout << GetParam().name << ": " << whole.used.size() << " files used, " << files
              << " of them first here, " << runs << " walks with one of them bad\n";
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BadFiles, ::testing::ValuesIn(kWalks),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace fbrel
