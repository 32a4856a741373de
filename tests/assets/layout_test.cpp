// The picture sizes against the layouts that place them: every tap and drag must reach its
// own sprite, and no sprite tested first may swallow one tested after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/play/play_layout.h"
#include "game/repair/repair_layout.h"
#include "game/screens/level_layout.h"
#include "game/screens/new_level_layout.h"
#include "game/screens/panel_layout.h"
#include "game/shop/shop_layout.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

// Turns a picture's centre point and the size sizeOf gives for it into a Box, then checks how such
// boxes lie to each other. The other boxAt overloads end in the one taking bare coordinates,
// shrunk trims a box as the melody screen does, and overlaps settles most of the tests. The tests
// share no state and need no order; they go through the chord, melody, repair, shop and choice
// screens, and end with the backgrounds, which are compared as plain numbers. Many layout arrays
// are read from index 1, but guitar rests, mode icons and activities are read from 0.
struct Box {
    double l, b, r, t;  // design points, y up
};

// The point is the picture's centre and scaling keeps it there: a 100x40 picture at (200, 300)
// with both scales 0.5 covers 175 to 225 across and 290 to 310 up.
Box boxAt(double x, double y, Size s, double scaleX = 1, double scaleY = 1) {
    return {x - s.w * scaleX / 2, y - s.h * scaleY / 2, x + s.w * scaleX / 2, y + s.h * scaleY / 2};
}
// Strict overlap: boxes that only touch along an edge do not overlap.
bool overlaps(const Box& a, const Box& b) {
    // Boxes spanning 0 to 10 and 10 to 20 across fail the test 10 < 10, so neighbours may sit
    // flush. The order of the arguments does not matter.
    return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t;
}
// The melody screen's shrink: the corner moved right, width and height less.
Box shrunk(const Box& b) {
    // The bottom edge stays put, so all the lost height comes off the top. With a shift of 5 and a
    // loss of 20, for example, a box from 0 to 100 both ways becomes 5 to 85 across and 0 to 80
    // up.
    return {b.l + play::kShrinkShift, b.b, b.r - play::kShrinkLess + play::kShrinkShift,
            b.t - play::kShrinkLess};
}

Box boxAt(play::Point p, Size s) {
    return boxAt(p.x, p.y, s);
}
Box boxAt(fretbloom::engine::Vec2 p, Size s, double scaleX = 1, double scaleY = 1) {
    return boxAt(p.x, p.y, s, scaleX, scaleY);
}

TEST(ChordsLayout, NoStringSwallowsTheNextOne) {
    // Stops at string 5 because each pass also reads the place of string s + 1.
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 5; ++s) {
            const std::string name =
                "Guitar" + std::to_string(g) + "_String" + std::to_string(s) + ".png";
            const Box box = boxAt(play::kChordStringRest[g][s], sizeOf(name));
            // A picture without height would pass the midpoint check below without proving
            // anything.
            ASSERT_GT(box.t, box.b) << name;
            // y points up and higher string numbers lie lower, so the bottom edge is the one that
            // matters. With rests at 300 and 260 the midpoint is 280: a picture 40 high ends at
            // 280 and passes, one 42 high ends at 279 and fails the half-point tolerance.
            const double mid =
                (play::kChordStringRest[g][s].y + play::kChordStringRest[g][s + 1].y) / 2;
            // Tested first, string s may reach the midpoint to the next string but not past it.
            EXPECT_GE(box.b, mid - 0.5) << name << " reaches into string " << s + 1;
        }
}

