/*
 * Runs the shop floor from the first tap to the choice of payment. A touch is sorted into pan or
 * tap when it ends; a tap goes to the floor, the bill or the payment choice, depending on
 * isCartOpen and isPaymentOption. Picked items are kept by number in cartItems while their prices
 * add up in TotalPrice. Opening the cart redraws the bill from these two, and choosing card or
 * cash writes PaymentType and fades to the payment screen. That screen reads TotalPrice and
 * PaymentType and clears both flags, so they must outlive this one.
 */
#include "game/shop/guitar_shop.h"

#include <cmath>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/app/screen_flow.h"
#include "game/shop/shop_label.h"
#include "game/shop/shop_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;
namespace L = shop_layout;

namespace {
const FrameRow kRow{.name = "GuitarShop",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::SettingPenal, 500},
                                {CommonChild::ViewScale, 100},
                                {CommonChild::Particle, 100}},
                    .perFrame = true,
                    .touchOn = true};
constexpr const char* kPriceFont = "Heavitas_0.ttf";
}  // namespace

// With start values of 1, a 200 by 100 picture in a box of 100 gets x = 0.5 and keeps y = 1; y is
// then lowered to 0.5 and the result says YToX. A side exactly as long as the box is left alone.
// Unequal start values are levelled too, so the flag can be set even when the picture already
// fits.
CartFit fitInBox(Size picture, float box, float startX, float startY) {
    CartFit fit{startX, startY, CartFit::Scaled::None};
    if (picture.width > box) fit.x = box / picture.width;
    if (picture.height > box) fit.y = box / picture.height;
    if (fit.x > fit.y) {
        fit.x = fit.y;
        fit.scaled = CartFit::Scaled::XToY;
    } else if (fit.x < fit.y) {
        fit.y = fit.x;
        fit.scaled = CartFit::Scaled::YToX;
    }
    return fit;
}

GuitarShop::GuitarShop() : Screen(kRow) {}

// TotalPrice is shared with the payment screen and outlives this one, while cartCount starts at 0
// with each new screen. Without the reset, a new empty cart would begin with the former sum.
void GuitarShop::beforeCommonChildren() {
    TotalPrice = 0;
}

void GuitarShop::buildContent() {
    engine().audio().preloadEffects({"TaponGuitar.mp3", "buttons.mp3", "PS_selectPayment.mp3",
                                     "Button_Click.mp3", "YourBill.mp3"});
    m_cartButton = Sprite::create("GS_Checkout.png");
    m_cartButton->setScale(scaleAvg);
    addChild(m_cartButton, 5);
    // Hidden until pickItem puts the first item in the cart, so the bill cannot be opened empty.
    // The pulse below runs on regardless.
    m_cartButton->setVisible(false);
    m_cartButton->setPosition(POSX * L::kCartButton.x, POSY * L::kCartButton.y);
    m_cartButton->runAction(act::repeatForever(
        act::sequence(act::scaleTo(0.5f, 1.1f * scaleAvg), act::scaleTo(0.5f, scaleAvg))));

    m_floor = Layer::create();
    addChild(m_floor, 0);
    m_floor->setPosition(L::kFloorStartX, 0);
    // Neither pans nor taps reach the floor while it slides in.
    m_floor->runAction(act::moveTo(2.0f, {L::kFloorRestX, 0}));

    runAction(act::sequence(act::delay(0.2f),
                            act::callFunc([] { engine().audio().playEffect("TaponGuitar.mp3"); })));

    buildFloor();

    m_cartFull = Layer::create();
    // Scale 0 keeps the popup out of sight; cartfullfunc grows it and shrinks it back to 0.
    m_cartFull->setScale(0);
    addChild(m_cartFull, 100);
    Sprite* fullPicture = Sprite::create("Gs_CartFullPopup.png");
    fullPicture->setScale(scaleAvg);
    fullPicture->setPosition(POSX * 512, POSY * 384);
    m_cartFull->addChild(fullPicture);

    buildCartPanel();
    buildChoicePanel();
}

