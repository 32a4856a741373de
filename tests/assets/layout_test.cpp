// The picture sizes against the layouts that place them: every tap and drag must reach its
// own sprite, and no sprite tested first may swallow one tested after it.

#include <gtest/gtest.h>

#include <cmath>

#include "game/play/play_layout.h"
#include "game/repair/repair_layout.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

struct Box {
    double l, b, r, t;  // design points, y up
};

Box boxAt(double x, double y, Size s, double scaleX = 1, double scaleY = 1) {
    return {x - s.w * scaleX / 2, y - s.h * scaleY / 2, x + s.w * scaleX / 2, y + s.h * scaleY / 2};
}
// Strict overlap: boxes that only touch along an edge do not overlap.
bool overlaps(const Box& a, const Box& b) {
    return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t;
}
// The melody screen's shrink: corner 20 to the right, width and height 30 less.
Box shrunk(const Box& b) {
    return {b.l + 20, b.b, b.r - 10, b.t - 30};
}

Box boxAt(play::Point p, Size s) {
    return boxAt(p.x, p.y, s);
}

TEST(ChordsLayout, NoStringSwallowsTheNextOne) {
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 5; ++s) {
            const std::string name =
                "Guitar" + std::to_string(g) + "_String" + std::to_string(s) + ".png";
            const Box box = boxAt(play::kChordStringRest[g][s], sizeOf(name));
            ASSERT_GT(box.t, box.b) << name;
            const double mid =
                (play::kChordStringRest[g][s].y + play::kChordStringRest[g][s + 1].y) / 2;
            // Tested first, string s may reach the midpoint to the next string but not past it.
            EXPECT_GE(box.b, mid - 0.5) << name << " reaches into string " << s + 1;
        }
}

TEST(ChordsLayout, EveryChordButtonHasItsOwnBoxAndTheArrowTakesNone) {
    constexpr int kButtons = play::kChordButtons;
    std::vector<Box> boxes(kButtons + 1);
    for (int n = 1; n <= kButtons; ++n)
        boxes[static_cast<size_t>(n)] = boxAt(
            play::kChordButton[n], sizeOf(n <= play::kTopRowButtons ? "Playarea_ChordBtn1.png"
                                                                    : "Playarea_ChordBtn2.png"));
    const Box arrowOpen = boxAt(play::kArrowOpen, sizeOf("Playarea_UpArrow.png"));
    const Box popup = boxAt(play::kChordPopup, sizeOf("Playarea_ChordPopup.png"));
    for (int a = 1; a <= kButtons; ++a) {
        const Box& box = boxes[static_cast<size_t>(a)];
        EXPECT_GT(box.r - box.l, 20) << "button " << a << " is too small to hit";
        for (int b = a + 1; b <= kButtons; ++b)
            EXPECT_FALSE(overlaps(box, boxes[static_cast<size_t>(b)]))
                << "buttons " << a << " and " << b;
        // The tap that closes the panel goes on to the chord test: it must not pick a chord.
        EXPECT_FALSE(overlaps(box, arrowOpen)) << "the open arrow covers button " << a;
        EXPECT_TRUE(box.l >= popup.l && box.r <= popup.r && box.b >= popup.b && box.t <= popup.t)
            << "button " << a << " sticks out of the panel";
    }
}

std::string melodyString(int g, int s) {
    if (g == 2 || g == 4) return "MelodyGuitar" + std::to_string(g) + "String.png";
    return "MelodyGuitar" + std::to_string(g) + "String" + std::to_string(s) + ".png";
}

TEST(MelodyLayout, ThePlayWindowLightsExactlyOneColumnOnEveryRow) {
    const Box window = shrunk(boxAt(play::kPlayWindow, sizeOf("MelodyTransparent.png")));
    const Size dot = sizeOf("Playarea_Melody.png");
    ASSERT_GT(dot.w, 0);
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 6; ++s) {
            // After each slide the strip stands one step further right.
            for (int k = -1; k <= 1; ++k) {
                const Box d =
                    boxAt(play::kFirstDotX + play::kDotStep * k, play::kDotRow[g][s], dot);
                EXPECT_EQ(overlaps(d, window), k == 0)
                    << "guitar " << g << " row " << s << " column offset " << k;
            }
        }
}

TEST(MelodyLayout, ThePlayWindowHoldsEveryString) {
    const Box window = boxAt(play::kPlayWindow, sizeOf("MelodyTransparent.png"));
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 6; ++s) {
            const Box str = boxAt(play::kMelodyStringRest[g][s], sizeOf(melodyString(g, s)));
            EXPECT_TRUE(str.b >= window.b && str.t <= window.t)
                << "guitar " << g << " string " << s;
        }
}

