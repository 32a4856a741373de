/*
 * Plays payments on the shop's payment screen and checks money, texts, sounds and host requests
 * frame by frame. `enter` sets the globals for the way of paying and the bill, creates the scene
 * and finds the sprites and labels that the tests watch. Cash tests drag notes from wallet to
 * counter; card tests drop the card on the machine, then type the amount and the PIN, each
 * followed by a timed wait. Both ways end with PaymentType at 3, an advert request and the done
 * panel growing. The last tests cover private traces, text widths and the exit popup.
 */
#include "game/shop/guitar_shop_payment.h"

#include <algorithm>
#include <functional>

#include "engine/director.h"
#include "engine/dump.h"
#include "engine/font.h"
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

// Where done button b (1-3) stands.
Vec2 doneButton(int b) {
    // Button 2 stands at 512, the middle of the 1024-wide window; b - 2 is -1 for button 1 and 1
    // for button 3, which puts them to its left and right.
    return {512 + static_cast<float>(b - 2) * L::kDoneButtonsApart, L::kDoneButtonsY};
}

class PaymentTest : public ShopFixture {
  protected:
    // Enters the payment screen as the shop leaves it: the way of paying and the bill set.
    void enter(int paymentType, int bill) {
        launch();
        // Both globals must be set before the scene is created, as its set-up shows the bill and
        // places the card panel by them. 1 is the card and 2 is cash; the screen itself sets 3
        // once the bill is paid.
        PaymentType = paymentType;
        TotalPrice = bill;
        eng().director().replaceScene(GuitarShopPayment::createScene());
        advance();
        pay = screenAs<GuitarShopPayment>();
        ASSERT_NE(pay, nullptr);
        for (const auto& child : pay->children()) {
            auto* sprite = dynamic_cast<fe::Sprite*>(child.get());
            // These children are told apart by z order alone: a sprite at 10 is the note in hand,
            // a node at 20 the done panel. Another such child at the same z would replace the one
            // found before.
            if (sprite != nullptr && child->localZOrder() == 10) dragged = sprite;
            if (child->localZOrder() == 20) donePanel = child.get();
        }
        billLabel = findLabel(pay, L::kBillLabel);
        card = findSprite(pay, "GS_Payment_Card.png");
        cardPanel = card->parent();
        receipt = findSprite(pay, "GS_Card_Recipt.png");
        // The machine's labels are children of the card panel, so their places are compared in the
        // panel's coordinates, not the screen's.
        message = findLabel(cardPanel, L::kMessageLabel);
        entry = findLabel(cardPanel, L::kEntryLabel);
        hint = findSprite(pay, "HandHint.png")->parent();
        ASSERT_NE(dragged, nullptr);
        ASSERT_NE(donePanel, nullptr);
        ASSERT_NE(billLabel, nullptr);
        ASSERT_NE(message, nullptr);
        ASSERT_NE(entry, nullptr);
    }

    // Searches the direct children for a label at exactly this position and gives null if there is
    // none, so a label that has moved from its layout place isn't found.
    static fe::Label* findLabel(fe::Node* parent, Vec2 at) {
        for (const auto& child : parent->children()) {
            if (auto* label = dynamic_cast<fe::Label*>(child.get());
                label != nullptr && label->position() == at) {
                return label;
            }
        }
        return nullptr;
    }
    // The note of the wallet (or of the counter) that shows note n's value.
    [[nodiscard]] fe::Sprite* note(int n, bool counter) const {
        // Both the place and the tag, which holds the note's value, must match, so another sprite
        // at that place or with that value is passed over.
        const Vec2 at = counter ? L::kNotes[n].counter : L::kNotes[n].wallet;
        for (const auto& child : pay->children()) {
            if (auto* s = dynamic_cast<fe::Sprite*>(child.get());
                s != nullptr && s->position() == at && s->tag() == L::kNotes[n].value) {
                return s;
            }
        }
        return nullptr;
    }
    // Notes count from 1, so 0 means that no note has this value.
    [[nodiscard]] static int noteFor(int value) {
        for (int n = 1; n <= L::kNoteCount; ++n) {
            if (L::kNotes[n].value == value) return n;
        }
        return 0;
    }

    // Drags the wallet note of `value` to the counter place of `onto`.
    void payNote(int value, int onto = 0) {
        // `onto` is a note's value as well, not its number; left at 0, it sends the note to its
        // own place on the counter.
        const Vec2 to = L::kNotes[noteFor(onto == 0 ? value : onto)].counter;
        gesture(L::kNotes[noteFor(value)].wallet, {to}, to);
    }