void GuitarShop::buildFloor() {
    m_background = scaledSprite(m_floor, "GS_BG.png",
                                {POSX * L::kFloorBackground.x, POSY * L::kFloorBackground.y});
    for (int i = 1; i <= 2; ++i) {
        m_titles[i] = scaledSprite(m_floor, "GS_Shoptitle.png",
                                   {POSX * L::kTitles[i].x, POSY * L::kTitles[i].y});
    }

    // The prices are copied first because the loop below prints them on the tags, and pickItem and
    // CartSetFunc read the same table later.
    for (int n = 1; n <= L::kItemCount; ++n) itemPrice[n] = L::kItems[n].price;

    for (int n = 1; n <= L::kItemCount; ++n) {
        const L::Item& item = L::kItems[n];
        // Items up to kBigItems get the first tag picture, a price turned by 20 degrees and a tick
        // moved off the middle; the others get the second tag, a level price and a centred tick.
        const bool big = n <= L::kBigItems;
        m_items[n] = scaledSprite(m_floor, formatString("GS_item_%d.png", n),
                                  {POSX * item.at.x, POSY * item.at.y});
        m_tags[n] = scaledSprite(m_floor, big ? "GS_PriceTag_1.png" : "GS_PriceTag_2.png",
                                 {POSX * item.tagAt.x, POSY * item.tagAt.y}, 2);
        // The tick is a child of the item, so it pans along with it. Its visibility is also the
        // record that the item is already in the cart, which pickItem checks.
        m_chosen[n] = scaledSprite(m_items[n], "Selected_True.png", {});
        m_chosen[n]->setVisible(false);
        m_priceLabels[n] =
            addLabel(m_tags[n], formatString(" %d", itemPrice[n]), kPriceFont, 25, kWhite, {});

        // Half the label's own size goes into its place, so the size is read only after the text
        // is set. For a small item at POSX 1, a label 40 wide gets x = 85 and one 60 wide gets x =
        // 95.
        const Size label = m_priceLabels[n]->contentSize();
        const Size picture = m_items[n]->contentSize();
        if (big) {
            m_priceLabels[n]->setRotation(20);
            m_priceLabels[n]->setPosition(label.width / 2 + 60 * POSX,
                                          label.height / 2 + 15 * POSY);
            m_chosen[n]->setPosition(picture.width / 2 + L::kBigItemTick.x * POSX,
                                     picture.height / 2 + L::kBigItemTick.y * POSY);
        } else {
            m_priceLabels[n]->setPosition(label.width / 2 + 65 * POSX, label.height / 2 + 5 * POSY);
            m_chosen[n]->setPosition(picture.width / 2, picture.height / 2);
        }
    }
}

// The panel is scaled as a whole and waits at kPanelAbove until openCart slides it down. Because
// of the scale and the slide, touches must be converted to its space, as pressCartPanel does.
void GuitarShop::buildCartPanel() {
    m_cartPanel = Layer::create();
    m_cartPanel->setScale(scaleAvg);
    m_cartPanel->setPosition(L::kPanelAbove);
    addChild(m_cartPanel, 100);

    m_bill = scaledSprite(m_cartPanel, "GS_ItemPopup.png", {POSX * L::kBill.x, POSY * L::kBill.y});
    m_bill->setScale(scaleAvg);
    m_addItems = scaledSprite(m_cartPanel, "GS_AddItems.png",
                              {POSX * L::kAddItems.x, POSY * L::kAddItems.y});
    m_checkout = scaledSprite(m_cartPanel, "GS_Checkout.png",
                              {POSX * L::kCheckout.x, POSY * L::kCheckout.y});

    for (int s = 1; s <= L::kCartSlots; ++s) {
        const Vec2 at{POSX * L::kSlots[s].x, POSY * L::kSlots[s].y};
        m_slotPictures[s] = scaledSprite(m_cartPanel, "GS_Cartitem_1.png", at);
        m_slotPictures[s]->setScale(0.35f * POSX, 0.35f * POSY);
        // Placeholder texts: CartSetFunc writes them before the bill is first seen.
        m_slotLabels[s] = addLabel(m_cartPanel, " = 100 $", kPriceFont, 30, {114, 0, 79, 255},
                                   {at.x + L::kSlotLabelOffset, at.y});
    }
    m_total = addLabel(m_cartPanel, "$ 100", kPriceFont, 30, {155, 80, 30, 255},
                       {POSX * L::kTotal.x, POSY * L::kTotal.y});
}

