// The card panel of the payment screen: the child drags the card into the machine, types the
// bill's amount and OK, then a four-digit PIN and OK. Input is off while a timed sequence
// decides what comes next; the keys come alive only once the card is all the way in, and go
// dead again for good once a PIN has been taken.

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/effects/hint.h"
#include "game/shop/guitar_shop_payment.h"
#include "game/shop/shop_label.h"
#include "game/shop/shop_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;
namespace L = shop_layout;

namespace {
// The card's tag once it is in the machine: it cannot be picked up again.
constexpr int kCardIn = 100;
constexpr Color4B kBlack{0, 0, 0, 255};

// The name is handed straight to the engine, so callers pass the effect's full file name.
void play(const char* sound) {
    engine().audio().playEffect(sound);
}
}  // namespace

void GuitarShopPayment::buildCardPanel() {
    // The panel is built for cash and card alike and parked at kCardPanelAway. Only
    // startCardPayment brings it in, so with cash it stays where it was put.
    m_cardPanel = Layer::create();
    m_cardPanel->setPosition(L::kCardPanelAway);
    addChild(m_cardPanel, 10);

    m_cardBackground = scaledSprite(m_cardPanel, "Cardpayment_bg.png", {POSX * 512, POSY * 384});
    const Vec2 machineAt{POSX * L::kMachine.x, POSY * L::kMachine.y};
    // The machine is two pictures at the same spot, a back and a front. The front one goes to
    // order 5, so a card lowered to order 2 is drawn behind it and seems to enter the slot.
    for (int i = 1; i <= 2; ++i) {
        m_machine[i] = scaledSprite(m_cardPanel, "Gs_CardMachine_2.png", machineAt);
    }
    m_machine[1]->setPicture("Gs_CardMachine_1.png");
    m_machine[2]->setLocalZOrder(5);

    m_receipt =
        scaledSprite(m_cardPanel, "GS_Card_Recipt.png", {288 * POSX + 100, 449 * POSY + 50}, 1);
    m_receipt->setScale(0.8f * POSX, 0.8f * POSY);

    m_amountLabel = addLabel(m_cardPanel, formatString("TOTAL AMOUNT : %d $", TotalPrice),
                             "American Purpose.otf", 45, kWhite,
                             {POSX * L::kAmountLabel.x, POSY * L::kAmountLabel.y});
    m_messageLabel = addLabel(m_cardPanel, L::kInsertCard, L::kMachineFont, L::kMessageSize, kBlack,
                              {POSX * L::kMessageLabel.x, POSY * L::kMessageLabel.y}, 5,
                              {L::kMessageBoxW, L::kMessageBoxH});
    m_entryLabel = addLabel(m_cardPanel, " ", L::kMachineFont, L::kEntrySize, kBlack,
                            {POSX * L::kEntryLabel.x, POSY * L::kEntryLabel.y}, 5,
                            {L::kEntryBoxW, L::kEntryBoxH});
    // The typed amount, and which key lit up, would spell the amount and the PIN in a dump.
    m_entryLabel->setTracePrivate(true);

    // Order 10 keeps the card above both halves of the machine while the child drags it; cardEnded
    // lowers it later.
    m_card = scaledSprite(m_cardPanel, "GS_Payment_Card.png",
                          {POSX * L::kCardRest.x, POSY * L::kCardRest.y}, 10);

    for (int k = 1; k <= L::kKeyCount; ++k) {
        m_keyPositions[k] = {POSX * L::kKeys[k].x, POSY * L::kKeys[k].y};
        m_keys[k] = scaledSprite(m_cardPanel, "Gs_CardClick.png", m_keyPositions[k], 15);
        m_keys[k]->setScale(scaleAvg);
        m_keys[k]->setTracePrivate(true);
    }
}

// The panel has to rest at the origin: cardBegan and cardMoved use touch points directly against
// the boxes and positions of the panel's children, without converting them. Needs buildCardPanel
// to have run, as the hint reads the places of the card and the machine.
void GuitarShopPayment::startCardPayment() {
    m_cardPanel->setPosition(0, 0);
    scheduleOnce([] { play("PS_Card.mp3"); }, 0.5f, "PS_Card");
    m_hint->OneWayHint(1.0f, m_card->position(), m_machine[1]->position());
}

// True from the moment the card is dropped on the machine until paidByCard sets PaymentType to 3.
// onTouchesEnded asks this before it writes a touch to the log.
bool GuitarShopPayment::keypadIsPrivate() const {
    return PaymentType == 1 && m_card->tag() == kCardIn;
}