    // Drops the card onto the machine and waits until the amount can be typed.
    void insertCard() {
        gesture(L::kCardRest, {L::kMachine}, L::kMachine);
        // The card needs 0.5 s to reach the slot and 1 s more to slide in; the keys work from the
        // end of that, 1.5 s after the drop.
        runTo(1.5, now());
    }
    // Digits, 'C' for clear and 'K' for OK, one tap each.
    void type(const std::string& keys) {
        for (const char k : keys) {
            if (k == 'C') {
                tapAt(L::kKeys[L::kKeyClear]);
            } else if (k == 'K') {
                tapAt(L::kKeys[L::kKeyOk]);
            } else {
                // Keys 1 to 9 sit at the index of their digit, so '7' - '0' gives key 7; zero has
                // an index of its own.
                tapAt(L::kKeys[k == '0' ? L::kKeyZero : k - '0']);
            }
        }
    }
    // From set-up to the PIN entry: card in, the bill typed and taken.
    void reachPinEntry() {
        at(1.0);
        insertCard();
        type(std::to_string(TotalPrice) + "K");
        // An accepted amount is processed for 2 s before the machine asks for the PIN, and keys
        // typed earlier would be lost.
        runTo(2.0, now());
        ASSERT_EQ(message->string(), L::kEnterPin);
    }

    GuitarShopPayment* pay = nullptr;
    // One sprite serves as the note in hand, whatever its value; once a drag is over and the note
    // has been taken or has slid back, it is hidden.
    fe::Sprite* dragged = nullptr;
    fe::Node* donePanel = nullptr;
    fe::Label* billLabel = nullptr;
    fe::Sprite* card = nullptr;
    fe::Node* cardPanel = nullptr;
    fe::Sprite* receipt = nullptr;
    fe::Label* message = nullptr;
    fe::Label* entry = nullptr;
    fe::Node* hint = nullptr;
};

// ---- Cash ----

TEST_F(PaymentTest, ABillOf140IsPaidWith100And20And20) {
    enter(2, 140);
    EXPECT_EQ(billLabel->string(), "TOTAL PAY : 140 $");
    EXPECT_TRUE(traced("0.000 log value of TotalPrice is-->140"));
    // For a cash payment the card panel is shifted by 1500; for a card payment it stands at (0,
    // 0).
    EXPECT_EQ(cardPanel->position(), (Vec2{0, 1500}));
    at(1.0);
    EXPECT_TRUE(tracedPrefix(stamp(kSetUp + 12) + " sound play \"PaytotalAmountWithCash.mp3\""));
    EXPECT_EQ(findSprite(hint, "HandHint.png")->position(), L::kCashHintFrom);

    // The text shows what is left after each note: 140 - 100 = 40, then 40 - 20 = 20. The last 20
    // brings it to 0, which shows the success line instead of an amount.
    const std::pair<int, const char*> steps[] = {{100, "Amount Remaining : 40 $"},
                                                 {20, "Amount Remaining : 20 $"},
                                                 {20, "PAYMENT SUCCESSFUL !!"}};
    int paid = 0;
    for (const auto& [value, text] : steps) {
        payNote(value);
        paid += value;
        EXPECT_EQ(billLabel->string(), text);
        EXPECT_EQ(TotalPrice, 140 - paid);
        EXPECT_TRUE(note(noteFor(value), true)->isVisible());
        EXPECT_FALSE(dragged->isVisible());
    }
    EXPECT_EQ(tracedCount("sound play \"CoinCollect.mp3\""), 3);
    EXPECT_EQ(tracedCount("sound play \"tool_pick_up.mp3\""), 3);
    EXPECT_EQ(tracedCount("log value of Dummy tag is--100"), 1);
    EXPECT_EQ(tracedCount("log value of Money tag inside is--20"), 2);
    // With cash the type turns 3 as soon as the last note is taken; a card payment waits 6.5 s for
    // it.
    EXPECT_EQ(PaymentType, 3);
    // The hand hint went away with the first note picked up.
    EXPECT_GT(findSprite(hint, "HandHint.png")->position().x, 10000);
}

struct Refusal {
    const char* name;
    int value;   // the note taken from the wallet
    Vec2 drop;   // where the finger lifts
    bool moved;  // whether the finger moved at all
};

