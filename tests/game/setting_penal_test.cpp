/*
 * Checks the panel that lies over an activity: where its back and more-apps buttons stand, from
 * when they answer, and what a tap sets off. Two tests build a panel of their own to see what
 * creation does with the global flags; the others use the one inside `probe`, tap it at chosen
 * times and read the result from the trace and from the probe's popup. An open popup blocks both
 * buttons, so tests of that state first run past the back button's opening wait.
 */
#include "game/screens/setting_penal.h"

#include "engine/actions.h"
#include "game/screens/panel_layout.h"
#include "tests/game/activity_probe.h"

namespace fbtest {
namespace {

using fe::TouchPhase;

constexpr float kBackX = panel_layout::kBack.x, kBackY = panel_layout::kBack.y;
constexpr float kMoreX = panel_layout::kMoreApps.x, kMoreY = panel_layout::kMoreApps.y;

using SettingPenalTest = ActivityTest;

TEST_F(SettingPenalTest, SitsAboveTheActivityWithTheBackButtonLeftAndMoreAppsRight) {
    setting_penal* panel = probe->panel();
    EXPECT_EQ(panel->localZOrder(), 500);
    fe::Sprite* back = findSprite(panel, "Setting_Back.png");
    fe::Sprite* more = findSprite(panel, "Setting_4.png");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(back->tag(), 10);
    EXPECT_EQ(back->localZOrder(), 4);
    EXPECT_EQ(more->localZOrder(), 0);
    const fe::Rect b = back->boundingBox();
    // Half sizes of 44 and 40 give a back button of 88 and a more-apps button of 80; the small
    // phone's test scales the 88 by 0.9.
    EXPECT_FLOAT_EQ(b.minX(), kBackX - 44);
    EXPECT_FLOAT_EQ(b.maxY(), kBackY + 44);
    const fe::Rect m = more->boundingBox();
    EXPECT_FLOAT_EQ(m.minX(), kMoreX - 40);
    EXPECT_FLOAT_EQ(m.maxX(), kMoreX + 40);
    // The panel writes no store key of its own and leaves the input switch alone.
    EXPECT_EQ(tracedCount("store set rectads"), 2);  // the probe's and its view scaler's
}

TEST_F(SettingPenalTest, ASmallPhoneGetsASmallerBackButton) {
    // The flag must be set before create, since the panel takes its size while it is being built;
    // the probe's own panel already exists by now.
    isIphone5 = true;
    auto* panel = setting_penal::create();
    ASSERT_NE(panel, nullptr);
    const fe::Rect b = findSprite(panel, "Setting_Back.png")->boundingBox();
    EXPECT_NEAR(b.size.width, 88 * 0.9f, 1e-3);
    EXPECT_NEAR(b.size.height, 88 * 0.9f, 1e-3);
}

TEST_F(SettingPenalTest, SetUpClearsALeftoverExitFlag) {
    isExitShow = true;
    ASSERT_NE(setting_penal::create(), nullptr);
    EXPECT_FALSE(isExitShow);
}

TEST_F(SettingPenalTest, BackButtonWaitsOutTheFirstOneAndAHalfSecondsButTheBackKeyDoesNot) {
    runTo(1.4);
    tap(kBackX, kBackY);
    advance();
    EXPECT_EQ(probe->popup(), nullptr);
    EXPECT_EQ(tracedCount("sound play"), 0);

    runTo(1.5);
    tap(kBackX, kBackY);
    const std::uint64_t tapped = now();
    ASSERT_NE(probe->popup(), nullptr);
    EXPECT_EQ(probe->popup()->localZOrder(), 100);
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"buttons.mp3\""));
}

TEST_F(SettingPenalTest, BackKeyOpensThePopupAtOnceAndOnlyOneHoweverOftenItIsPressed) {
    advance(6);
    // Empties the trace, so that what set-up wrote to the store isn't counted among the popup's
    // own writes.
    traceOut.str("");
    ExitPopoupView* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> writes = {"store set rectads=true", "store flush",
                                             "store set rectads=true", "store flush"};
    std::vector<std::string> seen;
    for (const std::string& l : traceLines()) {
        if (l.find(" store ") != std::string::npos) seen.push_back(l.substr(l.find(' ') + 1));
    }
    EXPECT_EQ(seen, writes);

    backKey();
    backKey();
    advance();
    // At 2 s the back button's 1.5 s wait is over, so what keeps this tap from opening a second
    // popup is the one already there.
    runTo(2);
    tap(kBackX, kBackY);
    advance();
    EXPECT_EQ(probe->popupCount(), 1);
    EXPECT_EQ(probe->popup(), popup);
}

TEST_F(SettingPenalTest, MoreAppsWorksFromTheStartAndAsksTheHostFourTenthsLater) {
    runTo(0.1);
    tap(kMoreX, kMoreY);
    const std::uint64_t tapped = now();
    EXPECT_TRUE(tracedPrefix(stamp(tapped) + " sound play \"buttons.mp3\""));
    fe::Sprite* more = findSprite(probe->panel(), "Setting_4.png");
    runTo(0.3, static_cast<int>(tapped));
    EXPECT_FLOAT_EQ(more->scaleX(), 0.95f);
    // One frame before 0.4 s the host hasn't been asked; 0.4 s are 24 frames, hence tapped + 24
    // below.
    runTo(0.4 - 1.0 / 60, static_cast<int>(tapped));
    EXPECT_EQ(tracedCount("host showMore"), 0);
    runTo(0.4, static_cast<int>(tapped));
    EXPECT_TRUE(traced(stamp(tapped + 24) + " host showMore"));
    runTo(1.0, static_cast<int>(tapped));
    EXPECT_FLOAT_EQ(more->scaleX(), 1.0f);
    EXPECT_EQ(tracedCount("host showMore"), 1);
    EXPECT_EQ(probe->popup(), nullptr);
}

TEST_F(SettingPenalTest, WithThePopupOpenThePanelsButtonsDoNothing) {
    runTo(2);
    ASSERT_NE(openPopup(), nullptr);
    traceOut.str("");
    // Both lie outside the page's buttons.
    tap(kMoreX, kMoreY + 30);
    tap(kBackX, kBackY);
    runTo(4);
    EXPECT_EQ(tracedCount("sound play"), 0);
    EXPECT_EQ(tracedCount("host"), 0);
}

TEST_F(SettingPenalTest, AfterAFinishedRepairTheBackButtonPulsesAndStillOpensThePopup) {
    runTo(2);
    probe->panel()->level_btn_effect();
    fe::Sprite* back = findSprite(probe->panel(), "Setting_Back.png");
    const int started = static_cast<int>(now());
    // The scale goes from 1 to 0.95 in 0.3 s and back in another 0.3 s. At 0.45 s it is halfway
    // up, 0.975; 0.9 s is the second low point and 6.0 s the end of the tenth pulse.
    const std::pair<double, float> samples[] = {
        {0.3, 0.95f}, {0.45, 0.975f}, {0.6, 1.0f}, {0.9, 0.95f}, {6.0, 1.0f}};
    for (const auto& [t, scale] : samples) {
        runTo(t, started);
        EXPECT_NEAR(back->scaleX(), scale, 1e-4) << "at " << t;
        EXPECT_NEAR(back->scaleY(), scale, 1e-4) << "at " << t;
    }
    tap(kBackX, kBackY);
    EXPECT_NE(probe->popup(), nullptr);
}

}  // namespace
}  // namespace fbtest
