/*
 * Drives the guitar shop through simulated touches and checks what follows: positions, scales,
 * visibility, the global order state and the trace of sounds and log lines. The fixture builds the
 * shop scene and keeps pointers to its movable parts, and its helpers turn item and slot numbers
 * into points to touch or nodes to inspect. Tests that need to choose items first run to second 2,
 * because the floor refuses touches during its opening slide. From there the flow goes from item
 * taps to the bill, the payment choice and the next screen, with time measured from the tap that
 * started each step.
 */
#include "game/shop/guitar_shop.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "game/screens/panel_layout.h"
#include "game/shop/shop_layout.h"
#include "tests/game/shop_fixture.h"

namespace fbtest {
namespace {

namespace L = shop_layout;
using fe::TouchPhase;
using fe::Vec2;

// The node pointers gathered here are not owned. They belong to the shop's node tree, so use them
// only while the shop is the current screen; tests that leave it look at screenNode() instead.
class ShopTest : public ShopFixture {
  protected:
    void SetUp() override {
        launch();
        eng().director().replaceScene(GuitarShop::createScene());
        // A frame has to pass before the replaced scene is looked up as the current screen.
        advance();
        shop = screenAs<GuitarShop>();
        // A failed assertion returns from SetUp here, before the lookups below would start from a
        // null shop.
        ASSERT_NE(shop, nullptr);
        // The containers are reached through a picture each is known to hold, since the parent is
        // the node that slides, pans or scales.
        floor = findSprite(shop, "GS_BG.png")->parent();
        cartButton = findSprite(shop, "GS_Checkout.png");
        cartPanel = findSprite(shop, "GS_ItemPopup.png")->parent();
        choicePanel = findSprite(shop, "SelectPayment_BG.png")->parent();
        cartFull = findSprite(shop, "Gs_CartFullPopup.png")->parent();
        // The button hangs on the shop and not on the floor, so panning does not carry it along
        // and one fixed point is enough to tap it.
        ASSERT_EQ(cartButton->parent(), shop);
    }

    [[nodiscard]] fe::Sprite* item(int n) const {
        return findSprite(floor, fe::formatString("GS_item_%d.png", n));
    }
    [[nodiscard]] fe::Sprite* chosen(int n) const {
        return findSprite(item(n), "Selected_True.png");
    }
    // The result depends on the floor's present position, so take it after any pan; a point kept
    // from before would miss the item.
    [[nodiscard]] Vec2 onScreen(int n) const {
        return floor->convertToWorldSpace(item(n)->position());
    }

    // A one-move pan from a point inside the window, as often as needed to reach `x`.
    void panFloorTo(float x) {
        // A finger travels at most 800 points per pan, from 912 to 112 or back. Going from 500 to
        // -580 needs -1080, so the first pan moves -800 to -300 and the second the remaining -280.
        // Four tries bound the loop in case the floor refuses to move.
        for (int guard = 0; guard < 4 && floor->position().x != x; ++guard) {
            const float dx = std::clamp(x - floor->position().x, -800.0f, 800.0f);
            const Vec2 from{512 - dx / 2, 400};
            const Vec2 to{512 + dx / 2, 400};
            gesture(from, {to}, to);
        }
        // A target outside the pan bounds is refused by the floor and ends up failing here. The
        // assertion also requires the helper to return void.
        ASSERT_EQ(floor->position().x, x);
    }
    // Pans the item into view and taps it.
    void tapItem(int n) {
        const float x = L::kItems[n].at.x;
        // The item counts as reachable when its centre shows between 60 and 964, the same margin
        // either side of 512. Otherwise the floor is panned to bring it to 512, or as near as the
        // bounds allow.
        if (x + floor->position().x < 60 || x + floor->position().x > 964) {
            panFloorTo(std::clamp(512 - x, L::kPanMinX, L::kPanMaxX));
        }
        tapAt(onScreen(n));
    }
    void openCart() { tapAt(L::kCartButton); }

    // The sprite or label of the cart panel standing at `p`.
    template <class T>
    [[nodiscard]] T* inCartAt(Vec2 p) const {
        for (const auto& child : cartPanel->children()) {
            // Pictures and labels are both children of the panel, so the type has to match as well
            // as the point. Child positions are relative to the panel, which lets the exact
            // comparison hold even while the panel slides.
            if (auto* t = dynamic_cast<T*>(child.get()); t != nullptr && t->position() == p) {
                return t;
            }
        }
        return nullptr;
    }
    // Slots count from 1. A slot without an item still has its picture and label in the panel,
    // only hidden.
    [[nodiscard]] fe::Sprite* slotPicture(int s) const {
        return inCartAt<fe::Sprite>(L::kSlots[s]);
    }
    [[nodiscard]] fe::Label* slotLabel(int s) const {
        return inCartAt<fe::Label>(L::kSlots[s] + Vec2{L::kSlotLabelOffset, 0});
    }

