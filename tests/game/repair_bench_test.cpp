// The repair bench: its set-up, the icon opacities as the tools' state, paging, putting tools
// back, the working-sound throttle and the touch-end log.

#include <tuple>

#include "engine/types.h"
#include "game/app/view_scale.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"
#include "game/screens/panel_layout.h"
#include "game/screens/setting_penal.h"
#include "tests/game/repair_fixture.h"

namespace fbtest {
namespace {

using fe::Vec2;

// A spot on the bench where no tool has anything to do, whatever its tip offset.
constexpr Vec2 kNowhere{600, 640};

TEST_F(RepairTest, SetUpMakesEverySpriteInTheOrderOfTheRepairAndItsStartState) {
    const std::vector<Made> order = setUpOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Made& m = order[i];
        const fe::Sprite* sp = made[i];
        const std::string what =
            m.role + " " + std::to_string(m.n) + " (child " + std::to_string(i) + ")";
        EXPECT_EQ(sp->picture(), m.picture) << what;
        EXPECT_EQ(sp->position(), m.at) << what;
        EXPECT_EQ(sp->localZOrder(), m.z) << what;
        EXPECT_FLOAT_EQ(sp->scaleX(), m.scaleX) << what;
        EXPECT_FLOAT_EQ(sp->scaleY(), m.scaleY) << what;
        EXPECT_EQ(sp->isVisible(), m.visible) << what;
        EXPECT_EQ(sp->opacity(), m.opacity) << what;
        EXPECT_FLOAT_EQ(sp->rotation(), m.rotation) << what;
    }
    // The glue line grows up from its bottom edge.
    EXPECT_EQ(s("glueLine")->anchorPoint(), Vec2(0.5f, 0));
    // Each done mark rides on the top-right edge of its disc and starts hidden.
    for (int i = 1; i <= rl::kTools; ++i) {
        fe::Sprite* disc = s("disc", i);
        ASSERT_EQ(disc->children().size(), 1u) << "disc " << i;
        auto* mark = dynamic_cast<fe::Sprite*>(disc->children().front().get());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->picture(), "GR_DoneBtn.png");
        EXPECT_EQ(mark->position(), Vec2(56 + 45, 56 + 55)) << "disc " << i;
        EXPECT_FALSE(mark->isVisible()) << "disc " << i;
    }
    // The frame's children come first: settings panel, view scaler, particle and hint layers.
    std::vector<fe::Node*> all;
    for (const auto& child : repair->children()) all.push_back(child.get());
    std::sort(all.begin(), all.end(),
              [](const fe::Node* a, const fe::Node* b) { return a->arrival() < b->arrival(); });
    ASSERT_GE(all.size(), 4u);
    EXPECT_NE(dynamic_cast<setting_penal*>(all[0]), nullptr);
    EXPECT_EQ(all[0]->localZOrder(), 500);
    EXPECT_NE(dynamic_cast<ViewScale*>(all[1]), nullptr);
    EXPECT_EQ(all[1]->localZOrder(), 100);
    EXPECT_NE(dynamic_cast<Particle*>(all[2]), nullptr);
    EXPECT_EQ(all[2]->localZOrder(), 100);
    EXPECT_NE(dynamic_cast<Hint*>(all[3]), nullptr);
    EXPECT_EQ(all[3]->localZOrder(), 200);
    EXPECT_EQ(repair->touchLogCount, 1);
    EXPECT_TRUE(traced("0.000 scene Guitar_Repair"));
}

// The picked tool's sprite in the hand, if it has one.
const char* heldRole(int tool) {
    static const char* roles[rl::kTools + 1] = {
        "",         "heldSpray",   "heldTissue",      "",
        "heldGlue", "heldPlucker", "heldScrewdriver", "heldPicker"};
    return roles[tool];
}

class IconState : public RepairTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(IconState, OnlyAnIconAtOpacity255CanBePicked) {
    const auto [tool, opacity] = GetParam();
    if (tool > rl::kFirstPageTools) tapAt(rl::kNextPage);
    for (int i = 1; i <= rl::kTools; ++i) s("icon", i)->setOpacity(rl::kLocked);
    s("icon", tool)->setOpacity(opacity);
    press(rl::kIcon[tool]);