TEST(ChordsLayout, EveryChordButtonHasItsOwnBoxAndTheArrowTakesNone) {
    constexpr int kButtons = play::kChordButtons;
    // One slot more than there are buttons, so that n indexes this vector and the layout array
    // alike. Slot 0 is not read.
    std::vector<Box> boxes(kButtons + 1);
    for (int n = 1; n <= kButtons; ++n)
        boxes[static_cast<size_t>(n)] = boxAt(
            play::kChordButton[n], sizeOf(n <= play::kTopRowButtons ? "Playarea_ChordBtn1.png"
                                                                    : "Playarea_ChordBtn2.png"));
    const Box arrowOpen = boxAt(play::kArrowOpen, sizeOf("Playarea_UpArrow.png"));
    const Box popup = boxAt(play::kChordPopup, sizeOf("Playarea_ChordPopup.png"));
    for (int a = 1; a <= kButtons; ++a) {
        const Box& box = boxes[static_cast<size_t>(a)];
        // Also rules out an empty box, which could slip through the overlap checks that follow.
        EXPECT_GT(box.r - box.l, 20) << "button " << a << " is too small to hit";
        for (int b = a + 1; b <= kButtons; ++b)
            EXPECT_FALSE(overlaps(box, boxes[static_cast<size_t>(b)]))
                << "buttons " << a << " and " << b;
        // The tap that closes the panel goes on to the chord test: it must not pick a chord.
        EXPECT_FALSE(overlaps(box, arrowOpen)) << "the open arrow covers button " << a;
        // The comparison is inclusive: a button flush with the panel's edge still counts as
        // inside.
        EXPECT_TRUE(box.l >= popup.l && box.r <= popup.r && box.b >= popup.b && box.t <= popup.t)
            << "button " << a << " sticks out of the panel";
    }
}

// Guitars 2 and 4 use one picture for all their strings, so s is ignored: (2, 5) gives
// MelodyGuitar2String.png, while (1, 5) gives MelodyGuitar1String5.png.
std::string melodyString(int g, int s) {
    if (g == 2 || g == 4) return "MelodyGuitar" + std::to_string(g) + "String.png";
    return "MelodyGuitar" + std::to_string(g) + "String" + std::to_string(s) + ".png";
}