    GuitarShop* shop = nullptr;
    fe::Node* floor = nullptr;
    fe::Sprite* cartButton = nullptr;
    fe::Node* cartPanel = nullptr;
    fe::Node* choicePanel = nullptr;
    fe::Node* cartFull = nullptr;
};

TEST_F(ShopTest, TheFloorSlidesInForTwoSecondsAndRefusesPansAndTapsMeanwhile) {
    // The slide is even: -500 at the start, 0 after one second, 500 after two.
    EXPECT_EQ(floor->position(), (Vec2{-500, 0}));
    at(0.5);
    // Item 3 is in view from the start; neither a tap nor a pan reaches it while it slides.
    tapAt(onScreen(3));
    gesture({600, 400}, {{400, 400}}, {400, 400});
    at(1.0);
    EXPECT_EQ(floor->position(), (Vec2{0, 0}));
    at(2.0);
    EXPECT_EQ(floor->position(), (Vec2{500, 0}));
    EXPECT_FALSE(chosen(3)->isVisible());
    EXPECT_EQ(TotalPrice, 0);
    EXPECT_EQ(tracedCount("sound play \"buttons.mp3\""), 0);
    EXPECT_TRUE(tracedPrefix(stamp(kSetUp + 12) + " sound play \"TaponGuitar.mp3\""));
}

struct PanCase {
    const char* name;
    float floorFrom;
    std::vector<float> moves;  // finger x offsets from where the touch began
    float dy;                  // the finger's vertical offset at every move
    float floorTo;
};

class ShopPan : public ShopTest, public ::testing::WithParamInterface<PanCase> {};

// The bound test and the movement use different distances. With moves 30 and 70 from 500, the
// first gives 530, then 530 + 70 = 600 passes the bound of 540 and is refused. With -30 and -60,
// 470 - 60 = 410 is allowed, yet the floor moves only by the last step of -30, to 440.
TEST_P(ShopPan, FollowsTheFingerWithinTheBoundsAndNeverVertically) {
    const PanCase& c = GetParam();
    at(2.0);
    panFloorTo(c.floorFrom);
    const Vec2 from{512, 300};
    std::vector<Vec2> moves;
    for (float dx : c.moves) moves.push_back(from + Vec2{dx, c.dy});
    // The touch ends where its last move was, so the case needs at least one move.
    gesture(from, moves, moves.back());
    EXPECT_EQ(floor->position(), (Vec2{c.floorTo, 0}));
}

// The bound is tested against the floor's position plus the finger's whole way since the
// touch began, so the floor stops short of a bound when one pan goes on toward it.
INSTANTIATE_TEST_SUITE_P(Rule, ShopPan,
                         ::testing::Values(PanCase{"RightBoundReached", 500, {40}, 0, 540},
                                           PanCase{"RightBoundPassed", 500, {41}, 0, 500},
                                           PanCase{"LeftBoundReached", -300, {-280}, 0, -580},
                                           PanCase{"LeftBoundPassed", -300, {-281}, 0, -300},
                                           PanCase{"WholeWayCounts", 500, {30, 70}, 0, 530},
                                           PanCase{"WholeWayCountsLeft", 500, {-30, -60}, 0, 440},
                                           PanCase{"VerticalIgnored", 0, {-50}, 120, -50}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TapCase {
    const char* name;
    float offset;  // how far from where it began the touch ends
    TouchPhase end;
    bool taken;
};

class ShopTap : public ShopTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ShopTap, ATouchEndingUnderFifteenPointsAwayTakesTheItemOnce) {
    const TapCase& c = GetParam();
    at(2.0);
    const Vec2 p = onScreen(2);
    // The same touch is made twice to show that a chosen item is neither added again nor dropped.
    // No moves are sent, so the floor stays put and p remains valid.
    for (int twice = 0; twice < 2; ++twice) gesture(p, {}, p + Vec2{0, c.offset}, c.end);
    EXPECT_EQ(chosen(2)->isVisible(), c.taken);
    EXPECT_EQ(cartButton->isVisible(), c.taken);
    EXPECT_EQ(shop->cartCount, c.taken ? 1 : 0);
    // The cart's entries start at index 1, so the first chosen item is found there.
    EXPECT_EQ(shop->cartItems[1], c.taken ? 2 : 0);
    EXPECT_EQ(TotalPrice, c.taken ? 200 : 0);
    EXPECT_EQ(tracedCount("sound play \"buttons.mp3\""), c.taken ? 1 : 0);
    // The distance is kept as a whole number: 14.9 is stored as 14 and still counts as a tap,
    // while 15 does not.
    EXPECT_EQ(shop->tapDistance, static_cast<int>(c.offset));
}

INSTANTIATE_TEST_SUITE_P(Distance, ShopTap,
                         ::testing::Values(TapCase{"Still", 0, TouchPhase::Ended, true},
                                           TapCase{"FourteenAway", 14.9f, TouchPhase::Ended, true},
                                           TapCase{"FifteenAway", 15, TouchPhase::Ended, false},
                                           TapCase{"Cancelled", 0, TouchPhase::Cancelled, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, TheFloorLogsWhereOnTheFloorATouchEnded) {
    at(2.0);
    tapAt({600, 200});
    // The logged point is relative to the floor. With the floor at 500, a touch at 600 gives 600 -
    // 500 = 100, and the height stays 200.
    EXPECT_EQ(tracedCount("log Vec2(POSX*100,POSY*200)"), 1);
}

TEST_F(ShopTest, TheNinthItemShowsTheCartFullPopupForThreeSecondsAndAddsNothing) {
    at(2.0);
    for (int n = 1; n <= 8; ++n) tapItem(n);
    ASSERT_EQ(shop->cartCount, 8);
    ASSERT_EQ(TotalPrice, 1150);
    // Counted after the eight accepted taps, so that the refused ninth can be shown to add no
    // sound.
    const int sounds = tracedCount("sound play");

    tapItem(9);
    const int shown = now();
    // The popup is at full size by 0.5, holds until 3.5 and is gone by 4.0. The check at 4.5 would
    // catch a second showing started by the tap made during the shrinking.
    runTo(0.5, shown);
    EXPECT_FLOAT_EQ(cartFull->scaleX(), 1);
    runTo(3.5, shown);
    EXPECT_FLOAT_EQ(cartFull->scaleX(), 1);
    // Tapping again while it shrinks does not bring it back.
    runTo(3.75, shown);
    tapAt(onScreen(9));
    runTo(4.0, shown);
    EXPECT_FLOAT_EQ(cartFull->scaleX(), 0);
    runTo(4.5, shown);
    EXPECT_FLOAT_EQ(cartFull->scaleX(), 0);

    EXPECT_FALSE(chosen(9)->isVisible());
    EXPECT_EQ(shop->cartCount, 8);
    EXPECT_EQ(TotalPrice, 1150);
    EXPECT_EQ(tracedCount("sound play"), sounds);

    // With a full cart the bill offers only the checkout.
    openCart();
    EXPECT_FLOAT_EQ(inCartAt<fe::Sprite>(L::kAddItems)->scaleX(), 0);
}

TEST_F(ShopTest, TheBillListsTheItemsInTheOrderTheyWereChosenWithTheTotal) {
    at(2.0);
    // These three cost 50, 30 and 60, which makes the total of 140 below.
    for (int n : {8, 9, 10}) tapItem(n);
    EXPECT_EQ(TotalPrice, 140);
    openCart();
    const std::pair<const char*, const char*> slots[] = {{"GS_Cartitem_8.png", " =  50 $"},
                                                         {"GS_Cartitem_9.png", " =  30 $"},
                                                         {"GS_Cartitem_10.png", " =  60 $"}};
    for (int s = 1; s <= 3; ++s) {
        ASSERT_NE(slotPicture(s), nullptr);
        EXPECT_EQ(slotPicture(s)->picture(), slots[s - 1].first);
        EXPECT_TRUE(slotPicture(s)->isVisible());
        EXPECT_FLOAT_EQ(slotPicture(s)->scaleX(), 1);
        EXPECT_EQ(slotLabel(s)->string(), slots[s - 1].second);
        EXPECT_TRUE(slotLabel(s)->isVisible());
    }
    // Slots past the last chosen item must stay hidden, picture and label alike.
    for (int s = 4; s <= 8; ++s) {
        EXPECT_FALSE(slotPicture(s)->isVisible()) << "slot " << s;
        EXPECT_FALSE(slotLabel(s)->isVisible()) << "slot " << s;
    }
    EXPECT_EQ(inCartAt<fe::Label>(L::kTotal)->string(), "140 $");
    EXPECT_FLOAT_EQ(inCartAt<fe::Sprite>(L::kAddItems)->scaleX(), 1);
    // The stock pictures fit their slots, so no scaling is logged.
    EXPECT_EQ(tracedCount("SCALED"), 0);
}

TEST_F(ShopTest, PicturesLargerThanTheSlotAreFittedWithTheirProportionsKept) {
    struct Fit {
        int item;
        int w, h;
        float scale;
        const char* log;  // for the slot it lands in
    };
    // The longer side is brought down to 80 and the other follows: 160 by 100 becomes 80 by 50 at
    // 0.5, and 60 by 120 becomes 40 by 80. A square picture is scaled without a log line, and one
    // of exactly 80 by 80 is left alone.
    const Fit fits[] = {{8, 160, 100, 0.5f, "1=SCALED Y to X"},
                        {9, 60, 120, 80.0f / 120, "2=SCALED X to Y"},
                        {10, 200, 200, 0.4f, nullptr},
                        {11, 80, 80, 1, nullptr}};
    for (const Fit& f : fits) {
        // Four bytes per pixel, multiplied as size_t to match the vector's size type.
        const auto bytes = static_cast<std::size_t>(f.w) * static_cast<std::size_t>(f.h) * 4;
        eng()
            .images()
            .get(fe::formatString("GS_Cartitem_%d.png", f.item))
            ->replace(f.w, f.h, std::vector<std::uint8_t>(bytes, 255));
    }
    at(2.0);
    for (const Fit& f : fits) tapItem(f.item);
    openCart();
    for (int s = 1; s <= 4; ++s) {
        const Fit& f = fits[s - 1];
        const fe::Rect box = slotPicture(s)->boundingBox();
        EXPECT_FLOAT_EQ(slotPicture(s)->scaleX(), f.scale) << "slot " << s;
        EXPECT_FLOAT_EQ(slotPicture(s)->scaleY(), f.scale) << "slot " << s;
        // The small tolerance absorbs float rounding, as in 120 * (80 / 120).
        EXPECT_LE(box.size.width, L::kFitBox + 1e-3) << "slot " << s;
        EXPECT_LE(box.size.height, L::kFitBox + 1e-3) << "slot " << s;
        if (f.log != nullptr) {
            EXPECT_EQ(tracedCount(std::string("log ") + f.log), 1);
        }
    }
    EXPECT_EQ(tracedCount("SCALED"), 2);
}

TEST_F(ShopTest, TheCartOpensClosesAndComesBackDownWhenTappedMidSlide) {
    at(2.0);
    tapItem(1);
    openCart();
    const int opened = now();
    // The flag changes with the tap itself, before the panel has finished sliding; the same holds
    // for closing and reopening below.
    EXPECT_TRUE(isCartOpen);
    runTo(0.5, opened);
    EXPECT_EQ(cartPanel->position(), (Vec2{0, 0}));
    EXPECT_TRUE(traced(stamp(opened + 30) + " sound stopall"));
    EXPECT_TRUE(tracedPrefix(stamp(opened + 30) + " sound play \"YourBill.mp3\""));

    // Behind the open bill, items and pans are off.
    tapAt(onScreen(2));
    // This pan would end at 400, well inside the bounds, so only the open bill can be what stops
    // it.
    gesture({600, 400}, {{500, 400}}, {500, 400});
    EXPECT_FALSE(chosen(2)->isVisible());
    EXPECT_EQ(floor->position(), (Vec2{500, 0}));

    tapAt(L::kAddItems);
    const int closing = now();
    EXPECT_FALSE(isCartOpen);
    runTo(0.25, closing);
    // Halfway through closing the panel is at 450, so the next tap catches it in motion, and it
    // must still come to rest at 0.
    EXPECT_EQ(cartPanel->position(), (Vec2{0, 450}));
    openCart();
    const int reopened = now();
    EXPECT_TRUE(isCartOpen);
    runTo(0.5, reopened);
    EXPECT_EQ(cartPanel->position(), (Vec2{0, 0}));
}

struct ChoiceCase {
    const char* name;
    Vec2 option;
    int paymentType;
    const char* sound;
};

class ShopChoice : public ShopTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ShopChoice, CheckoutOffersCardAndCashAndTheChoiceEntersThePaymentScreen) {
    const ChoiceCase& c = GetParam();
    at(2.0);
    for (int n : {8, 9, 10}) tapItem(n);
    openCart();
    runTo(0.5, now());
    tapAt(L::kCheckout);
    const int checkout = now();
    EXPECT_TRUE(isPaymentOption);
    const auto lines = traceLines();
    // Guards the unsigned subtractions below, which would wrap around with fewer than three lines.
    ASSERT_GE(lines.size(), 3u);
    // The order matters: running sounds are stopped first, then the click and the spoken prompt
    // start, all in the frame of the tap. A stop placed later would cut off the new sounds.
    EXPECT_EQ(lines[lines.size() - 3], stamp(checkout) + " sound stopall");
    EXPECT_EQ(lines[lines.size() - 2].rfind(stamp(checkout) + " sound play \"buttons.mp3\"", 0),
              0u);
    EXPECT_EQ(lines.back().rfind(stamp(checkout) + " sound play \"PS_selectPayment.mp3\"", 0), 0u);

    // The options wait until the panel is down.
    tapAt(c.option);
    EXPECT_EQ(PaymentType, 0);
    runTo(0.5, checkout);
    EXPECT_EQ(choicePanel->position(), (Vec2{0, 0}));
    // Between the options, nothing.
    tapAt({526, 288});
    EXPECT_EQ(PaymentType, 0);

    tapAt(c.option);
    const int chosenAt = now();
    EXPECT_EQ(PaymentType, c.paymentType);
    EXPECT_TRUE(tracedPrefix(stamp(chosenAt) + " sound play \"" + c.sound + "\""));
    EXPECT_EQ(findSprite(choicePanel, "Selected_True.png")->position(), c.option);
    // Only the cash choice logs the total.
    EXPECT_EQ(tracedCount("log value of TOtlaPrice-->140"), c.paymentType == 2 ? 1 : 0);
    EXPECT_TRUE(traced(stamp(chosenAt) + " scene GuitarShopPayment"));
    // The new scene is announced at once but fades in, so the current screen is checked only after
    // the half second has run.
    EXPECT_TRUE(eng().director().isFading());
    runTo(0.5, chosenAt);
    EXPECT_FALSE(eng().director().isFading());
    EXPECT_EQ(screenNode()->name(), "GuitarShopPayment");
}

INSTANTIATE_TEST_SUITE_P(Way, ShopChoice,
                         ::testing::Values(ChoiceCase{"Card", L::kCardOption, 1,
                                                      "Button_Click.mp3"},
                                           ChoiceCase{"Cash", L::kCashOption, 2, "buttons.mp3"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, TheExitPopupsAnswerReachesNoItemAndItsYesLeadsToTheActivities) {
    at(2.0);
    panFloorTo(-200);
    // Item 7 lies under the popup's no button.
    ASSERT_TRUE(item(7)->boundingBox().containsPoint(panel_layout::kNo - floor->position()));
    backKey();
    advance();
    ASSERT_TRUE(isExitShow);
    tapAt(onScreen(7));
    gesture({600, 400}, {{500, 400}}, {500, 400});
    EXPECT_EQ(floor->position(), (Vec2{-200, 0}));
    tapAt(panel_layout::kNo);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(chosen(7)->isVisible());
    // Once closed, the floor reacts again at once.
    tapAt(onScreen(7));
    EXPECT_TRUE(chosen(7)->isVisible());

    backKey();
    advance();
    tapAt(panel_layout::kYes);
    const int yes = now();
    // Item 7 was counted once, and leaving by the popup's yes keeps the total.
    EXPECT_EQ(TotalPrice, 200);
    runTo(0.5, yes);
    EXPECT_EQ(screenNode()->name(), "NewLevelScreen");
}

TEST_F(ShopTest, WhileTheExitPopupShowsTheFloorIgnoresEveryTouch) {
    at(2.0);
    // Choosing an item first makes the cart button visible, so the later tap on it is refused
    // because of the flag and not because the button is hidden.
    tapItem(1);
    // The flag is set directly, without opening the popup, so no popup is there to take the
    // touches and the shop's own check has to refuse them.
    isExitShow = true;
    tapAt(onScreen(2));
    gesture({600, 400}, {{500, 400}}, {500, 400});
    openCart();
    EXPECT_FALSE(chosen(2)->isVisible());
    EXPECT_EQ(floor->position(), (Vec2{500, 0}));
    EXPECT_FALSE(isCartOpen);
    EXPECT_EQ(TotalPrice, 100);
}

}  // namespace
}  // namespace fbtest
