/*
 * Takes the payment by card or cash and then offers the way on. PaymentType is the state that
 * steers the touch handlers: 1 passes touches to the card methods, 2 to the cash methods, and 3,
 * set once the bill is paid, to the buttons of the done panel. TotalPrice arrives from the shop;
 * cash counts it down to 0, while the card compares the typed amount with it and leaves it
 * unchanged. Both ways end by growing the done panel and calling func_ShowFullAds.
 */
#include "game/shop/guitar_shop_payment.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"
#include "game/app/screen_flow.h"
#include "game/effects/hint.h"
#include "game/shop/shop_label.h"
#include "game/shop/shop_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;
namespace L = shop_layout;

namespace {
const FrameRow kRow{.name = "GuitarShopPayment",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::ViewScale, 100},
                                {CommonChild::Hint, 80},
                                {CommonChild::SettingPenal, 500}},
                    .perFrame = true,
                    .touchOn = true};
}  // namespace

GuitarShopPayment::GuitarShopPayment() : Screen(kRow) {}

void GuitarShopPayment::buildContent() {
    // Cash and card alike, so that no voice waits for its decoding.
    engine().audio().preloadEffects(
        {"InsertAtm.mp3", "PaytotalAmountWithCash.mp3", "tool_pick_up.mp3", "CoinCollect.mp3",
         "PaymentSucessfull.mp3", "buttons.mp3", "PS_Card.mp3", "EnterTotalAmount.mp3",
         "pop_13.mp3", "TaponPayButton.mp3", "ProcessingWait.mp3", "EnterPin.mp3",
         "PS_CheckingPin.mp3", "PS_Success.mp3", "PS_incorrectPrice.mp3"});
    // Both flags are shared with the shop and still set from the checkout. Left on, they would
    // make the shop refuse pans and item taps when the child returns.
    isCartOpen = false;
    isPaymentOption = false;

    m_background = scaledSprite("GS_Cashpay_Bg.png", {POSX * 512, POSY * 384});
    m_background->runAction(act::sequence(act::delay(0.2f), act::callFunc([] {
                                              if (PaymentType == 1) {
                                                  engine().audio().playEffect("InsertAtm.mp3");
                                              } else if (PaymentType == 2) {
                                                  engine().audio().playEffect(
                                                      "PaytotalAmountWithCash.mp3");
                                              }
                                          })));

    log("value of TotalPrice is-->%d", TotalPrice);
    m_billLabel = addLabel(this, formatString("TOTAL PAY : %d $", TotalPrice),
                           "American Purpose.otf", 55, kWhite, L::kBillLabel);

    // All three parts are built whichever way was chosen. They must exist before the branch below,
    // because startCardPayment moves the card panel and reads the card's position.
    buildCashCounter();
    buildCardPanel();
    buildDonePanel();

    if (PaymentType == 1) {
        startCardPayment();
    } else if (PaymentType == 2) {
        m_hint->OneWayHint(1.0f, L::kCashHintFrom, L::kCashHintTo);
    }
}

// Each note exists twice: one in the wallet, which stays there and can be used again, and a
// smaller one on the counter, hidden until a matching note is dropped on it.
void GuitarShopPayment::buildCashCounter() {
    for (int n = 1; n <= L::kNoteCount; ++n) {
        m_walletPositions[n] = L::kNotes[n].wallet;
        m_counterPositions[n] = L::kNotes[n].counter;
    }

    // A single sprite stands in for whichever note is being dragged; cashBegan gives it the
    // picture and tag of the note that was touched.
    m_draggedNote = scaledSprite("GS_ShopMoney_50.png", L::kFarAway, 10);
    m_draggedNote->setVisible(false);

    for (int n = 1; n <= L::kNoteCount; ++n) noteValue[n] = L::kNotes[n].value;

    for (int n = 1; n <= L::kNoteCount; ++n) {
        const std::string picture = formatString("GS_ShopMoney_%d.png", noteValue[n]);
        m_walletNotes[n] =
            scaledSprite(picture, {POSX * m_walletPositions[n].x, POSY * m_walletPositions[n].y});
        // The tag carries the note's value. cashEnded compares tags to decide whether a dragged
        // note belongs on a counter place.
        m_walletNotes[n]->setTag(noteValue[n]);
        m_counterNotes[n] =
            scaledSprite(picture, {POSX * m_counterPositions[n].x, POSY * m_counterPositions[n].y});
        m_counterNotes[n]->setScale(L::kCounterNoteScale * scaleAvg);
        m_counterNotes[n]->setVisible(false);
        m_counterNotes[n]->setTag(noteValue[n]);
    }
}

// The panel is ready from the start but has scale 0, which both hides it and tells doneBegan to
// ignore touches.
void GuitarShopPayment::buildDonePanel() {
    m_donePanel = Layer::create();
    m_donePanel->setScale(0);
    addChild(m_donePanel, 20);
    m_doneBackground = scaledSprite(m_donePanel, "PaymentDoneBG.png", {POSX * 512, POSY * 384});
    for (int b = 1; b <= 3; ++b) {
        // b - 2 runs through -1, 0 and 1, so the second button sits in the middle and the others
        // kDoneButtonsApart to either side.
        const float x = POSX * 512 + static_cast<float>(b - 2) * L::kDoneButtonsApart;
        m_doneButtons[b] = scaledSprite(m_donePanel, formatString("PaymentDoneBtn_0%d.png", b),
                                        {x, POSY * L::kDoneButtonsY});
        m_doneButtons[b]->setScale(scaleAvg);
    }
}

