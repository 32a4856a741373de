/*
 * Runs the placeholder scene of each listed activity directly on the director and checks how it
 * announces itself and how the player leaves it. The trace and the label must carry the activity's
 * name; then the back key raises the exit popup, whose yes button leads to the level choice
 * screen.
 */
#include "game/screens/placeholder_scene.h"

#include "engine/director.h"
#include "engine/dump.h"
#include "game/screens/panel_layout.h"
#include "tests/game/activity_probe.h"

namespace fbtest {
namespace {

struct Unbuilt {
    ScreenId id;
    const char* name;
};

class ActivityPlaceholder : public GameTest, public ::testing::WithParamInterface<Unbuilt> {
  protected:
    void SetUp() override {
        eng().director().setDesignResolution({1024, 768}, fe::ResolutionPolicy::ExactFit);
    }
};

TEST_P(ActivityPlaceholder, SaysSoUnderTheRealNameAndLeadsOutThroughTheExitPopup) {
    const std::string name = GetParam().name;
    eng().director().runWithScene(placeholderScene(GetParam().id));
    const std::vector<std::string> opening = {"0.000 placeholder \"" + name + " not built yet\"",
                                              "0.000 scene " + name, "0.000 running " + name};
    std::vector<std::string> lines;
    for (const std::string& l : traceLines()) {
        // The trace may hold other lines, so only these three kinds are kept; comparing the whole
        // list then pins their order, their number and the 0.000 stamps.
        if (l.find(" placeholder ") != std::string::npos ||
            l.find(" scene ") != std::string::npos || l.find(" running ") != std::string::npos) {
            lines.push_back(l);
        }
    }
    EXPECT_EQ(lines, opening);
    bool says = false;
    for (const std::string& l : fe::dumpTree(*scene())) {
        says = says || l.find("label text=\"Placeholder: " + name + " is not built yet\"") !=
                           std::string::npos;
    }
    EXPECT_TRUE(says);

    advance();
    backKey();
    advance();
    EXPECT_TRUE(isExitShow);
    tap(panel_layout::kYes.x, panel_layout::kYes.y);
    // The change must bear the stamp of the frame the tap ends in, so it may not come any later.
    EXPECT_TRUE(traced(fe::formatString("%.3f", static_cast<double>(eng().frameCount()) / 60.0) +
                       " running NewLevelScreen"));
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityPlaceholder,
                         ::testing::Values(Unbuilt{ScreenId::Chords, "Chords"},
                                           Unbuilt{ScreenId::Melody, "Melody"},
                                           Unbuilt{ScreenId::PlayGuitar, "PlayGuitar"},
                                           Unbuilt{ScreenId::GuitarRepair, "Guitar_Repair"}));

}  // namespace
}  // namespace fbtest
