// The exit popup over each play screen: while it is up the screen does nothing, its no gives
// the screen back (the touch that answers reaching nothing below), its yes leaves for the
// screen that chose the activity.

#include <string>
#include <vector>

#include "game/play/chords.h"
#include "game/play/melody.h"
#include "game/play/play_guitar.h"
#include "game/screens/exit_popoup_view.h"
#include "game/screens/panel_layout.h"
#include "game/screens/setting_penal.h"
#include "tests/game/play_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;
using panel_layout::kNo;
using panel_layout::kYes;

struct PlayScreen {
    const char* name;
    int activity;  // whichmainlevelselect of the tile that leads to it
    Vec2 play;     // a tap that plays this sound when the screen answers; none: on note 1
    const char* sound;
    const char* back;
    bool underNo;  // whether the no button lies on something that would sound
};

class PlayExit : public PlayTest, public ::testing::WithParamInterface<PlayScreen> {
  protected:
    void SetUp() override {
        const std::string name = GetParam().name;
        if (name == "Chords") enter<Chords>();
        if (name == "Melody") enter<Melody>();
        if (name == "PlayGuitar") enter<PlayGuitar>();
        ASSERT_NE(screenNode(), nullptr);
        whichmainlevelselect = GetParam().activity;
        runTo(2, static_cast<int>(eng().frameCount()));  // past the panel's block
    }
    // Where to tap to play: the fixed point, or where note 1 glides now.
    [[nodiscard]] Vec2 playPoint() {
        if (GetParam().play != Vec2{}) return GetParam().play;
        return findSprite(screenNode(), "PG_ball_1.png")->position();
    }
    [[nodiscard]] ExitPopoupView* popup() {
        auto* panel = findChild<setting_penal>(screenNode());
        return panel == nullptr ? nullptr : findChild<ExitPopoupView>(panel);
    }
};

TEST_P(PlayExit, NothingAnswersUnderThePopupAndNoGivesTheScreenBack) {
    const PlayScreen& p = GetParam();
    backKey();
    advance();
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(isExitShow);
    std::size_t from = mark();
    tapAt(playPoint());
    EXPECT_TRUE(sounds(from).empty()) << p.name;

    tapAt(kNo);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(isExitShow);
    EXPECT_TRUE(sounds(from).empty()) << p.name << ": the answering touch reached the screen";
    tapAt(kNo);
    if (p.underNo) {
        EXPECT_FALSE(sounds(from).empty()) << p.name << ": a later touch reaches it";
    }
    from = mark();
    tapAt(playPoint());
    EXPECT_EQ(sounds(from), std::vector<std::string>{p.sound}) << p.name;
}

TEST_P(PlayExit, YesLeavesForTheScreenThatChoseTheActivity) {
    const PlayScreen& p = GetParam();
    tap(50, 600);  // the panel's back button
    ASSERT_NE(popup(), nullptr);
    tapAt(kYes);
    runTo(0.5, static_cast<int>(eng().frameCount()));
    EXPECT_EQ(tracedCount(std::string("running ") + p.back), 1) << p.name;
    EXPECT_FALSE(isExitShow);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayExit,
    ::testing::Values(PlayScreen{"Chords", 1, {512, 447}, "ChordsSnd31.mp3", "LevelScreen", true},
                      PlayScreen{
                          "Melody", 1, {760, 470}, "guitar1_melodySnd1.mp3", "LevelScreen", true},
                      // 2 s in, the first wave glides down its first leg.
                      PlayScreen{"PlayGuitar", 4, {}, "ChordsSnd1.mp3", "NewLevelScreen", false}),
    [](const ::testing::TestParamInfo<PlayScreen>& screen) {
        return std::string(screen.param.name);
    });

}  // namespace
}  // namespace fbtest