    const bool picks = opacity == rl::kAvailable;
    EXPECT_EQ(repair->selectedTool, picks ? tool : 0);
    EXPECT_EQ(repair->toolHeld, picks);
    if (tool == 3) {
        // Tool 3 goes back to locked at once and puts the brush and the paint pot out.
        EXPECT_EQ(s("icon", 3)->opacity(), picks ? rl::kLocked : opacity);
        advance(12);
        EXPECT_EQ(s("brush")->opacity(), picks ? 255 : 0);
        EXPECT_EQ(s("paintPot")->opacity(), picks ? 255 : 0);
        return;
    }
    EXPECT_EQ(s("icon", tool)->isVisible(), !picks);
    EXPECT_EQ(s(heldRole(tool))->isVisible(), true);
    EXPECT_EQ(s(heldRole(tool))->position() == rl::kIcon[tool], picks);
}

INSTANTIATE_TEST_SUITE_P(AllTools, IconState,
                         ::testing::Combine(::testing::Range(1, rl::kTools + 1),
                                            ::testing::Values(rl::kLocked, rl::kDone,
                                                              rl::kAvailable)));

TEST_F(RepairTest, PagingSwapsTheToolsAndOnlyTheNextButtonClicks) {
    auto expectPage = [&](int page, const char* when) {
        EXPECT_EQ(s("next")->opacity(), page == 1 ? 255 : rl::kPageInactive) << when;
        EXPECT_EQ(s("prev")->opacity(), page == 1 ? rl::kPageInactive : 255) << when;
        for (int i = 1; i <= rl::kTools; ++i) {
            const float scale = (i <= rl::kFirstPageTools) == (page == 1) ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(s("disc", i)->scaleX(), scale) << when << " disc " << i;
            EXPECT_FLOAT_EQ(s("icon", i)->scaleY(), scale) << when << " icon " << i;
            // A done mark shrinks with its disc: nothing of it is left to see.
            const fe::Node* mark = s("disc", i)->children().front().get();
            const fe::Rect drawn = fe::transformRect(
                fe::Rect(0, 0, mark->contentSize().width, mark->contentSize().height),
                mark->nodeToWorldTransform());
            EXPECT_EQ(drawn.size.width > 0, scale > 0) << when << " done mark " << i;
        }
    };
    s("disc", 1)->children().front()->setVisible(true);

    tapAt(rl::kPrevPage);  // inactive
    expectPage(1, "after the inactive previous button");
    tapAt(rl::kNextPage);
    const int turned = frame() - 1;
    expectPage(2, "after the next button");
    const auto lines = traceLines();
    const auto play =
        std::find(lines.begin(), lines.end(), stamp(turned) + " sound play \"buttons.mp3\" id=1");
    ASSERT_NE(play, lines.end());
    EXPECT_EQ(*(play - 1), stamp(turned) + " sound stopall");

    tapAt(rl::kNextPage);  // inactive now
    expectPage(2, "after the inactive next button");
    tapAt(rl::kPrevPage);
    expectPage(1, "after the previous button");
    EXPECT_EQ(tracedCount("sound play"), 1);
}

struct PutBackCase {
    int tool;
    int iconBack;         // frames after the lift until the icon shows again
    const char* markers;  // the markers the pick shows: 4 numbered ones, one unnumbered, none
    bool markersAfter;    // whether they stay shown once the tool is back
};

void PrintTo(const PutBackCase& c, std::ostream* os) {
    *os << "tool " << c.tool;
}

class PutBack : public RepairTest, public ::testing::WithParamInterface<PutBackCase> {
  protected:
    [[nodiscard]] std::vector<fe::Sprite*> markers() const {
        const std::string role = GetParam().markers;
        if (role.empty()) return {};
        if (role == "pluckerMarker") return {s(role)};
        std::vector<fe::Sprite*> out;
        for (int d = 1; d <= rl::kSpots; ++d) out.push_back(s(role, d));
        return out;
    }
};