void GuitarShopPayment::func_ShowFullAds() {
    callHostActivity("showInterstitial");
}

void GuitarShopPayment::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    switch (PaymentType) {
        case 1:
            cardBegan(at);
            break;
        case 2:
            cashBegan(at);
            break;
        case 3:
            doneBegan(at);
            break;
        default:
            break;
    }
}

void GuitarShopPayment::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    // Once paid there is nothing to drag, so state 3 has no branch here or at the end of a touch.
    if (PaymentType == 1) {
        cardMoved(at);
    } else if (PaymentType == 2) {
        cashMoved(at);
    }
}

void GuitarShopPayment::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    // On the keypad the coordinates spell what was typed.
    if (keypadIsPrivate()) {
        log("Vec2(POSX*masked,POSY*masked)");
    } else {
        log("Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
    }
    // This runs after the log line, so the release that drops the card into the machine is still
    // logged with its coordinates; masking starts with the next touch.
    if (PaymentType == 1) {
        cardEnded();
    } else if (PaymentType == 2) {
        cashEnded();
    }
}

// No new note can be taken while the last one glides home: that sequence ends by moving the shared
// sprite away and hiding it, which would take the new note out of the child's hand.
void GuitarShopPayment::cashBegan(Vec2 at) {
    if (m_draggedNote->numberOfRunningActions() > 0) return;
    for (int n = 1; n <= L::kNoteCount; ++n) {
        if (!m_walletNotes[n]->boundingBox().containsPoint(at)) continue;
        m_hint->HideHandHint();
        isDragging = true;
        const int value = m_walletNotes[n]->tag();
        m_draggedNote->setVisible(true);
        m_draggedNote->setPicture(formatString("GS_ShopMoney_%d.png", value));
        m_draggedNote->setScale(scaleAvg);
        m_draggedNote->setTag(value);
        log("value of Dummy tag is--%d", m_draggedNote->tag());
        log("value of Money tag inside is--%d", m_counterNotes[n]->tag());
        // Remembered as the place to glide back to if the note is not accepted.
        dragStart = m_walletNotes[n]->position();
        engine().audio().playEffect("tool_pick_up.mp3");
        return;
    }
}

void GuitarShopPayment::cashMoved(Vec2 at) {
    if (isDragging) m_draggedNote->setPosition(at);
}

// A note counts only when it touches a counter place of its own value and is not worth more than
// what is left. From 120, a 50 leaves 70 and a second 50 leaves 20; a third 50 is too much and
// goes back to the wallet.
void GuitarShopPayment::cashEnded() {
    if (!isDragging) return;
    for (int n = 1; n <= L::kNoteCount; ++n) {
        if (!m_draggedNote->boundingBox().intersectsRect(m_counterNotes[n]->boundingBox()) ||
            m_draggedNote->tag() != m_counterNotes[n]->tag()) {
            continue;
        }
        const int value = m_draggedNote->tag();
        // Leaves isDragging set, so the code after the loop sends the note back.
        if (value > TotalPrice) break;
        TotalPrice -= value;
        m_draggedNote->setVisible(false);
        // The loop goes on after a note is taken, so moving the sprite away also keeps it from
        // being matched with a further place.
        m_draggedNote->setPosition(L::kFarAway);
        m_counterNotes[n]->setVisible(true);
        engine().audio().playEffect("CoinCollect.mp3");
        isDragging = false;
        m_billLabel->setString(formatString("Amount Remaining : %d $", TotalPrice));
        if (TotalPrice == 0) {
            m_billLabel->setString("PAYMENT SUCCESSFUL !!");
            // Set at once, so no more notes can be picked up during the 2 s before the panel
            // grows.
            PaymentType = 3;
            m_donePanel->runAction(act::sequence(act::delay(2.0f),
                                                 act::callFunc([this] { announcePaid(); }),
                                                 act::scaleTo(0.5f, scaleAvg)));
            // Counted from the last note, so this call comes before the done panel starts to
            // appear.
            scheduleOnce([this] { func_ShowFullAds(); }, 0.7f, "func_ShowFullAds");
        }
    }
    // Still dragging here means that no place took the note. It glides back to the wallet in 0.3 s
    // and is then put out of sight for the next use.
    if (isDragging) {
        isDragging = false;
        m_draggedNote->runAction(
            act::sequence(act::moveTo(0.3f, dragStart), act::place(L::kFarAway), act::hide()));
    }
}

// Used by cash and card alike; earlier sounds are stopped so that the message is heard alone.
void GuitarShopPayment::announcePaid() {
    engine().audio().stopAllEffects();
    engine().audio().playEffect("PaymentSucessfull.mp3");
}

void GuitarShopPayment::doneBegan(Vec2 at) {
    // Buttons still at scale 0 are not there for the child yet.
    if (m_donePanel->scaleX() <= 0) return;
    for (int b = 1; b <= 3; ++b) {
        if (!m_doneButtons[b]->boundingBox().containsPoint(at)) continue;
        engine().audio().playEffect("buttons.mp3");
        // The first button leads to the NewLevel screen and the third back to the shop. The second
        // only calls the host, so the panel stays open and can be used again.
        if (b == 1) {
            engine().director().replaceSceneWithFade(createSceneFor(ScreenId::NewLevel), 0.3f);
        } else if (b == 2) {
            callHostActivity("showMore");
        } else {
            engine().director().replaceSceneWithFade(createSceneFor(ScreenId::GuitarShop), 0.3f);
        }
        return;
    }
}
