// What the pictures show where the game relies on it: clear middles and real dimmers, held
// tools whose drawn tip is where the game puts the tip probe, a name on every chord button.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/play/play_layout.h"
#include "game/repair/repair_layout.h"
#include "game/shop/shop_layout.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

struct Pixels {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    // Alpha at a design offset (y up) from the picture's centre.
    [[nodiscard]] int alphaAt(double dx, double dy) const {
        return at(w / 2.0 + dx, h / 2.0 - dy, 3);
    }
    [[nodiscard]] int at(double x, double y, int channel) const {
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return -1;
        return data
            .get()[(static_cast<size_t>(iy) * static_cast<size_t>(w) + static_cast<size_t>(ix)) *
                       4 +
                   static_cast<size_t>(channel)];
    }
    // Most opaque alpha within r points of the offset.
    [[nodiscard]] int alphaNear(double dx, double dy, double r) const {
        int best = 0;
        for (double y = -r; y <= r; ++y)
            for (double x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) best = std::max(best, alphaAt(dx + x, dy + y));
        return best;
    }
};

Pixels load(const std::string& name) {
    Pixels p;
    int comp = 0;
    p.data.reset(
        stbi_load((std::string(FB_RESOURCES_DIR) + "/" + name).c_str(), &p.w, &p.h, &comp, 4));
    return p;
}

TEST(Pictures, ThePlayWindowIsClearInTheMiddleAndFramedAtTheEdge) {
    const Pixels p = load("MelodyTransparent.png");
    ASSERT_TRUE(p.data) << "not built";
    for (double dy : {-150.0, 0.0, 150.0})
        EXPECT_EQ(p.alphaAt(0, dy), 0) << "dots must show through at " << dy;
    EXPECT_GT(p.at(p.w / 2.0, 10, 3), 200) << "no frame at the top edge";
    EXPECT_GT(p.at(10, p.h / 2.0, 3), 200) << "no frame at the left edge";
}

TEST(Pictures, TheDimmerIsPartlyTransparentEverywhere) {
    const Pixels p = load("LS_TransBG.png");
    ASSERT_TRUE(p.data);
    for (double x : {0.0, 512.0, 1023.0})
        for (double y : {0.0, 384.0, 767.0}) {
            const int a = p.at(x, y, 3);
            EXPECT_GT(a, 60) << x << "," << y;
            EXPECT_LT(a, 200) << x << "," << y;
        }
}

TEST(Pictures, BackgroundsAreOpaqueToTheCorners) {
    for (const char* name :
         {"StartScreen_BG.png", "MainScreen_Bg.png", "LevelScreen_Bg.png", "Melody_Bg.png",
          "Melody_Guitar2.png", "PlayGuitar_bg.png", "GuitarRepair_bg.png", "GS_BG.png",
          "GS_Cashpay_Bg.png", "Cardpayment_bg.png", "Level_Bg.png", "Level_Bg_1.png",
          "loading_LandScape_background.png"}) {
        const Pixels p = load(name);
        ASSERT_TRUE(p.data) << name;
        for (double x : {0.0, p.w - 1.0})
            for (double y : {0.0, p.h - 1.0})
                EXPECT_EQ(p.at(x, y, 3), 255) << name << " at " << x << "," << y;
    }
}

struct Tip {
    const char* picture;
    ::repair::Vec2 offset;  // the tip probe's offset from the finger, design points
    double turnDeg;         // the sprite's own rotation while held (clockwise)
};

class HeldTool : public ::testing::TestWithParam<Tip> {};

TEST_P(HeldTool, IsDrawnWhereItsTipProbeWorks) {
    const Tip& t = GetParam();
    const Pixels p = load(t.picture);
    ASSERT_TRUE(p.data) << t.picture;
    // Undo the sprite's clockwise turn to find the tip in the picture.
    const double a = t.turnDeg * 3.14159265358979323846 / 180;
    const double dx = t.offset.x, dy = t.offset.y;
    const double x = dx * std::cos(a) - dy * std::sin(a), y = dx * std::sin(a) + dy * std::cos(a);
    EXPECT_GT(p.alphaNear(x, y, 6), 128)
        << t.picture << ": nothing drawn at the tip (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Repair, HeldTool,
                         ::testing::Values(Tip{"GR_Tool1_use_1.png", ::repair::kSprayTip, 0},
                                           Tip{"GR_Tool1_use_2.png", ::repair::kSprayTip, 0},
                                           Tip{"GR_useool_brush.png", ::repair::kBrushTip,
                                               ::repair::kBrushTurn},
                                           Tip{"GR_useTool_4.png", ::repair::kGlueTip, 0},
                                           Tip{"GR_useTool_5_1.png", ::repair::kPluckerTip, 0},
                                           Tip{"GR_useTool_5_2.png", ::repair::kPluckerTip, 0},
                                           Tip{"GR_useTool_6_1.png", ::repair::kScrewdriverTip, 0},
                                           Tip{"GR_useTool_7_1.png", ::repair::kPinPickerTip, 0},
                                           Tip{"GR_useTool_7_2.png", ::repair::kPinPickerTip, 0}));

// Guitars, held tools and the marks on the broken guitar are drawn whole: a horn, a star point,
// the end of a body, a handle or a blotch that runs into the picture's edge is cut off flat on
// screen. What a tool holds at its tip (a
// mist, a string, a pin) may reach the top edge, next to the tip.
struct Whole {
    const char* picture;
    bool tipAtTop = false;
};