TEST_P(PutBack, LiftingEarlySendsTheToolHomeInHalfASecond) {
    const PutBackCase& c = GetParam();
    reach(c.tool);
    press(rl::kIcon[c.tool]);
    moveTo(kNowhere);
    fe::Sprite* held = s(heldRole(c.tool));
    EXPECT_EQ(held->position(), kNowhere);
    for (fe::Sprite* m : markers()) EXPECT_TRUE(m->isVisible());
    lift(kNowhere);
    if (c.tool == 6) {
        EXPECT_FALSE(s("screwMarker")->isVisible());
    }

    // The tool stays in the hand until it is home; the icon may show before that.
    for (int f = 1; f <= 30; ++f) {
        advance();
        EXPECT_EQ(s("icon", c.tool)->isVisible(), f >= c.iconBack) << "frame " << f;
        EXPECT_EQ(repair->toolHeld, f < 30) << "frame " << f;
        EXPECT_EQ(held->isVisible(), f < 30) << "frame " << f;
    }
    EXPECT_EQ(held->position(), rl::kIcon[c.tool]);
    EXPECT_EQ(s("icon", c.tool)->opacity(), rl::kAvailable);
    for (fe::Sprite* m : markers()) EXPECT_EQ(m->isVisible(), c.markersAfter);

    // Back in the panel, it can be picked again.
    press(rl::kIcon[c.tool]);
    EXPECT_TRUE(repair->toolHeld);
    EXPECT_TRUE(held->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tools, PutBack,
                         ::testing::Values(PutBackCase{1, 30, "sprayMarker", false},
                                           PutBackCase{2, 30, "rubMarker", false},
                                           PutBackCase{4, 30, "", false},
                                           PutBackCase{5, 12, "pluckerMarker", true},
                                           PutBackCase{6, 12, "", false},
                                           PutBackCase{7, 12, "", false}));

// Tools 5 to 7 show their icon 0.2 s after the lift, while they still fly home for 0.3 s more.
class PickedOnItsWayHome : public RepairTest, public ::testing::WithParamInterface<int> {};

TEST_P(PickedOnItsWayHome, AToolTakenAgainBeforeItIsHomeStaysInTheHand) {
    const int tool = GetParam();
    reach(tool);
    press(rl::kIcon[tool]);
    moveTo(kNowhere);
    lift(kNowhere);
    advance(18);
    ASSERT_TRUE(s("icon", tool)->isVisible());
    press(rl::kIcon[tool]);
    advance(30);  // past the end of the flight home the tool was taken from

    fe::Sprite* held = s(heldRole(tool));
    EXPECT_TRUE(repair->toolHeld);
    EXPECT_TRUE(held->isVisible());
    EXPECT_FALSE(s("icon", tool)->isVisible());
    const Vec2 finger{620, 600};
    moveTo(finger);
    EXPECT_EQ(held->position(), finger);
    // Lifted now, it goes home as any tool does and can be taken once more.
    lift(finger);
    advance(30);
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_TRUE(s("icon", tool)->isVisible());
    press(rl::kIcon[tool]);
    EXPECT_TRUE(repair->toolHeld);
}

INSTANTIATE_TEST_SUITE_P(ToolsBackEarly, PickedOnItsWayHome, ::testing::Values(5, 6, 7));

TEST_F(RepairTest, LiftingWithTool3HasNothingToPutBack) {
    reach(3);
    press(rl::kIcon[3]);
    moveTo(kNowhere);
    lift(kNowhere);
    advance(60);
    EXPECT_TRUE(repair->toolHeld);
    EXPECT_EQ(repair->selectedTool, 3);
    EXPECT_EQ(s("icon", 3)->opacity(), rl::kLocked);
    EXPECT_TRUE(s("icon", 3)->isVisible());
}

struct SliceCase {
    const char* what;
    int tool;
    const char* file;
    int sliceTicks;  // a working sound lasts this long before the next may start
};

void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.what;
}