std::string GuitarShopPayment::billText() const {
    return formatString("%d", TotalPrice);
}

// The card can be grabbed only while it rests: not once it is tagged kCardIn, and not during the
// 0.5 s glide back after a miss, when the move action would pull against the finger.
void GuitarShopPayment::cardBegan(Vec2 at) {
    if (m_card->boundingBox().containsPoint(at) && m_card->tag() != kCardIn &&
        m_card->numberOfRunningActions() == 0) {
        m_hint->HideHandHint();
        isDragging = true;
    }
    if (!keypadEnabled) return;
    for (int k = 1; k <= L::kKeyCount; ++k) {
        // The test looks at the key's box, not at its visibility, so a key still answers after
        // pressKey has hidden its picture. The first key hit wins and ends the search.
        if (m_keys[k]->boundingBox().containsPoint(at)) {
            pressKey(k);
            return;
        }
    }
}

void GuitarShopPayment::cardMoved(Vec2 at) {
    if (isDragging) m_card->setPosition(at);
}

// Any overlap of the card's box with the machine's counts as a hit. A miss sends the card back to
// its resting place, ready for another try.
void GuitarShopPayment::cardEnded() {
    if (!isDragging) return;
    isDragging = false;
    if (!m_card->boundingBox().intersectsRect(m_machine[1]->boundingBox())) {
        m_card->runAction(act::moveTo(0.5f, {POSX * L::kCardRest.x, POSY * L::kCardRest.y}));
        return;
    }
    // The tag is set before the slide starts, so the card cannot be grabbed on the way in.
    m_card->setTag(kCardIn);
    const float slotX = 288 * POSX + 150;
    // The order of steps makes the slot effect: the card first moves below the machine at full
    // height in the stack, then drops behind the front half, and only then rises by 150 * POSY.
    // Lowering it earlier would let it vanish behind the machine during the first move. The keys
    // wake 1.5 s after the drop.
    m_card->runAction(act::sequence(act::moveTo(0.5f, {slotX, 0}),
                                    act::callFunc([this] { m_card->setLocalZOrder(2); }),
                                    act::moveTo(1.0f, {slotX, 150 * POSY}), act::callFunc([this] {
                                        engine().audio().stopAllEffects();
                                        play("EnterTotalAmount.mp3");
                                        entryMode = 1;
                                        m_messageLabel->setString(L::kEnterAmount);
                                        // Live keys while the card was still sliding in would take
                                        // a PIN with no amount.
                                        keypadEnabled = true;
                                    })));
}

// The round hint is hidden before the key is handled, because pressDigit may show it again for
// this very press. A hint on OK therefore disappears as soon as another key makes the entry wrong.
void GuitarShopPayment::pressKey(int key) {
    play("buttons.mp3");
    m_hint->HideRoundHint();
    m_keys[key]->runAction(act::sequence(act::show(), act::delay(0.2f), act::hide()));
    if (key <= L::kKeyZero) {
        pressDigit(key == L::kKeyZero ? 0 : key);
    } else if (key == L::kKeyClear) {
        play("pop_13.mp3");
        // Label, count and text are reset together. If enteredText kept its old value, the next
        // digit would be added to the entry that was just cleared.
        m_entryLabel->setString("");
        keyCount = 0;
        enteredText.clear();
    } else {
        pressOk();
    }
}

// Mode 0 is the PIN and mode 1 the amount. For a PIN only a star is added and the digit itself is
// dropped; for an amount the digit is appended, so 1, 2, 0 gives "120". Digits past the limit of
// the mode change nothing.
void GuitarShopPayment::pressDigit(int digit) {
    log("Touched");
    if (entryMode == 0 && keyCount < L::kPinStars) {
        play("pop_13.mp3");
        keyCount += 1;
        enteredText = formatString("%s*", enteredText.c_str());
        m_entryLabel->setString(enteredText);
    } else if (entryMode == 1 && keyCount < L::kAmountDigits) {
        play("pop_13.mp3");
        keyCount += 1;
        enteredText = formatString("%s%d", enteredText.c_str(), digit);
        m_entryLabel->setString(enteredText);
    }
    if (entryMode == 0 && keyCount == L::kPinLength) {
        m_hint->ShowRoundHint(0.1f, m_keyPositions[L::kKeyOk]);
    }
    // The label is compared with the bill as text after each digit, so the hint to press OK comes
    // with the digit that completes the right amount.
    if (entryMode == 1 && m_entryLabel->string() == billText()) {
        engine().audio().stopAllEffects();
        play("TaponPayButton.mp3");
        m_hint->ShowRoundHint(0.1f, m_keyPositions[L::kKeyOk]);
    }
}

