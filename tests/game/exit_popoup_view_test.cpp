/*
 * Exercises the exit page laid over a running activity, with its answers yes, no and more. The
 * fixture opens the page about two seconds in and notes that frame, and a probe activity records
 * whatever touches get past the page. The tests follow three shared things: the isExitShow flag,
 * the stored rectads value and the trace, whose time stamps tie each effect to the frame of the
 * tap. Much of the care goes into touches that outlive the page, since an answer acts when the
 * finger goes down and the lift arrives later.
 */
#include "game/screens/exit_popoup_view.h"

#include "engine/store.h"
#include "game/screens/panel_layout.h"
#include "tests/game/activity_probe.h"

namespace fbtest {
namespace {

using fe::TouchPhase;
using fe::Vec2;

using panel_layout::kMore;
using panel_layout::kNo;
using panel_layout::kYes;

class ExitPopupTest : public ActivityTest {
  protected:
    void SetUp() override {
        ActivityTest::SetUp();
        runTo(2);  // past the panel's block
        popup = openPopup();
        ASSERT_NE(popup, nullptr);
        // Later waits are measured from this frame, because the page does not open at frame 0.
        opened = now();
    }
    [[nodiscard]] fe::Sprite* button(const char* picture) const {
        return findSprite(popup, picture);
    }
    ExitPopoupView* popup = nullptr;
    std::uint64_t opened = 0;
};

TEST_F(ExitPopupTest, CoversTheActivityWithThreeButtonsDownTheRightSide) {
    EXPECT_TRUE(isExitShow);
    EXPECT_TRUE(eng().store().getBool("rectads", false));
    ASSERT_EQ(popup->children().size(), 1u);
    fe::Node* page = popup->children().front().get();
    EXPECT_EQ(page->localZOrder(), 10);
    const std::vector<std::string> pictures = {"loading_LandScape_background.png",
                                               "exit_title_3_2.png", "exit_no.png", "exit_more.png",
                                               "exit_yes.png"};
    // The exact count makes any extra sprite on the page fail, and the loop below also fixes the
    // order of the children.
    ASSERT_EQ(page->children().size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto* s = dynamic_cast<fe::Sprite*>(page->children()[i].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->picture(), pictures[i]);
    }
    const fe::Rect bg = button("loading_LandScape_background.png")->boundingBox();
    // Only the left and top edges are checked, so the background has to start in the upper left
    // corner whatever its size.
    EXPECT_EQ(bg.minX(), 0);
    EXPECT_EQ(bg.maxY(), 768);
    EXPECT_EQ(button("exit_title_3_2.png")->position(), panel_layout::kTitle);
    const std::pair<const char*, Vec2> buttons[] = {
        {"exit_yes.png", kYes}, {"exit_no.png", kNo}, {"exit_more.png", kMore}};
    for (const auto& [picture, at] : buttons) {
        fe::Sprite* b = button(picture);
        EXPECT_EQ(b->position(), at) << picture;
        EXPECT_FLOAT_EQ(b->scaleX(), 0.8f) << picture;
        EXPECT_FLOAT_EQ(b->scaleY(), 0.85f) << picture;
    }
}

struct YesCase {
    int activity;  // whichmainlevelselect
    const char* back;
};

class ExitPopupYes : public ExitPopupTest, public ::testing::WithParamInterface<YesCase> {};

// The new scene is already running in the frame of the tap, and the fade plays over it for 30
// frames. The checks at frames 29 and 30 after the tap pin down its length.
TEST_P(ExitPopupYes, LeavesThroughAHalfSecondFadeForTheScreenThatChoseTheActivity) {
    whichmainlevelselect = GetParam().activity;
    tap(kYes.x, kYes.y);
    const std::uint64_t tapped = now();
    EXPECT_FALSE(isExitShow);
    EXPECT_TRUE(traced(stamp(tapped) + " scene " + GetParam().back));
    EXPECT_TRUE(traced(stamp(tapped) + " running " + GetParam().back));
    EXPECT_TRUE(eng().director().isFading());
    runTo(0.5 - 1.0 / 60, static_cast<int>(tapped));
    EXPECT_TRUE(eng().director().isFading());
    runTo(0.5, static_cast<int>(tapped));
    EXPECT_FALSE(eng().director().isFading());
    // One for the activity and one for the screen it leaves for; a third would mean that the
    // answer was acted on twice.
    EXPECT_EQ(tracedCount("running"), 2);
}

// Activity 1 returns to its own level screen, while 2, 3 and 4 share the other one.
INSTANTIATE_TEST_SUITE_P(ByActivity, ExitPopupYes,
                         ::testing::Values(YesCase{1, "LevelScreen"}, YesCase{2, "NewLevelScreen"},
                                           YesCase{3, "NewLevelScreen"},
                                           YesCase{4, "NewLevelScreen"}));

TEST_F(ExitPopupTest, NoClosesThePageAtOnceAndThePanelAndTheActivityReactAgain) {
    // Emptied so that the trace holds only what follows the answer.
    traceOut.str("");
    tap(kNo.x, kNo.y);
    EXPECT_EQ(probe->popup(), nullptr);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(eng().store().getBool("rectads", true));
    EXPECT_TRUE(traced(stamp(now()) + " store set rectads=false"));
    // Delivers the lift of the tap on no, after the page has already closed. The activity must not
    // hear it, and the list compared below would show a stray "ended" if it did.
    advance();

    tap(kNo.x, kNo.y);  // the activity's own control, uncovered now
    advance();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"began", "ended"}));
    // Also proves that the panel recovered: its back button opens a page again, which needs the
    // flag to have been cleared.
    tap(panel_layout::kBack.x, panel_layout::kBack.y);
    EXPECT_NE(probe->popup(), nullptr);
    EXPECT_TRUE(isExitShow);
}