// Order 120 puts the choice over the bill at 100. Unlike the bill, this panel is not scaled and
// comes to rest at the origin, so choosePayment can test touch points without converting them.
void GuitarShop::buildChoicePanel() {
    m_choicePanel = Layer::create();
    m_choicePanel->setPosition(L::kPanelAbove);
    addChild(m_choicePanel, 120);
    scaledSprite(m_choicePanel, "SelectPayment_BG.png", {POSX * 512, POSY * 384});
    m_cardOption = scaledSprite(m_choicePanel, "Gs_Selectpayment_card.png",
                                {POSX * L::kCardOption.x, POSY * L::kCardOption.y});
    m_cashOption = scaledSprite(m_choicePanel, "Gs_Selectpayment_cash.png",
                                {POSX * L::kCashOption.x, POSY * L::kCashOption.y});
    // The marker waits out of the way until choosePayment sets it on the chosen option.
    m_choiceMarker = scaledSprite(m_choicePanel, "Selected_True.png", L::kFarAway);
}

void GuitarShop::update(float dt) {
    (void)dt;
    unscheduleUpdate();
}

// Both points start out equal: panStart serves the pan test, touchStart the tap distance at the
// end.
void GuitarShop::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    touchStart = firstTouchLocation(touches);
    panStart = touchStart;
}

void GuitarShop::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    // The floor stands still while the bill or the payment choice lies over it.
    if (isExitShow || isCartOpen || isPaymentOption) return;
    const Vec2 at = firstTouchLocation(touches);
    panTestX = m_floor->position().x + (at.x - panStart.x);
    if (m_floor->numberOfRunningActions() > 0 || panTestX < L::kPanMinX * POSX ||
        panTestX > L::kPanMaxX * POSX) {
        return;
    }
    const Vec2 previous = convertToNodeSpace(touches.front()->previous);
    m_floor->setPosition(m_floor->position() + (at - previous));
    // Keeps the sideways part of the step and drops the rest, so the floor never drifts up or
    // down.
    m_floor->setPosition(m_floor->position().x, 0);
}

// One touch is needed in several spaces: world for converting into the bill panel, the screen's
// own for the choice and the cart button, and the floor's for the items, which move with each pan.
void GuitarShop::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 world = touches.front()->getLocation();
    const Vec2 at = firstTouchLocation(touches);
    const Vec2 onFloor = m_floor->convertToNodeSpace(world);
    log("Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(onFloor.x),
        static_cast<double>(onFloor.y));

    const Vec2 moved = at - touchStart;
    // Straight-line distance from where the finger went down, cut to a whole number: 3 across and
    // 4 up gives 5. Below kTapDistance the touch is a tap, otherwise it was a pan and picks
    // nothing.
    tapDistance = static_cast<int>(std::sqrt(moved.x * moved.x + moved.y * moved.y));
    panTestX = m_floor->position().x;

    if (tapDistance < L::kTapDistance && m_floor->numberOfRunningActions() == 0) {
        if (!isCartOpen) pickItem(onFloor);
        // The checks run in sequence, so a tap on checkout sets isPaymentOption and then reaches
        // the choice test below in the same call. The slide just started on the choice panel
        // counts as a running action and keeps that tap from also choosing a payment.
        if (isCartOpen && !isPaymentOption && m_cartPanel->numberOfRunningActions() == 0) {
            pressCartPanel(world);
        }
        if (isPaymentOption && m_choicePanel->numberOfRunningActions() == 0) choosePayment(at);
    }

    // Stands outside the tap test, so a release over the visible button opens the bill however far
    // the finger has moved.
    if (m_cartButton->boundingBox().containsPoint(at) && m_cartButton->isVisible() && !isCartOpen) {
        openCart();
    }
}

// Items already ticked are passed over, so none enters the cart twice. Numbers go in from index 1:
// items costing 40 and 25 fill cartItems[1] and cartItems[2] and make a total of 65. The full-cart
// check comes before the count grows, which keeps cartCount within the slots of the bill.
void GuitarShop::pickItem(Vec2 onFloor) {
    for (int n = 1; n <= L::kItemCount; ++n) {
        if (!m_items[n]->boundingBox().containsPoint(onFloor) || m_chosen[n]->isVisible()) continue;
        if (cartCount == L::kCartSlots) {
            cartfullfunc();
            return;
        }
        engine().audio().playEffect("buttons.mp3");
        cartCount += 1;
        m_cartButton->setVisible(true);
        m_chosen[n]->setVisible(true);
        cartItems[cartCount] = n;
        TotalPrice += itemPrice[n];
        return;
    }
}