class CashRefusal : public PaymentTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CashRefusal, ANoteThatIsNotTakenSlidesBackAndIsHidden) {
    const Refusal& r = GetParam();
    // With 40 owed, the 50 is refused for its value, while 5 and 20 would fit the bill and are
    // refused for where they are dropped.
    enter(2, 40);
    at(1.0);
    const Vec2 from = L::kNotes[noteFor(r.value)].wallet;
    gesture(from, r.moved ? std::vector<Vec2>{r.drop} : std::vector<Vec2>{}, r.drop);
    const int dropped = now();
    EXPECT_EQ(TotalPrice, 40);
    EXPECT_EQ(billLabel->string(), "TOTAL PAY : 40 $");
    for (int n = 1; n <= L::kNoteCount; ++n) EXPECT_FALSE(note(n, true)->isVisible());

    // While it slides back no note can be picked up.
    gesture(L::kNotes[noteFor(20)].wallet, {}, L::kNotes[noteFor(20)].wallet);
    EXPECT_EQ(tracedCount("sound play \"tool_pick_up.mp3\""), 1);
    runTo(0.3 - 1.0 / 60, dropped);
    EXPECT_TRUE(dragged->isVisible());
    runTo(0.3, dropped);
    EXPECT_FALSE(dragged->isVisible());
    EXPECT_EQ(dragged->position(), L::kFarAway);
    EXPECT_EQ(tracedCount("CoinCollect"), 0);
    EXPECT_EQ(PaymentType, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cash, CashRefusal,
    ::testing::Values(Refusal{"MoreThanIsOwed", 50, L::kNotes[5].counter, true},
                      Refusal{"OnAnotherNotesPlace", 5, L::kNotes[3].counter, true},
                      Refusal{"BesideTheCounter", 20, {700, 700}, true},
                      Refusal{"NeverMoved", 20, L::kNotes[4].wallet, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PaymentTest, TheLastNoteAsksForTheAdvertAfter0_7SAndGrowsTheDonePanelAfter2S) {
    enter(2, 1);
    at(1.0);
    payNote(1);
    const int paid = now();
    EXPECT_EQ(PaymentType, 3);
    // 0.7 s are 42 frames: nothing at 41, and the advert request carries the stamp paid + 42, long
    // before the panel grows.
    runTo(0.7 - 1.0 / 60, paid);
    EXPECT_EQ(tracedCount("host showInterstitial"), 0);
    runTo(2.0 - 1.0 / 60, paid);
    EXPECT_TRUE(traced(stamp(paid + 42) + " host showInterstitial"));
    EXPECT_FLOAT_EQ(donePanel->scaleX(), 0);
    runTo(2.0, paid);
    const auto lines = traceLines();
    ASSERT_GE(lines.size(), 2u);
    // The order of the two lines matters, since a stopall after the play would cut off the new
    // voice. The rfind from position 0 tests that the last line begins with the given text.
    EXPECT_EQ(lines[lines.size() - 2], stamp(paid + 120) + " sound stopall");
    EXPECT_EQ(lines.back().rfind(stamp(paid + 120) + " sound play \"PaymentSucessfull.mp3\"", 0),
              0u);
    runTo(2.5, paid);
    EXPECT_FLOAT_EQ(donePanel->scaleX(), 1);
    runTo(5.0, paid);
    EXPECT_EQ(tracedCount("host showInterstitial"), 1);
}

TEST_F(PaymentTest, TheDoneButtonsWaitUntilThePanelStartsToGrow) {
    enter(2, 1);
    at(1.0);
    payNote(1);
    const int paid = now();
    for (double t : {0.1, 1.0, 1.9}) {
        runTo(t, paid);
        for (int b = 1; b <= 3; ++b) tapAt(doneButton(b));
    }
    EXPECT_EQ(tracedCount("buttons.mp3"), 0);
    EXPECT_EQ(tracedCount("host showMore"), 0);
    EXPECT_EQ(screenNode(), pay);
    // The panel grows from 2.0 to 2.5 s after the payment; at 2.1 s it is still small, but its
    // middle button already answers.
    runTo(2.1, paid);
    tapAt(doneButton(2));
    EXPECT_EQ(tracedCount("host showMore"), 1);
}

struct DoneCase {
    const char* name;
    int button;
    const char* leadsTo;  // the running scene's name after the 0.3 s fade; none: stays
};

class DoneButtons : public PaymentTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(DoneButtons, LeadOnOrAskTheHostForMore) {
    const DoneCase& c = GetParam();
    enter(2, 1);
    at(1.0);
    payNote(1);
    runTo(2.5, now());
    tapAt(doneButton(c.button));
    const int tapped = now();
    // tapAt runs one frame beyond the one that delivers the press, so the sound carries the stamp
    // tapped - 1.
    EXPECT_TRUE(tracedPrefix(stamp(tapped - 1) + " sound play \"buttons.mp3\""));
    if (c.leadsTo == nullptr) {
        tapAt(doneButton(c.button));
        EXPECT_EQ(tracedCount("host showMore"), 2);
        EXPECT_EQ(screenNode(), pay);
        return;
    }
    EXPECT_TRUE(eng().director().isFading());
    runTo(0.3, tapped);
    EXPECT_FALSE(eng().director().isFading());
    EXPECT_EQ(screenNode()->name(), c.leadsTo);
    EXPECT_EQ(tracedCount("host showMore"), 0);
}

INSTANTIATE_TEST_SUITE_P(Panel, DoneButtons,
                         ::testing::Values(DoneCase{"Home", 1, "NewLevelScreen"},
                                           DoneCase{"More", 2, nullptr},
                                           DoneCase{"Shop", 3, "GuitarShop"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Card ----

TEST_F(PaymentTest, TheCardGoesBackWhenDroppedBesideTheMachineAndInWhenDroppedOnIt) {
    enter(1, 140);
    EXPECT_EQ(cardPanel->position(), (Vec2{0, 0}));
    EXPECT_EQ(message->string(), L::kInsertCard);
    at(1.0);
    EXPECT_TRUE(tracedPrefix(stamp(kSetUp + 12) + " sound play \"InsertAtm.mp3\""));
    EXPECT_TRUE(tracedPrefix(stamp(kSetUp + 30) + " sound play \"PS_Card.mp3\""));
    EXPECT_EQ(findSprite(hint, "HandHint.png")->position(), L::kCardRest);

    // The keys are dead before the card is in.
    type("140K");
    EXPECT_EQ(tracedCount("buttons.mp3"), 0);

    gesture(L::kCardRest, {{850, 650}}, {850, 650});
    const int missed = now();
    EXPECT_EQ(card->tag(), -1);
    runTo(0.25, missed);
    // The way back takes 0.5 s, so at 0.25 s the card is halfway between the drop at (850, 650)
    // and its rest at (759, 352): x is 1609 / 2 = 804.5 and y is 1002 / 2 = 501.
    EXPECT_EQ(card->position(), (Vec2{804.5f, 501}));
    runTo(0.5, missed);
    EXPECT_EQ(card->position(), L::kCardRest);

    gesture(L::kCardRest, {L::kMachine}, L::kMachine);
    const int dropped = now();
    EXPECT_EQ(card->tag(), 100);
    // While it slides in, the keys stay dead: four digits and OK would pay with no amount.
    type("1234K");
    EXPECT_EQ(tracedCount("buttons.mp3"), 0);
    EXPECT_EQ(entry->string(), " ");
    runTo(0.5, dropped);
    // The card first takes 0.5 s to the slot at (438, 0), then 1 s from y 0 to 150. Its z order is
    // already 2 at the slot, and entryMode stays 0 until the slide has ended.
    EXPECT_EQ(card->position(), (Vec2{438, 0}));
    EXPECT_EQ(card->localZOrder(), 2);
    EXPECT_EQ(pay->entryMode, 0);
    runTo(1.5, dropped);
    EXPECT_EQ(card->position(), (Vec2{438, 150}));
    EXPECT_EQ(pay->entryMode, 1);
    EXPECT_TRUE(pay->keypadEnabled);
    EXPECT_EQ(message->string(), L::kEnterAmount);
    const auto lines = traceLines();
    EXPECT_EQ(lines[lines.size() - 2], stamp(dropped + 90) + " sound stopall");
    EXPECT_EQ(lines.back().rfind(stamp(dropped + 90) + " sound play \"EnterTotalAmount.mp3\"", 0),
              0u);

    // Once in, it cannot be picked up again.
    gesture(card->position(), {{800, 500}}, {800, 500});
    EXPECT_EQ(card->position(), (Vec2{438, 150}));
}

struct AmountCase {
    const char* name;
    const char* keys;     // typed before OK
    const char* shown;    // the entry line before OK
    int payButtonVoices;  // how often "TaponPayButton.mp3" plays
    bool accepted;
};

class CardAmount : public PaymentTest, public ::testing::WithParamInterface<AmountCase> {};

// The comparison is between strings and not numbers: 0140 has the value of the bill but is
// refused, as its text differs from 140.
TEST_P(CardAmount, IsComparedWithTheBillAsText) {
    const AmountCase& c = GetParam();
    enter(1, 140);
    at(1.0);
    insertCard();
    type(c.keys);
    EXPECT_EQ(entry->string(), c.shown);
    // The voice comes when the entry reads exactly like the bill. Typing 1400 passes through 140
    // and sets it off once before the fourth digit spoils the amount, while 0140 goes from 014 to
    // 0140 and stays silent.
    EXPECT_EQ(tracedCount("TaponPayButton.mp3"), c.payButtonVoices);
    type("K");
    const int ok = now() - 1;
    EXPECT_TRUE(traced(stamp(ok) + " input off"));
    EXPECT_FALSE(eng().dispatcher().isEnabled());
    if (c.accepted) {
        EXPECT_EQ(message->string(), "Processing.");
        EXPECT_EQ(entry->string(), "");
    } else {
        EXPECT_TRUE(tracedPrefix(stamp(ok) + " sound play \"PS_incorrectPrice.mp3\""));
        EXPECT_EQ(entry->string(), L::kInvalidAmount);
    }
    runTo(2.0 - 1.0 / 60, ok);
    EXPECT_FALSE(eng().dispatcher().isEnabled());
    runTo(2.0, ok);
    EXPECT_TRUE(traced(stamp(ok + 120) + " input on"));
    EXPECT_EQ(message->string(), c.accepted ? L::kEnterPin : L::kEnterAmount);
    EXPECT_EQ(pay->entryMode, c.accepted ? 0 : 1);
    EXPECT_EQ(pay->keyCount, 0);
    EXPECT_EQ(pay->enteredText, "");
    EXPECT_EQ(entry->string(), "");
    EXPECT_EQ(tracedCount("sound play \"EnterPin.mp3\""), c.accepted ? 1 : 0);
}

// The entry holds eight digits and the ninth key is dropped, so 123456789 shows as 12345678; C
// empties it, so 9C140 counts as 140.
INSTANTIATE_TEST_SUITE_P(Card, CardAmount,
                         ::testing::Values(AmountCase{"TheBill", "140", "140", 1, true},
                                           AmountCase{"LeadingZero", "0140", "0140", 0, false},
                                           AmountCase{"OneDigitMore", "1400", "1400", 1, false},
                                           AmountCase{"TooShort", "14", "14", 0, false},
                                           AmountCase{"ClearedFirst", "9C140", "140", 1, true},
                                           AmountCase{"NineDigits", "123456789", "12345678", 0,
                                                      false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct PinCase {
    const char* name;
    const char* keys;
    const char* shown;
    bool accepted;
};

class CardPin : public PaymentTest, public ::testing::WithParamInterface<PinCase> {};

// No PIN is stored to compare with: four presses of whatever digits are accepted, and each other
// count is refused.
TEST_P(CardPin, IsCountedByKeyPressesAndShownAsStars) {
    const PinCase& c = GetParam();
    enter(1, 140);
    reachPinEntry();
    type(c.keys);
    EXPECT_EQ(entry->string(), c.shown);
    type("K");
    const int ok = now() - 1;
    EXPECT_TRUE(traced(stamp(ok) + " input off"));
    if (c.accepted) {
        EXPECT_EQ(message->string(), "Processing.");
        runTo(2.0, ok);
        EXPECT_EQ(message->string(), L::kPaymentSuccessful);
        EXPECT_TRUE(traced(stamp(ok + 120) + " input on"));
        return;
    }
    EXPECT_TRUE(tracedPrefix(stamp(ok) + " sound play \"PS_CheckingPin.mp3\""));
    EXPECT_EQ(entry->string(), L::kInvalidPin);
    runTo(3.0 - 1.0 / 60, ok);
    EXPECT_FALSE(eng().dispatcher().isEnabled());
    EXPECT_EQ(entry->string(), L::kInvalidPin);
    runTo(3.0, ok);
    EXPECT_TRUE(traced(stamp(ok + 180) + " input on"));
    EXPECT_TRUE(tracedPrefix(stamp(ok + 180) + " sound play \"EnterPin.mp3\""));
    EXPECT_EQ(message->string(), L::kEnterPin);
    EXPECT_EQ(entry->string(), "");
    EXPECT_EQ(pay->entryMode, 0);
    // And the next try starts from nothing.
    type("1234K");
    EXPECT_EQ(message->string(), "Processing.");
}

// A fifth press still counts, so 12345 is refused instead of being cut to four; a sixth is
// dropped, and 123456 shows five stars. C sets the count back to 0, so the four presses after it
// are accepted.
INSTANTIATE_TEST_SUITE_P(Card, CardPin,
                         ::testing::Values(PinCase{"FourPresses", "9999", "****", true},
                                           PinCase{"ThreePresses", "123", "***", false},
                                           PinCase{"FivePresses", "12345", "*****", false},
                                           PinCase{"SixPressesStayFive", "123456", "*****", false},
                                           PinCase{"FiveThenClearThenFour", "12345C1234", "****",
                                                   true},
                                           PinCase{"Nothing", "", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PaymentTest, TheFourthStarPointsTheRingAtOk) {
    enter(1, 140);
    reachPinEntry();
    fe::Sprite* ring = findSprite(hint, "RoundHint.png");
    type("123");
    runTo(0.2, now());
    EXPECT_GT(ring->position().x, 10000);
    type("4");
    runTo(0.1, now());
    EXPECT_EQ(ring->position(), L::kKeys[L::kKeyOk]);
    // The next key press puts it away again.
    type("5");
    EXPECT_GT(ring->position().x, 10000);
}

TEST_F(PaymentTest, AnAcceptedPinRunsProcessingThenTheReceiptThenPaysAt6_5S) {
    enter(1, 140);
    reachPinEntry();
    type("1234K");
    const int ok = now() - 1;
    struct Sample {
        double t;
        const char* message;
        Vec2 receipt;
    };
    // A dot is added each 0.5 s until the success text at 2.0 s. The receipt waits until 2.1 s,
    // then rises from y 499 to 800 in 0.8 s, so at 2.5 s it is halfway: (499 + 800) / 2 = 649.5.
    // Two more moves of 0.8 s bring it to (795, 353) at 4.5 s, where it stays.
    const Sample samples[] = {{0, "Processing.", {388, 499}},
                              {0.5, "Processing..", {388, 499}},
                              {1.0, "Processing...", {388, 499}},
                              {1.5, "Processing....", {388, 499}},
                              {2.0, "Payment Successful", {388, 499}},
                              {2.1, "Payment Successful", {388, 499}},
                              {2.5, "Payment Successful", {388, 649.5f}},
                              {2.9, "Payment Successful", {388, 800}},
                              {3.7, "Payment Successful", {895, 800}},
                              {4.5, "Payment Successful", {795, 353}},
                              {6.5, "Payment Successful", {795, 353}}};
    for (const Sample& s : samples) {
        runTo(s.t, ok);
        EXPECT_EQ(message->string(), s.message) << "at " << s.t;
        EXPECT_NEAR(receipt->position().x, s.receipt.x, 1e-3) << "at " << s.t;
        EXPECT_NEAR(receipt->position().y, s.receipt.y, 1e-3) << "at " << s.t;
    }
    const std::vector<std::string> expected = {
        stamp(ok) + " input off", stamp(ok) + " sound stopall", stamp(ok + 120) + " input on",
        stamp(ok + 390) + " sound stopall"};
    for (const std::string& line : expected) EXPECT_TRUE(traced(line)) << line;
    EXPECT_TRUE(tracedPrefix(stamp(ok) + " sound play \"ProcessingWait.mp3\""));
    EXPECT_TRUE(tracedPrefix(stamp(ok + 120) + " sound play \"PS_Success.mp3\""));
    EXPECT_TRUE(tracedPrefix(stamp(ok + 390) + " sound play \"PaymentSucessfull.mp3\""));
    EXPECT_EQ(PaymentType, 3);
    runTo(6.5 + 0.7, ok);
    EXPECT_TRUE(traced(stamp(ok + 432) + " host showInterstitial"));
    runTo(7.5, ok);
    EXPECT_FLOAT_EQ(donePanel->scaleX(), 1);
    // A card payment leaves the bill as it was; cash counts it down to 0.
    EXPECT_EQ(TotalPrice, 140);
}

TEST_F(PaymentTest, PaymentTypeTurnsThreeAt6_5SAndTheKeysStayDeadUntilThen) {
    enter(1, 140);
    reachPinEntry();
    type("1234K");
    const int ok = now() - 1;
    runTo(2.0, ok);
    // Input is on again from 2.0 s, so the taps below do reach the screen, and it is the keypad
    // itself that must ignore them.
    ASSERT_TRUE(eng().dispatcher().isEnabled());
    const int sounds = tracedCount("sound play");
    // The bill is paid: a second PIN must not start a second payment.
    type("5678K");
    type("C");
    EXPECT_EQ(tracedCount("sound play"), sounds);
    EXPECT_EQ(entry->string(), "");
    EXPECT_EQ(message->string(), L::kPaymentSuccessful);
    runTo(6.5 - 1.0 / 60, ok);
    EXPECT_EQ(PaymentType, 1);
    runTo(6.5, ok);
    EXPECT_EQ(PaymentType, 3);
    // One processing voice belongs to the amount and one to the PIN; a third would mean that a
    // second payment had begun.
    EXPECT_EQ(tracedCount("ProcessingWait.mp3"), 2);
}

TEST_F(PaymentTest, BackgroundInTheMiddleOfProcessingResumesWhereItStopped) {
    enter(1, 140);
    reachPinEntry();
    type("1234K");
    const int ok = now() - 1;
    runTo(1.0, ok);
    ASSERT_EQ(message->string(), "Processing...");
    app.applicationDidEnterBackground();
    advance(600);
    EXPECT_EQ(message->string(), "Processing...");
    EXPECT_EQ(receipt->position(), (Vec2{388, 499}));
    app.applicationWillEnterForeground();
    EXPECT_TRUE(tracedCount("sound pauseall") == 1 && tracedCount("sound resumeall") == 1);
    // The break adds nothing to the screen's clock: the fourth dot still comes 1.5 s of game time
    // after OK, not sooner and not later.
    runTo(1.5 - 1.0 / 60, ok);
    EXPECT_EQ(message->string(), "Processing...");
    runTo(1.5, ok);
    EXPECT_EQ(message->string(), "Processing....");
    runTo(2.0, ok);
    EXPECT_EQ(message->string(), L::kPaymentSuccessful);
    runTo(6.5 - 1.0 / 60, ok);
    EXPECT_EQ(PaymentType, 1);
    runTo(6.5, ok);
    EXPECT_EQ(PaymentType, 3);
}

// A whole card payment on an engine of its own: first a wrong amount, then the bill, then
// `pin`, with the runner's dump after every key press; returns its trace.
std::string cardPaymentTrace(const std::string& wrongAmount, const std::string& pin) {
    struct Run : PaymentTest {
        // The test class is abstract without a TestBody, so an empty one makes it possible to
        // create a Run; the using lines open protected members to the function outside.
        void TestBody() override {}
        using PaymentTest::enter;
        using PaymentTest::runTo;
        using PaymentTest::traceOut;
        void typeAndDump(const std::string& keys) {
            for (const char k : keys) {
                type(std::string(1, k));
                for (const std::string& line : fe::dumpTree(*scene()))
                    eng().trace().line("node", line);
            }
        }
        void pay(const std::string& amount, const std::string& pinKeys) {
            enter(1, 140);
            at(1.0);
            insertCard();
            typeAndDump(amount + "K");
            runTo(2.0, now());
            typeAndDump("140K");
            runTo(2.0, now());
            typeAndDump(pinKeys + "K");
            runTo(8.0, now());
        }
    };
    // Built by hand, so the test framework calls neither SetUp nor TearDown on it; `enter`
    // launches the game and each call gets a fresh engine and trace.
    Run run;
    run.pay(wrongAmount, pin);
    return run.traceOut.str();
}

TEST(CardPrivacy, TwoRunsTypingDifferentAmountsAndPinsAtTheSameTimesLeaveIdenticalTraces) {
    // The runs must differ in digits alone. Both wrong amounts have four keys and don't read 140
    // on the way, so neither sets off the pay voice; both PINs have four presses and are accepted.
    // Equal key counts keep the frames, and so the stamps, equal.
    const std::string first = cardPaymentTrace("0140", "1234");
    const std::string second = cardPaymentTrace("9876", "9870");
    EXPECT_EQ(first, second);
    // The keypad's touches are logged, with no coordinates.
    EXPECT_NE(first.find("log Vec2(POSX*masked,POSY*masked)"), std::string::npos);
    for (const Vec2& key : L::kKeys) {
        const std::string spelled = fe::formatString(
            "Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(key.x), static_cast<double>(key.y));
        EXPECT_EQ(first.find(spelled), std::string::npos) << spelled;
    }
    // The dumps are there, the machine's message among them; its entry and keys say nothing.
    EXPECT_NE(first.find(fe::formatString("text=\"%s\"", L::kEnterPin)), std::string::npos);
    EXPECT_NE(first.find(" label private=1"), std::string::npos);
    EXPECT_NE(first.find(" sprite private=1"), std::string::npos);
    EXPECT_NE(first.find("host showInterstitial"), std::string::npos);
}

// ---- Text in its box ----

// The dearest cart: the eight highest prices.
int largestBill() {
    std::vector<int> prices;
    for (int n = 1; n <= L::kItemCount; ++n) prices.push_back(L::kItems[n].price);
    // Sorted from the highest price down, the first kCartSlots entries add up to the bill with the
    // widest text, which the two width tests use.
    std::sort(prices.begin(), prices.end(), std::greater<>());
    int bill = 0;
    for (int i = 0; i < L::kCartSlots; ++i) bill += prices[static_cast<std::size_t>(i)];
    return bill;
}

void expectInsideTheWindow(const fe::Label* label) {
    const fe::Rect box = label->boundingBox();
    EXPECT_GE(box.minX(), 0) << label->string();
    EXPECT_LE(box.maxX(), 1024) << label->string();
}

TEST_F(PaymentTest, EveryLineOfTheCardMachineStaysOnOneLineOfItsBox) {
    enter(1, largestBill());
    // Each label is paired with the texts it has to hold. Typed input is stood for by its longest
    // form: kAmountDigits eights for an amount and kPinStars stars for a PIN.
    const std::vector<std::pair<fe::Label*, std::vector<std::string>>> lines = {
        {message,
         {L::kInsertCard, L::kEnterAmount, L::kEnterPin, L::kPaymentSuccessful, L::kProcessing[0],
          L::kProcessing[1], L::kProcessing[2], L::kProcessing[3]}},
        {entry,
         {L::kInvalidAmount, L::kInvalidPin, std::string(L::kAmountDigits, '8'),
          std::string(L::kPinStars, '*')}}};
    for (const auto& [label, texts] : lines) {
        fe::Font* font = eng().fonts().get(label->fontFile());
        ASSERT_TRUE(font->valid()) << label->fontFile();
        const float width = label->contentSize().width;
        for (const std::string& text : texts) {
            const fe::TextLayout layout = font->layout(text, label->fontSize(), width);
            EXPECT_EQ(layout.lines.size(), 1u) << "\"" << text << "\" wraps";
            EXPECT_LE(layout.size.width, width) << text;
        }
    }
    expectInsideTheWindow(findLabel(cardPanel, L::kAmountLabel));
}

TEST_F(PaymentTest, TheLongestBillLinesStayInsideTheWindow) {
    enter(2, largestBill());
    expectInsideTheWindow(billLabel);
    at(1.0);
    // Paying the smallest note switches the label to its longer wording while the amount stays
    // almost as high as it can be.
    payNote(1);
    EXPECT_EQ(billLabel->string(), fe::formatString("Amount Remaining : %d $", largestBill() - 1));
    expectInsideTheWindow(billLabel);
}

TEST_F(PaymentTest, TheKeypadRestsWhileTheExitPopupShowsAndGoesOnAfterNo) {
    enter(1, 140);
    at(1.0);
    insertCard();
    // The amount is split around the popup: 14 before it, and 0 and OK after it. The final OK is
    // accepted as 140, which shows that the entry was kept and the keys pressed meanwhile were
    // not.
    type("14");
    backKey();
    advance();
    ASSERT_TRUE(isExitShow);
    const int sounds = tracedCount("sound play");
    type("0K");
    EXPECT_EQ(tracedCount("sound play"), sounds);
    EXPECT_EQ(entry->string(), "14");
    tapAt(panel_layout::kNo);
    EXPECT_FALSE(isExitShow);
    type("0K");
    EXPECT_EQ(message->string(), "Processing.");
}

TEST_F(PaymentTest, WhileTheExitPopupShowsNeitherNotesNorTheCardReact) {
    enter(2, 40);
    at(1.0);
    // Setting the flag without opening a popup shows that the screen goes by the flag: with it
    // set, the touch isn't even logged.
    isExitShow = true;
    payNote(20);
    EXPECT_EQ(TotalPrice, 40);
    EXPECT_EQ(tracedCount("tool_pick_up"), 0);
    EXPECT_EQ(tracedCount("log Vec2"), 0);
}

}  // namespace
}  // namespace fbtest