TEST_F(ExitPopupTest, MoreAsksTheHostASecondLaterAndThePageStays) {
    tap(kMore.x, kMore.y);
    const std::uint64_t tapped = now();
    // Frame 59 after the tap, the last one on which the request must still be waiting.
    runTo(1.0 - 1.0 / 60, static_cast<int>(tapped));
    EXPECT_EQ(tracedCount("host showMore"), 0);
    runTo(1.0, static_cast<int>(tapped));
    EXPECT_TRUE(traced(stamp(tapped + 60) + " host showMore"));
    EXPECT_EQ(probe->popup(), popup);
    EXPECT_TRUE(isExitShow);
    // Pressed once, the button rests at 0.8 on both axes; a new page starts at 0.8 by 0.85.
    fe::Sprite* more = button("exit_more.png");
    EXPECT_FLOAT_EQ(more->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(more->scaleY(), 0.8f);
    tap(kNo.x, kNo.y);
    advance();
    ExitPopoupView* again = openPopup();
    ASSERT_NE(again, nullptr);
    for (const char* picture : {"exit_yes.png", "exit_no.png", "exit_more.png"}) {
        EXPECT_FLOAT_EQ(findSprite(again, picture)->scaleX(), 0.8f) << picture;
        EXPECT_FLOAT_EQ(findSprite(again, picture)->scaleY(), 0.85f) << picture;
    }
}

TEST_F(ExitPopupTest, QuickMorePressesLeaveTheButtonAtItsRestScale) {
    // Each round lasts only a few frames, so the presses arrive close together. A bounce settles
    // on the horizontal scale it starts from, so one that began on a button stretched to 0.85
    // would leave it at 0.85; repeated presses must not build up such an error.
    for (int i = 0; i < 6; ++i) {
        tap(kMore.x, kMore.y);
        advance();
    }
    runTo(2, static_cast<int>(now()));
    fe::Sprite* more = button("exit_more.png");
    EXPECT_FLOAT_EQ(more->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(more->scaleY(), 0.8f);
}

struct Cancel {
    const char* what;
    bool byNo;  // else by the back key
};

class ExitPopupCancelsMore : public ExitPopupTest, public ::testing::WithParamInterface<Cancel> {};

TEST_P(ExitPopupCancelsMore, APendingRequestForMoreIsDropped) {
    tap(kMore.x, kMore.y);
    // Half of the one-second wait, so the request is pending when it is cancelled.
    advance(30);
    if (GetParam().byNo) {
        tap(kNo.x, kNo.y);
    } else {
        backKey();
    }
    advance();
    const std::uint64_t cancelled = now();
    // Counted from the start of the test. The page opens just after second 2 and the request would
    // be due around second 3, so by second 5 it would have shown.
    runTo(5);
    EXPECT_EQ(tracedCount("host showMore"), 0) << GetParam().what;
    if (!GetParam().byNo) {
        // The back key stops the sounds and leaves the page open, with no second page.
        EXPECT_TRUE(traced(stamp(cancelled) + " sound stopall"));
        EXPECT_EQ(probe->popup(), popup);
        EXPECT_TRUE(isExitShow);
        EXPECT_EQ(probe->popupCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitPopupCancelsMore,
                         ::testing::Values(Cancel{"no", true}, Cancel{"back key", false}));

// The answering touch, from its start to its end, reaches neither the panel nor the activity.
struct Answer {
    const char* what;
    Vec2 down;
    Vec2 up;
    // Frames of movement between down and up; 0 makes the gesture a plain tap.
    int moves;
};

class ExitPopupAnswer : public ExitPopupTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ExitPopupAnswer, ReachesNothingUnderThePage) {
    const Answer& a = GetParam();
    traceOut.str("");
    drag(a.down, a.up, a.moves);
    advance();
    // Yes fades the activity out; it is gone once the fade is over.
    EXPECT_TRUE(probe->heard.empty()) << a.what;
    // Three seconds from opening outlast the fade and the one-second delay of a request to the
    // host, so a late reaction from below would be caught as well.
    runTo(3, static_cast<int>(opened));
    // Neither yes nor no makes a sound, so any sound here would come from something under the
    // page.
    EXPECT_EQ(tracedCount("sound play"), 0) << a.what;
    EXPECT_EQ(tracedCount("host"), 0) << a.what;
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ExitPopupAnswer,
    ::testing::Values(Answer{"a tap on no over the activity's control", kNo, kNo, 0},
                      Answer{"a slide on no, lifted on the control", kNo + Vec2{20, 0}, kNo, 10},
                      // The yes button lies over a corner of the panel's more-apps button.
                      Answer{
                          "a tap on yes over the panel's more-apps", {950, 580}, {950, 580}, 0}));

// The activity selection screen ignores every touch while the flag is set: a second popup
// opened on the way out would leave the child there with nothing that answers.
TEST_F(ExitPopupTest, ABackKeyInTheFrameOfYesOpensNoPopupOnTheWayOut) {
    whichmainlevelselect = 2;
    // Counted before the touch, because opening the page in the fixture has already logged one
    // such write.
    const int opens = tracedCount("set rectads=true");
    touch(TouchPhase::Began, kYes.x, kYes.y);
    // Queued in the same frame as the touch and after it, so the key arrives when yes has already
    // begun the change of screen.
    backKey();
    advance();
    const std::uint64_t tapped = now();
    runTo(0.5, static_cast<int>(tapped));
    EXPECT_TRUE(traced(stamp(tapped) + " running NewLevelScreen"));
    EXPECT_EQ(tracedCount("set rectads=true"), opens);
    EXPECT_FALSE(isExitShow);
}

TEST_F(ExitPopupTest, AYesTouchHeldThroughTheFadeIsNotHeardByTheNextScreen) {
    // No lift is sent, so the finger stays down through the fade and the change of screen below.
    touch(TouchPhase::Began, kYes.x, kYes.y);
    advance();
    runTo(1.0, static_cast<int>(now()));
    ASSERT_FALSE(eng().director().isFading());
    // Whatever screen comes next, the finger still down from yes is not its touch.
    eng().director().replaceScene(ActivityProbe::createScene());
    advance();
    // Fetched afresh, because the probe held by the fixture belonged to the activity that yes has
    // left.
    auto* next = screenAs<ActivityProbe>();
    ASSERT_NE(next, nullptr);
    touch(TouchPhase::Moved, kNo.x, kNo.y);
    advance();
    touch(TouchPhase::Ended, kNo.x, kNo.y);
    advance();
    // Both the move and the lift must be dropped. They aim at the spot of the probe's own control,
    // so they would be recorded if they got through.
    EXPECT_TRUE(next->heard.empty());
    // The finger's next touch is an ordinary one again.
    tap(kNo.x, kNo.y);
    advance();
    EXPECT_EQ(next->heard, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
}  // namespace fbtest