class WholeDrawing : public ::testing::TestWithParam<Whole> {};

TEST_P(WholeDrawing, LeavesTheEdgeOfItsPictureClear) {
    const Whole& want = GetParam();
    const Pixels p = load(want.picture);
    ASSERT_TRUE(p.data) << want.picture;
    int cut = 0;
    for (int x = 0; x < p.w; ++x) {
        if (!want.tipAtTop) cut += p.at(x, 0, 3) > 40;
        cut += p.at(x, p.h - 1, 3) > 40;
    }
    for (int y = 0; y < p.h; ++y) cut += (p.at(0, y, 3) > 40) + (p.at(p.w - 1, y, 3) > 40);
    EXPECT_EQ(cut, 0) << want.picture << ": the drawing runs into the edge at " << cut << " pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Guitars, WholeDrawing,
    ::testing::Values(Whole{"LS_Levels1.png"}, Whole{"LS_Levels2.png"}, Whole{"LS_Levels3.png"},
                      Whole{"LS_Levels4.png"}, Whole{"Playarea_Guitar1.png"},
                      Whole{"Playarea_Guitar2.png"}, Whole{"Playarea_Guitar3.png"},
                      Whole{"Playarea_Guitar4.png"}, Whole{"GS_item_1.png"}, Whole{"GS_item_2.png"},
                      Whole{"GS_item_3.png"}, Whole{"GS_item_4.png"}));

INSTANTIATE_TEST_SUITE_P(
    HeldTools, WholeDrawing,
    ::testing::Values(Whole{"GR_Tool1_use_1.png", true}, Whole{"GR_Tool1_use_2.png", true},
                      Whole{"GR_useTool_4.png"}, Whole{"GR_useTool_5_1.png", true},
                      Whole{"GR_useTool_5_2.png", true}, Whole{"GR_useTool_6_1.png"},
                      Whole{"GR_useTool_7_1.png", true}, Whole{"GR_useTool_7_2.png", true}));

INSTANTIATE_TEST_SUITE_P(Marks, WholeDrawing,
                         ::testing::Values(Whole{"Guitar_Dirt1.png"}, Whole{"Guitar_Dirt2.png"},
                                           Whole{"Guitar_Dirt3.png"}, Whole{"Guitar_Dirt4.png"},
                                           Whole{"GR_inj_1.png"}, Whole{"GR_inj_2.png"},
                                           Whole{"GR_inj_3.png"}));

TEST(Pictures, TheBridgeHidesThePullAnchorsUnderIt) {
    // Three close buttons at 0.5 stay shown at (182, 378) for the whole repair; the bridge in
    // each of its states lies over them (z-order 10) and must cover them.
    const Size close = sizeOf("LS_CloseBtn.png");
    struct Bridge {
        const char* picture;
        ::repair::Vec2 at;
    };
    const ::repair::Vec2 anchor = ::repair::kPullAnchor;
    for (const Bridge& b : {Bridge{"GuitarStand.png", ::repair::kBrokenStand},
                            Bridge{"GuitarStand_shadow.png", ::repair::kStandShadow},
                            Bridge{"Guitarstandoriginal.png", ::repair::kRepairedStand}}) {
        const Pixels p = load(b.picture);
        ASSERT_TRUE(p.data) << b.picture;
        for (double dx = -close.w / 4; dx <= close.w / 4; dx += 2)
            for (double dy = -close.h / 4; dy <= close.h / 4; dy += 2)
                ASSERT_EQ(p.alphaAt(anchor.x + dx - b.at.x, anchor.y + dy - b.at.y), 255)
                    << b.picture << " lets the anchor show at offset " << dx << "," << dy;
    }
}

TEST(Pictures, EveryChordButtonCarriesAName) {
    const Pixels text = load("Playarea_ChordPopupText.png");
    ASSERT_TRUE(text.data);
    for (int n = 1; n <= play::kChordButtons; ++n) {
        // The text picture lies on the panel at the popup's place: offsets from its centre.
        const double dx = play::kChordButton[n].x - play::kChordPopup.x,
                     dy = play::kChordButton[n].y - play::kChordPopup.y;
        int inked = 0;
        for (double y = -10; y <= 10; y += 2)
            for (double x = -14; x <= 14; x += 2) inked += text.alphaAt(dx + x, dy + y) > 128;
        EXPECT_GT(inked, 8) << "no name on chord button " << n;
    }
}

TEST(Pictures, EveryBigShopItemReachesUpToTheTickThatMarksIt) {
    // The whole picture takes the item's tap, and its tick badge overlaps the picture's top
    // edge: the drawing must reach up there, or the tick floats in the air above it.
    const Size tick = sizeOf("Selected_True.png");
    ASSERT_GT(tick.h, 0);
    for (int n = 1; n <= shop_layout::kBigItems; ++n) {
        const std::string name = "GS_item_" + std::to_string(n) + ".png";
        const Pixels p = load(name);
        ASSERT_TRUE(p.data) << name;
        const double tickBottom = p.h / 2.0 + shop_layout::kBigItemTick.y - tick.h / 2;
        int top = p.h;
        for (int y = 0; y < p.h && top == p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.at(x, y, 3) >= 128) {
                    top = y;
                    break;
                }
        EXPECT_LE(top, p.h - tickBottom) << name << " is drawn from row " << top;
    }
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