// Adding items closes the bill but keeps cart and total. Checkout leaves isCartOpen set, so the
// floor stays blocked beneath the choice.
void GuitarShop::pressCartPanel(Vec2 world) {
    const Vec2 inPanel = m_cartPanel->convertToNodeSpace(world);
    if (m_addItems->boundingBox().containsPoint(inPanel)) {
        isCartOpen = false;
        engine().audio().playEffect("buttons.mp3");
        m_cartPanel->stopAllActions();
        m_cartPanel->runAction(act::moveTo(0.5f, L::kPanelAbove));
    } else if (m_checkout->boundingBox().containsPoint(inPanel)) {
        isPaymentOption = true;
        engine().audio().stopAllEffects();
        engine().audio().playEffect("buttons.mp3");
        engine().audio().playEffect("PS_selectPayment.mp3");
        m_choicePanel->stopAllActions();
        m_choicePanel->runAction(act::moveTo(0.5f, {0, 0}));
    }
}

// A tap beside both options returns early and leaves the choice open. Otherwise PaymentType, 1 for
// card and 2 for cash, is set before the payment scene is created, because that scene decides by
// it what to show.
void GuitarShop::choosePayment(Vec2 at) {
    if (m_cardOption->boundingBox().containsPoint(at)) {
        PaymentType = 1;
        engine().audio().playEffect("Button_Click.mp3");
        m_choiceMarker->setPosition(m_cardOption->position());
    } else if (m_cashOption->boundingBox().containsPoint(at)) {
        engine().audio().playEffect("buttons.mp3");
        log("value of TOtlaPrice-->%d", TotalPrice);
        PaymentType = 2;
        m_choiceMarker->setPosition(m_cashOption->position());
    } else {
        return;
    }
    engine().director().replaceSceneWithFade(createSceneFor(ScreenId::GuitarShopPayment), 0.5f);
}

// The bill is filled before it slides in, so the child never sees old contents. The voice waits
// for the slide to end and cuts off sounds still playing.
void GuitarShop::openCart() {
    CartSetFunc();
    engine().audio().playEffect("buttons.mp3");
    isCartOpen = true;
    // The button works again while the bill is still sliding up after a close; stopping that move
    // keeps it from pulling against the new one.
    m_cartPanel->stopAllActions();
    m_cartPanel->runAction(act::sequence(act::moveTo(0.5f, {0, 0}), act::callFunc([] {
                                             engine().audio().stopAllEffects();
                                             engine().audio().playEffect("YourBill.mp3");
                                         })));
}

// The popup takes 4 s in all: 0.5 s to grow, 3 s on show and 0.5 s to shrink. Taps during that
// time do not restart it.
void GuitarShop::cartfullfunc() {
    if (m_cartFull->numberOfRunningActions() > 0) return;
    m_cartFull->runAction(
        act::sequence(act::scaleTo(0.5f, scaleAvg), act::delay(3.0f), act::scaleTo(0.5f, 0)));
}

void GuitarShop::CartSetFunc() {
    for (int s = 1; s <= L::kCartSlots; ++s) {
        // Slots beyond the count are hidden. They are shown again further down once an item fills
        // them, as the bill can be opened several times with a growing cart.
        if (s > cartCount) {
            m_slotPictures[s]->setVisible(false);
            m_slotLabels[s]->setVisible(false);
            continue;
        }
        const int k = cartItems[s];
        // The picture is changed before its size is read, since the fit must be worked out from
        // the new picture.
        m_slotPictures[s]->setPicture(formatString("GS_Cartitem_%d.png", k));
        const CartFit fit = fitInBox(m_slotPictures[s]->contentSize(), L::kFitBox, POSX, POSY);
        if (fit.scaled == CartFit::Scaled::XToY) log("%d=SCALED X to Y", s);
        if (fit.scaled == CartFit::Scaled::YToX) log("%d=SCALED Y to X", s);
        m_slotPictures[s]->setScale(fit.x * POSX, fit.y * POSY);
        m_slotLabels[s]->setString(formatString(" =  %d $", itemPrice[k]));
        m_slotPictures[s]->setVisible(true);
        m_slotLabels[s]->setVisible(true);
    }
    // With every slot taken there is nothing left to add, so the button is shrunk away; otherwise
    // it gets its normal scale back.
    m_addItems->setScale(cartCount == L::kCartSlots ? 0 : scaleAvg);
    m_total->setString(formatString("%d $", TotalPrice));
}