// A PIN is judged by its number of stars alone, since no digits were kept. The amount must match
// the bill character by character: for a bill of 120, "120" passes and "0120" is refused.
void GuitarShopPayment::pressOk() {
    if (entryMode == 0) {
        if (m_entryLabel->string().size() == static_cast<std::size_t>(L::kPinLength)) {
            pinAccepted();
        } else {
            pinRefused();
        }
    } else if (m_entryLabel->string() == billText()) {
        amountAccepted();
    } else {
        amountRefused();
    }
}

// Ends each timed sequence by turning input back on, so a caller that used TouchOff must reach
// this. It leaves the entry label alone; callers empty that themselves.
void GuitarShopPayment::startEntry(const char* message) {
    m_messageLabel->setString(message);
    keyCount = 0;
    enteredText.clear();
    TouchOn();
}

// Shows four processing texts half a second apart, then after 2.0 s speaks, switches to PIN mode
// and shows the message. Only the pointers are kept for that later step, so both texts must
// outlive the call, as literals do.
void GuitarShopPayment::runProcessing(bool stopSounds, const char* message, const char* voice) {
    if (stopSounds) engine().audio().stopAllEffects();
    play("ProcessingWait.mp3");
    m_messageLabel->setString(L::kProcessing[0]);
    auto text = [this](const char* t) {
        return act::callFunc([this, t] { m_messageLabel->setString(t); });
    };
    m_messageLabel->runAction(act::sequence(act::delay(0.5f), text(L::kProcessing[1]),
                                            act::delay(0.5f), text(L::kProcessing[2]),
                                            act::delay(0.5f), text(L::kProcessing[3]),
                                            act::delay(0.5f), act::callFunc([this, message, voice] {
                                                play(voice);
                                                entryMode = 0;
                                                startEntry(message);
                                            })));
}

// Shows the error in place of the entry for the given seconds, then opens an empty entry again.
// entryMode is not touched, so the child repeats the same step. A null voice means that the retry
// is silent.
void GuitarShopPayment::refuseEntry(const char* sound, const char* error, float seconds,
                                    const char* message, const char* voice) {
    play(sound);
    TouchOff();
    m_entryLabel->setString(error);
    m_entryLabel->runAction(act::sequence(act::delay(seconds), act::callFunc([=, this] {
                                              if (voice != nullptr) play(voice);
                                              m_entryLabel->setString("");
                                              startEntry(message);
                                          })));
}

// Passing false lets the sound played here ring on under the processing sound. entryMode stays 1
// until the sequence ends, which is why input goes off first.
void GuitarShopPayment::amountAccepted() {
    m_entryLabel->setString("");
    play("pop_13.mp3");
    TouchOff();
    runProcessing(false, L::kEnterPin, "EnterPin.mp3");
}

void GuitarShopPayment::amountRefused() {
    refuseEntry("PS_incorrectPrice.mp3", L::kInvalidAmount, 2.0f, L::kEnterAmount, nullptr);
}

void GuitarShopPayment::pinAccepted() {
    play("pop_13.mp3");
    m_entryLabel->setString("");
    TouchOff();
    // The bill is paid: keys that stayed live until the done panel would start a second payment.
    keypadEnabled = false;
    runProcessing(true, L::kPaymentSuccessful, "PS_Success.mp3");
    // The 2.1 s wait lets the processing texts finish at 2.0 s before the receipt moves. With
    // three moves of 0.8 s and the last pause, paidByCard runs 6.5 s after OK.
    m_receipt->runAction(act::sequence(
        act::delay(2.1f), act::moveTo(0.8f, {288 * POSX + 100, 800 * POSY}),
        act::moveBy(0.8f, {407 * POSX + 100, 0}), act::moveTo(0.8f, {695 * POSX + 100, 353 * POSY}),
        act::delay(2.0f), act::callFunc([this] { paidByCard(); })));
}

void GuitarShopPayment::pinRefused() {
    refuseEntry("PS_CheckingPin.mp3", L::kInvalidPin, 3.0f, L::kEnterPin, "EnterPin.mp3");
}

// PaymentType 3 sends later touches to doneBegan instead of the card, so it is set before the done
// panel grows.
void GuitarShopPayment::paidByCard() {
    PaymentType = 3;
    announcePaid();
    m_donePanel->runAction(act::scaleTo(0.5f, scaleAvg));
    scheduleOnce([this] { func_ShowFullAds(); }, 0.7f, "func_ShowFullAds");
}