TEST(MelodyLayout, EachStringMeetsItsOwnRowOfDotsOnly) {
    const Size dot = sizeOf("Playarea_Melody.png");
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 6; ++s) {
            const Box str =
                shrunk(boxAt(play::kMelodyStringRest[g][s], sizeOf(melodyString(g, s))));
            for (int row = 1; row <= 6; ++row) {
                const Box d = boxAt(play::kFirstDotX, play::kDotRow[g][row], dot);
                EXPECT_EQ(overlaps(str, d), row == s)
                    << "guitar " << g << " string " << s << " and dot row " << row;
            }
            if (s < 6) {
                const Box full = boxAt(play::kMelodyStringRest[g][s], sizeOf(melodyString(g, s)));
                const double mid =
                    (play::kMelodyStringRest[g][s].y + play::kMelodyStringRest[g][s + 1].y) / 2;
                EXPECT_GE(full.b, mid - 0.5)
                    << "guitar " << g << " string " << s << " swallows the next";
            }
        }
}

TEST(RepairLayout, PageButtonsLeaveTheToolsFree) {
    namespace rl = ::repair;
    const Box next = boxAt(rl::kNextPage.x, rl::kNextPage.y, sizeOf("GR_NextBtn.png"));
    const Box prev = boxAt(rl::kPrevPage.x, rl::kPrevPage.y, sizeOf("GR_PrevBtn.png"));
    auto icon = [&](int t) {
        return boxAt(rl::kIcon[t].x, rl::kIcon[t].y,
                     sizeOf("GR_Tool_" + std::to_string(t) + ".png"));
    };
    for (int t = 1; t <= rl::kTools; ++t) {
        EXPECT_FALSE(overlaps(icon(t), next)) << "tool " << t;
        EXPECT_FALSE(overlaps(icon(t), prev)) << "tool " << t;
        for (int u = t + 1; u <= rl::kTools; ++u) {
            const bool samePage = (t <= rl::kFirstPageTools) == (u <= rl::kFirstPageTools);
            if (!samePage) continue;
            EXPECT_FALSE(overlaps(icon(t), icon(u))) << "tools " << t << " and " << u;
        }
    }
}

TEST(RepairLayout, TheHeldScrewdriverReachesEachBolt) {
    // The screwdriver is placed beside each bolt; its tip probe (0.3 of the close button) sits
    // at its tip offset from it and must touch the bolt it turns.
    namespace rl = ::repair;
    const Size probe = sizeOf("LS_CloseBtn.png");
    for (int b = 1; b <= rl::kStrings; ++b) {
        const auto at = rl::kScrewdriverAt[b] + rl::kScrewdriverTip;
        const Box tip = boxAt(at.x, at.y, probe, rl::kProbeScale, rl::kProbeScale);
        EXPECT_TRUE(overlaps(tip, boxAt(rl::kBolt[b].x, rl::kBolt[b].y, sizeOf("GuitarBolt.png"))))
            << "bolt " << b;
    }
}

TEST(ShopLayout, ItemsAndNotesEachHaveTheirOwnBox) {
    const double items[12][2] = {{},          {-309, 303}, {-124, 308}, {82, 313},
                                 {265, 307},  {710, 318},  {904, 315},  {1065, 324},
                                 {1317, 506}, {1311, 335}, {1254, 141}, {1383, 161}};
    for (int a = 1; a <= 11; ++a)
        for (int b = a + 1; b <= 11; ++b)
            EXPECT_FALSE(overlaps(
                boxAt(items[a][0], items[a][1], sizeOf("GS_item_" + std::to_string(a) + ".png")),
                boxAt(items[b][0], items[b][1], sizeOf("GS_item_" + std::to_string(b) + ".png"))))
                << "items " << a << " and " << b;
    const int values[6] = {1, 5, 10, 20, 50, 100};
    const double wallet[6][2] = {{114, 143}, {268, 143}, {105, 410},
                                 {293, 410}, {109, 296}, {295, 296}};
    const double counter[6][2] = {{601, 102}, {818, 103}, {592, 423},
                                  {842, 420}, {597, 264}, {848, 265}};
    for (int a = 0; a < 6; ++a) {
        const Size sa = sizeOf("GS_ShopMoney_" + std::to_string(values[a]) + ".png");
        for (int b = a + 1; b < 6; ++b) {
            const Size sb = sizeOf("GS_ShopMoney_" + std::to_string(values[b]) + ".png");
            EXPECT_FALSE(overlaps(boxAt(wallet[a][0], wallet[a][1], sa),
                                  boxAt(wallet[b][0], wallet[b][1], sb)))
                << "wallet notes " << values[a] << " and " << values[b];
            EXPECT_FALSE(overlaps(boxAt(counter[a][0], counter[a][1], sa, 1.25, 1.25),
                                  boxAt(counter[b][0], counter[b][1], sb, 1.25, 1.25)))
                << "counter places " << values[a] << " and " << values[b];
        }
    }
}