TEST(MelodyLayout, ThePlayWindowLightsExactlyOneColumnOnEveryRow) {
    // Only the window is shrunk; the dots keep their full size.
    const Box window = shrunk(boxAt(play::kPlayWindow, sizeOf("MelodyTransparent.png")));
    const Size dot = sizeOf("Playarea_Melody.png");
    ASSERT_GT(dot.w, 0);
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 6; ++s) {
            // After each slide the strip stands one step further right.
            for (int k = -1; k <= 1; ++k) {
                // Checks the column in the window and its neighbour on either side. If the first
                // dot stood at 500 with a step of 60 and a width of 40, the three would cover 420
                // to 460, 480 to 520 and 540 to 580, so the window would have to reach the middle
                // one yet stay between 460 and 540.
                const Box d =
                    boxAt(play::kFirstDotX + play::kDotStep * k, play::kDotRow[g][s], dot);
                // Comparing with k == 0 fails both ways: when the middle column is missed and when
                // a neighbour is touched.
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
            // Only heights are compared, against the full window and not the shrunk one. Edges
            // that meet are accepted.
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
            // Goes through all six rows, so a string fails for missing its own dots as well as for
            // touching another row's.
            for (int row = 1; row <= 6; ++row) {
                const Box d = boxAt(play::kFirstDotX, play::kDotRow[g][row], dot);
                EXPECT_EQ(overlaps(str, d), row == s)
                    << "guitar " << g << " string " << s << " and dot row " << row;
            }
            // String 6 has no next string to compare with.
            if (s < 6) {
                // Using the unshrunk box changes nothing for this check, since shrunk leaves the
                // bottom edge where it was.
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
    // Both page buttons are checked against the tools of both pages, whichever page is showing.
    for (int t = 1; t <= rl::kTools; ++t) {
        EXPECT_FALSE(overlaps(icon(t), next)) << "tool " << t;
        EXPECT_FALSE(overlaps(icon(t), prev)) << "tool " << t;
        for (int u = t + 1; u <= rl::kTools; ++u) {
            // True when both tools fall on the same side of the page limit. With a limit of 4,
            // tools 3 and 4 are compared, but 4 and 5 are skipped, because icons on different
            // pages may use the same place.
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
        // Place plus offset gives the probe's centre: a screwdriver at (400, 300) with a tip
        // offset of (-30, 50) would put it at (370, 350). Scaling the probe does not move that
        // centre. Because the overlap is strict, merely meeting the bolt's edge is not enough.
        const auto at = rl::kScrewdriverAt[b] + rl::kScrewdriverTip;
        const Box tip = boxAt(at.x, at.y, probe, rl::kProbeScale, rl::kProbeScale);
        EXPECT_TRUE(overlaps(tip, boxAt(rl::kBolt[b].x, rl::kBolt[b].y, sizeOf("GuitarBolt.png"))))
            << "bolt " << b;
    }
}

TEST(ShopLayout, ItemsAndNotesEachHaveTheirOwnBox) {
    namespace sl = shop_layout;
    auto item = [](int n) {
        return boxAt(sl::kItems[n].at, sizeOf("GS_item_" + std::to_string(n) + ".png"));
    };
    for (int a = 1; a <= sl::kItemCount; ++a)
        for (int b = a + 1; b <= sl::kItemCount; ++b)
            EXPECT_FALSE(overlaps(item(a), item(b))) << "items " << a << " and " << b;
    for (int a = 1; a <= sl::kNoteCount; ++a) {
        const sl::Note& na = sl::kNotes[a];
        // Note pictures are named by the note's value, not by its index in the array.
        const Size sa = sizeOf("GS_ShopMoney_" + std::to_string(na.value) + ".png");
        for (int b = a + 1; b <= sl::kNoteCount; ++b) {
            const sl::Note& nb = sl::kNotes[b];
            const Size sb = sizeOf("GS_ShopMoney_" + std::to_string(nb.value) + ".png");
            EXPECT_FALSE(overlaps(boxAt(na.wallet, sa), boxAt(nb.wallet, sb)))
                << "wallet notes " << na.value << " and " << nb.value;
            // Notes on the counter are drawn smaller than in the wallet, so the wallet places are
            // compared at full size and the counter places at this scale.
            const double k = sl::kCounterNoteScale;
            EXPECT_FALSE(overlaps(boxAt(na.counter, sa, k, k), boxAt(nb.counter, sb, k, k)))
                << "counter places " << na.value << " and " << nb.value;
        }
    }
}

TEST(ScreenLayout, ChoicesOnOneScreenNeverShareABox) {
    namespace ll = level_layout;
    namespace pl = panel_layout;
    namespace sl = shop_layout;
    auto guitar = [](int i) {
        // Guitars are numbered from 1 in the picture names and from 0 in the layout array, hence i
        // - 1.
        return boxAt(ll::kGuitarRest[i - 1], sizeOf("LS_Levels" + std::to_string(i) + ".png"));
    };
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_FALSE(overlaps(guitar(a), guitar(b))) << "guitars " << a << " and " << b;
    const Box yes = boxAt(pl::kYes, sizeOf("exit_yes.png"), pl::kButtonScaleX, pl::kButtonScaleY);
    const Box no = boxAt(pl::kNo, sizeOf("exit_no.png"), pl::kButtonScaleX, pl::kButtonScaleY);
    const Box more =
        boxAt(pl::kMore, sizeOf("exit_more.png"), pl::kButtonScaleX, pl::kButtonScaleY);
    EXPECT_FALSE(overlaps(yes, no));
    EXPECT_FALSE(overlaps(no, more));
    // The popup's mode icons, close button and the cart panel's two buttons.
    const Box close = boxAt(ll::kClose, sizeOf("LS_CloseBtn.png"));
    // The same mismatch applies here: mode icon 0 uses LS_Icon1.png and mode icon 1 uses
    // LS_Icon2.png.
    const Box chords = boxAt(ll::kModeIcon[0], sizeOf("LS_Icon1.png"));
    const Box melody = boxAt(ll::kModeIcon[1], sizeOf("LS_Icon2.png"));
    EXPECT_FALSE(overlaps(close, melody));
    EXPECT_FALSE(overlaps(chords, melody));
    EXPECT_FALSE(overlaps(boxAt(sl::kAddItems, sizeOf("GS_AddItems.png")),
                          boxAt(sl::kCheckout, sizeOf("GS_Checkout.png"))));
    EXPECT_FALSE(overlaps(boxAt(sl::kCardOption, sizeOf("Gs_Selectpayment_card.png")),
                          boxAt(sl::kCashOption, sizeOf("Gs_Selectpayment_cash.png"))));
    // Keys of the card machine.
    const Size key = sizeOf("Gs_CardClick.png");
    for (int a = 1; a <= sl::kKeyCount; ++a)
        for (int b = a + 1; b <= sl::kKeyCount; ++b)
            EXPECT_FALSE(overlaps(boxAt(sl::kKeys[a], key), boxAt(sl::kKeys[b], key)))
                << "keys " << a << " and " << b;
    // The card must start outside the machine, or it would be taken in before any drag.
    EXPECT_FALSE(overlaps(boxAt(sl::kCardRest, sizeOf("GS_Payment_Card.png")),
                          boxAt(sl::kMachine, sizeOf("Gs_CardMachine_1.png"))));
}

TEST(ScreenLayout, EachActivityOwnsItsTileAndPlayButton) {
    // The activity loop does not stop at the first hit: a tap inside two activities' boxes
    // would choose both, the later one winning.
    namespace nl = new_level_layout;
    auto boxes = [](int i) {
        const nl::Activity& a = nl::kActivities[i];
        // The activity's sideways shift moves its tile and its play button together, so both must
        // be shifted before they are compared.
        const auto at = [&](fretbloom::engine::Vec2 p) {
            return p + fretbloom::engine::Vec2{a.shiftX, 0};
        };
        return std::vector<Box>{
            boxAt(at(a.tile), sizeOf("Level_" + std::to_string(i + 1) + ".png")),
            boxAt(at(a.play), sizeOf("LS_play.png"))};
    };
    // Each pair of different activities gets four comparisons, tile and play button against tile
    // and play button. The two boxes of one activity are not compared, as a tap in both still
    // chooses the same activity.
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
    // Panoramas: the pictures placed on the shop floor and on the activity layer must cover the
    // window at every offset the floor or the layer can take, entry slide included.
    namespace sl = shop_layout;
    const Size shop = sizeOf("GS_BG.png");
    // A point x on the floor shows at x plus the floor's offset. The left edge is therefore tested
    // at the largest offset and the right edge at the smallest. With offsets from -500 to 100, the
    // picture would have to start at -100 or further left and end at 1524 or further right.
    const double floorMin = std::min(sl::kPanMinX, sl::kFloorStartX);
    const double floorMax = std::max(sl::kPanMaxX, sl::kFloorRestX);
    EXPECT_LE(sl::kFloorBackground.x - shop.w / 2, -floorMax);
    EXPECT_GE(sl::kFloorBackground.x + shop.w / 2, 1024 - floorMin);
    namespace nl = new_level_layout;
    // The activity layer's background is two pictures side by side: the left one must cover the
    // window's left end, the right one its right end, and their inner edges must meet or overlap.
    const Size a = sizeOf("Level_Bg.png"), b = sizeOf("Level_Bg_1.png");
    const double layerMin = std::min(nl::kMinOffset, nl::kSlideFrom);
    const double layerMax = std::max(nl::kMaxOffset, nl::kSlideTo);
    EXPECT_LE(nl::kBackgroundLeft.x - a.w / 2, -layerMax);
    EXPECT_GE(nl::kBackgroundLeft.x + a.w / 2, nl::kBackgroundRight.x - b.w / 2)
        << "a gap between the two pieces";
    EXPECT_GE(nl::kBackgroundRight.x + b.w / 2, 1024 - layerMin);
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