class Throttle : public RepairTest, public ::testing::WithParamInterface<SliceCase> {
  protected:
    // Rubs the dirt or glues a disk place without a pause for `frames` frames.
    void work(int frames) {
        Vec2 finger;
        if (GetParam().tool == 2) {
            reach(2);
            finger = rl::kSpot[1].dirt;
        } else {
            // The stand first: its glue line fills in twenty moves and a twenty-first.
            reach(4);
            press(rl::kIcon[4]);
            const Vec2 stand = fingerFor(rl::kGlueTarget, rl::kGlueTip);
            for (int k = 0; k < 22; ++k) moveTo(stand);
            lift(stand);
            advance(40);
            finger = fingerFor(rl::kDiskStart[5], rl::kGlueTip);
        }
        press(rl::kIcon[GetParam().tool]);
        traceOut.str("");
        start = frame() + 1;
        for (int k = 0; k < frames; ++k) moveTo(finger + Vec2(static_cast<float>(k % 2), 0));
    }
    int start = 0;
};

TEST_P(Throttle, AWorkingSoundPlaysInSlicesThatNeverOverlap) {
    const SliceCase& c = GetParam();
    work(3 * (c.sliceTicks + 1));
    const auto plays = linesWith("sound play \"" + std::string(c.file) + "\"");
    const auto stops = linesWith("sound stop id=");
    ASSERT_EQ(plays.size(), 3u) << c.what;
    ASSERT_EQ(stops.size(), 3u) << c.what;
    for (int k = 0; k < 3; ++k) {
        // A slice starts on the first move after the last one ended.
        const int played = start + k * (c.sliceTicks + 1);
        const std::string id = plays[k].substr(plays[k].find("id=") + 3);
        EXPECT_EQ(plays[k], stamp(played) + " sound play \"" + c.file + "\" id=" + id) << c.what;
        EXPECT_EQ(stops[k], stamp(played + c.sliceTicks) + " sound stop id=" + id) << c.what;
    }
    EXPECT_FALSE(repair->soundBusy);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Throttle,
                         ::testing::Values(SliceCase{"rubbing", 2, "tissue-rub.mp3", 23},
                                           SliceCase{"gluing the disk", 4, "glue.mp3", 15}));

TEST_F(RepairTest, EveryTouchEndWritesOneNumberedLogLine) {
    tapAt({5, 700});
    press(kNowhere);
    eng().queueTouches(fe::TouchPhase::Cancelled, {{0, {640.4f, 99.6f}}});
    advance();
    press(rl::kIcon[1]);
    slide(rl::kIcon[1], kNowhere, 5);
    lift(kNowhere);
    const auto logs = linesWith(" log pos_dirt");
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].substr(logs[0].find(' ') + 1), "log pos_dirt[1]=Vec2(POSX* 5,POSY*700);");
    EXPECT_EQ(logs[1].substr(logs[1].find(' ') + 1), "log pos_dirt[2]=Vec2(POSX*640,POSY*100);");
    EXPECT_EQ(logs[2].substr(logs[2].find(' ') + 1), "log pos_dirt[3]=Vec2(POSX*600,POSY*640);");
    EXPECT_EQ(repair->touchLogCount, 4);
}

TEST_F(RepairTest, UnderTheExitPopupNoTouchBeginsAndNoDragRepairs) {
    press(rl::kIcon[1]);
    moveTo(kNowhere);
    backKey();  // the finger is still down with the spray
    advance();
    ASSERT_TRUE(isExitShow);
    // Dragging on under the popup onto dirt spot 1 would spray it.
    moveTo(fingerFor(rl::kSpot[1].dirt, rl::kSprayTip));
    EXPECT_EQ(s("heldSpray")->position(), kNowhere);
    EXPECT_EQ(s("sprayTarget", 1)->opacity(), 255);
    // Lifting still sends the tool home.
    lift(kNowhere);
    advance(30);
    EXPECT_FALSE(repair->toolHeld);
    EXPECT_TRUE(s("icon", 1)->isVisible());
    tapAt(rl::kIcon[1]);
    EXPECT_FALSE(repair->toolHeld);

    tapAt(panel_layout::kNo);
    EXPECT_FALSE(isExitShow);
    press(rl::kIcon[1]);
    moveTo(fingerFor(rl::kSpot[1].dirt, rl::kSprayTip));
    EXPECT_EQ(s("sprayTarget", 1)->opacity(), 254);
}

}  // namespace
}  // namespace fbtest
