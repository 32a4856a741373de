// The look playthrough's shots, compared: the splash bar fills as time goes, the title's play
// button hops in its idle loop, and leaving the title shows another screen. Pixels are read
// back from the PNGs the runner wrote, in the boxes its dump gives.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The pixel at design point (x, y): y up, row 0 at the top.
    [[nodiscard]] const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    }
};

Shot load(const fs::path& png) {
    Shot s;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(
        stbi_load(png.c_str(), &s.width, &s.height, &channels, 3), stbi_image_free);
    if (px) s.rgb.assign(px.get(), px.get() + static_cast<std::size_t>(s.width) * s.height * 3);
    return s;
}

bool same(const unsigned char* a, const unsigned char* b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 6) return false;
    }
    return true;
}

struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
};

// The world box of the first dumped node whose line holds `what`.
Box boxOf(const std::string& trace, const std::string& what) {
    Box b;
    const auto line = trace.find(what);
    if (line == std::string::npos) return b;
    const auto at = trace.find("box=(", line);
    float l = 0, bo = 0, r = 0, t = 0;
    if (std::sscanf(trace.c_str() + at, "box=(%f,%f,%f,%f)", &l, &bo, &r, &t) == 4)
        b = {static_cast<int>(l), static_cast<int>(bo), static_cast<int>(r), static_cast<int>(t)};
    return b;
}

// The share of pixels in the box that differ between two shots.
double changed(const Shot& a, const Shot& b, const Box& box) {
    int differ = 0, all = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            ++all;
            differ += same(a.at(x, y), b.at(x, y)) ? 0 : 1;
        }
    }
    return all == 0 ? 0 : static_cast<double>(differ) / all;
}

class Look : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<fbtest::TempDir>("look");
        const fs::path tracePath = dir->path() / "trace";
        const std::string cmd = std::string(FB_BINARY) + " --headless --script " + FB_LOOK_SCRIPT +
                                " --resources " + FB_RESOURCES_DIR + " --shots " +
                                (dir->path() / "shots").string() + " --trace " +
                                tracePath.string() + " 2>" + (dir->path() / "err").string();
        status = std::system(cmd.c_str());
        std::ifstream in(tracePath);
        std::stringstream ss;
        ss << in.rdbuf();
        trace = ss.str();
    }
    static void TearDownTestSuite() { dir.reset(); }
    static Shot shot(const std::string& name) {
        return load(dir->path() / "shots" / (name + ".png"));
    }

    static inline std::unique_ptr<fbtest::TempDir> dir;
    static inline int status = -1;
    static inline std::string trace;
};

TEST_F(Look, EveryShotIsAFullFrameWithAPictureInIt) {
    ASSERT_EQ(status, 0) << trace;
    EXPECT_EQ(trace.find("asset missing"), std::string::npos) << trace;
    int shots = 0;
    for (const auto& e : fs::directory_iterator(dir->path() / "shots")) {
        const Shot s = load(e.path());
        ASSERT_EQ(s.width, 1024) << e.path();
        ASSERT_EQ(s.height, 768) << e.path();
        std::set<int> colours;
        for (std::size_t i = 0; i < s.rgb.size(); i += 3 * 97)
            colours.insert(s.rgb[i] << 16 | s.rgb[i + 1] << 8 | s.rgb[i + 2]);
        EXPECT_GT(colours.size(), 8u) << e.path() << " looks blank";
        ++shots;
    }
    EXPECT_EQ(shots, 11);
}

// Along the middle of the bar, a shot matches the full bar of 5 s over the part already filled:
// a fifth at 1 s, three fifths at 3 s.
TEST_F(Look, TheSplashBarFillsFromItsLeftEndInStepWithTime) {
    ASSERT_EQ(status, 0);
    const Box bar = boxOf(trace, "picture=\"StartScreen_ProgressFront.png\"");
    ASSERT_GT(bar.right - bar.left, 100) << trace;
    const Shot full = shot("start_5s");
    const int row = (bar.bottom + bar.top) / 2;
    for (const auto& [name, share] :
         std::map<std::string, double>{{"start_1s", 0.2}, {"start_3s", 0.6}}) {
        const Shot s = shot(name);
        int filled = 0;
        int lastFilled = bar.left;
        for (int x = bar.left; x < bar.right; ++x) {
            if (same(s.at(x, row), full.at(x, row))) {
                ++filled;
                lastFilled = x;
            }
        }
        const double width = bar.right - bar.left;
        EXPECT_NEAR(filled / width, share, 0.05) << name;
        EXPECT_NEAR((lastFilled - bar.left) / width, share, 0.05) << name << ": not from the left";
    }
}

TEST_F(Look, ThePlayButtonHopsInTheIdleLoopAndLeavingShowsAnotherScreen) {
    ASSERT_EQ(status, 0);
    const Box play = boxOf(trace, "picture=\"MS_Play.png\"");
    ASSERT_GT(play.right - play.left, 50) << trace;
    // At 6 s after the title's set-up the button is at rest; 0.2 s later it is 100 points up.
    EXPECT_GT(changed(shot("title_idle_6s"), shot("title_idle_hop"), play), 0.3);
    const Box window{0, 0, 1024, 768};
    EXPECT_GT(changed(shot("title_play_tapped"), shot("activities"), window), 0.5);
    EXPECT_LT(changed(shot("start_3s"), shot("start_5s"), window), 0.2);
}

}  // namespace