TEST(ScreenLayout, ChoicesOnOneScreenNeverShareABox) {
    const double guitars[4][2] = {{218, 358}, {412, 358}, {631, 363}, {848, 338}};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_FALSE(overlaps(boxAt(guitars[a][0], guitars[a][1],
                                        sizeOf("LS_Levels" + std::to_string(a + 1) + ".png")),
                                  boxAt(guitars[b][0], guitars[b][1],
                                        sizeOf("LS_Levels" + std::to_string(b + 1) + ".png"))))
                << "guitars " << a + 1 << " and " << b + 1;
    const Box yes = boxAt(906, 544, sizeOf("exit_yes.png"), 0.8, 0.85);
    const Box no = boxAt(906, 394, sizeOf("exit_no.png"), 0.8, 0.85);
    const Box more = boxAt(906, 244, sizeOf("exit_more.png"), 0.8, 0.85);
    EXPECT_FALSE(overlaps(yes, no));
    EXPECT_FALSE(overlaps(no, more));
    // The popup's mode icons, close button and the cart panel's two buttons.
    const Box close = boxAt(843, 522, sizeOf("LS_CloseBtn.png"));
    EXPECT_FALSE(overlaps(close, boxAt(684, 353, sizeOf("LS_Icon2.png"))));
    EXPECT_FALSE(
        overlaps(boxAt(424, 354, sizeOf("LS_Icon1.png")), boxAt(684, 353, sizeOf("LS_Icon2.png"))));
    EXPECT_FALSE(overlaps(boxAt(285, 88, sizeOf("GS_AddItems.png")),
                          boxAt(756, 88, sizeOf("GS_Checkout.png"))));
    EXPECT_FALSE(overlaps(boxAt(365, 288, sizeOf("Gs_Selectpayment_card.png")),
                          boxAt(687, 288, sizeOf("Gs_Selectpayment_cash.png"))));
    // Keys of the card machine.
    const double keys[12][2] = {{317, 359}, {417, 357}, {520, 358}, {318, 296},
                                {417, 292}, {519, 298}, {315, 238}, {419, 241},
                                {518, 242}, {417, 164}, {417, 104}, {521, 97}};
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            EXPECT_FALSE(overlaps(boxAt(keys[a][0], keys[a][1], sizeOf("Gs_CardClick.png")),
                                  boxAt(keys[b][0], keys[b][1], sizeOf("Gs_CardClick.png"))))
                << "keys " << a + 1 << " and " << b + 1;
    // The card must start outside the machine, or it would be taken in before any drag.
    EXPECT_FALSE(overlaps(boxAt(759, 352, sizeOf("GS_Payment_Card.png")),
                          boxAt(423, 343, sizeOf("Gs_CardMachine_1.png"))));
}

TEST(ScreenLayout, EachActivityOwnsItsTileAndPlayButton) {
    // The activity loop does not stop at the first hit: a tap inside two activities' boxes
    // would choose both, the later one winning.
    const double tiles[4][2] = {{-862, 400}, {75, 308}, {1038, 186}, {1813, 303}};
    const double plays[4][2] = {{-731, 140}, {35, 125}, {1200, 480}, {2100, 119}};
    auto boxes = [&](int i) {
        return std::vector<Box>{
            boxAt(tiles[i][0], tiles[i][1], sizeOf("Level_" + std::to_string(i + 1) + ".png")),
            boxAt(plays[i][0], plays[i][1], sizeOf("LS_play.png"))};
    };
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            for (const Box& x : boxes(a))
                for (const Box& y : boxes(b))
                    EXPECT_FALSE(overlaps(x, y)) << "activities " << a + 1 << " and " << b + 1;
}

TEST(ScreenLayout, BackgroundsFillTheWindow) {
    for (const char* name :
         {"StartScreen_BG.png", "MainScreen_Bg.png", "LevelScreen_Bg.png", "Melody_Bg.png",
          "Melody_Guitar1.png", "PlayGuitar_bg.png", "GuitarRepair_bg.png", "GS_Cashpay_Bg.png",
          "Cardpayment_bg.png", "loading_LandScape_background.png", "LS_TransBG.png"}) {
        const Size s = sizeOf(name);
        EXPECT_GE(s.w, 1024) << name;
        EXPECT_GE(s.h, 768) << name;
    }
    // Panoramas: the shop floor's x runs -580..540 and the activity layer's -1150..1200 (entry
    // from -1200); the pictures placed on them must cover the window at every offset.
    const Size shop = sizeOf("GS_BG.png");
    EXPECT_LE(512 - shop.w / 2, -540.0);
    EXPECT_GE(512 + shop.w / 2, 1024 + 580.0);
    const Size a = sizeOf("Level_Bg.png"), b = sizeOf("Level_Bg_1.png");
    EXPECT_LE(-200 - a.w / 2, -1200.0);
    EXPECT_GE(-200 + a.w / 2, 1400 - b.w / 2) << "a gap between the two pieces";
    EXPECT_GE(1400 + b.w / 2, 1024 + 1200.0);
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
