// Tools 5 to 7: the plucker pulls the three broken strings and a new one slides in for each,
// the screwdriver turns bolt 2 and then bolts 1 and 3 by themselves, and the pin picker moves
// the pin to its new place, which finishes the repair.

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/effects/hint.h"
#include "game/repair/guitar_repair.h"

using namespace fretbloom::engine;
using namespace repair;
namespace act = fretbloom::engine::actions;

namespace {
// A broken string still to pull, a new string in place, a pin not yet taken.
constexpr int kWhole = 255;
// At 254 the pin looks no different from 255, yet it fails the kWhole test in dragPinPicker, so it
// can be picked up once only.
constexpr int kPinTaken = 254;
}  // namespace

// Two sprites share the pin's picture, one at the old spot and one at the new. Placing the pin
// hides the first and shows the second, so dragPinPicker has no pin sprite to carry.
void Guitar_Repair::buildPins() {
    m_pin = addSprite("GR_Pin.png", kPin, 0);
    m_pinPlace = addSprite("GR_Pin.png", kPinPlace, 0);
    m_pinPlace->setVisible(false);
}

// Each string has three sprites whose opacities record its progress. The plucker fades the broken
// one out and the new one in, and turnBolt later swaps the new one for the fitted one. The new
// string starts where the broken one lies, because dragPlucker slides it from there to
// kNewStringEnd.
void Guitar_Repair::buildStringsAndBolts() {
    m_pluckerMarker = addSprite("GR_Hint.png", kPluckerMarker, 0);
    m_pluckerMarker->setVisible(false);
    for (int n = 1; n <= kStrings; ++n) {
        m_fittedString[n] = addSprite(formatString("GR_FitWire_%d.png", n), kFittedString, 4);
        // Fitted string 1 shows from the start; 2 and 3 stay at 0 until turnBolt fades them in.
        m_fittedString[n]->setOpacity(n == 1 ? 255 : 0);
        m_brokenString[n] = addSprite(formatString("GR_BrokenWire_%d.png", n), kBrokenString[n], 4);
        m_newString[n] = addSprite(formatString("GR_JointWire_%d.png", n), kBrokenString[n], 4);
        m_newString[n]->setOpacity(0);
        m_stringTarget[n] = addSprite("LS_CloseBtn.png", kStringTarget[n], 0, kStringTargetScale);
        m_stringTarget[n]->setVisible(false);
        m_pullAnchor[n] = addSprite("LS_CloseBtn.png", kPullAnchor, 0, kStringTargetScale);
    }
    m_screwdriverMarker = addSprite("GR_Hint.png", kScrewdriverMarker, 0, kScrewdriverMarkerScale);
    m_screwdriverMarker->setVisible(false);
    for (int b = 1; b <= kStrings; ++b) m_bolt[b] = addSprite("GuitarBolt.png", kBolt[b], 0);
}

// ---- Tool 5: plucker ----

void Guitar_Repair::dragPlucker(Vec2 at) {
    m_heldPlucker->setPosition(at);
    moveTip(at, kPluckerTip);
    for (int i = 1; i <= kStrings; ++i) {
        // A string that has faded below 255 no longer counts, so going over its target again
        // starts nothing.
        if (!tipTouches(m_stringTarget[i]) || m_brokenString[i]->opacity() != kWhole) continue;
        engine().audio().stopAllEffects();
        engine().audio().playEffect("plucker pick.mp3");
        m_pluckerMarker->setVisible(false);
        // The tool leaves the finger while the string is pulled; stringEnd hands it back if
        // strings remain.
        toolHeld = false;
        m_heldPlucker->setPicture("GR_useTool_5_2.png");
        m_heldPlucker->runAction(
            act::sequence(act::delay(0.1f), act::moveTo(2.5f, m_pullAnchor[i]->position())));
        // stringEnd takes no argument and learns from this index which string has arrived, so it
        // must be set before the sequence ends.
        wireIndex = i;
        m_brokenString[i]->runAction(act::sequence(act::delay(0.2f), act::fadeTo(0.5f, 0)));
        const Vec2 end = kNewStringEnd[i];
        // The string takes 1.5 s to appear and 1.0 s to slide, so stringEnd runs 2.5 s after the
        // touch.
        m_newString[i]->runAction(act::sequence(act::fadeTo(1.5f, kWhole),
                                                act::moveTo(1.0f, {POSX * end.x, POSY * end.y}),
                                                act::callFunc([this] { stringEnd(); })));
    }
    for (int i = 1; i <= kStrings; ++i)
        log("value of join wire1 is-->%d", m_newString[i]->opacity());
}

void Guitar_Repair::stringEnd() {
    m_newString[wireIndex]->setOpacity(kWhole);
    m_heldPlucker->setPicture("GR_useTool_5_1.png");
    m_heldPlucker->runAction(act::moveTo(0.5f, {POSX * kPluckerRest.x, POSY * kPluckerRest.y}));
    // Set before the check below, so that its early return leaves the plucker in use for the next
    // string.
    toolHeld = true;
    // The strings may be pulled in any order. After 3 and 1, string 2 still reads 0 and the loop
    // returns; after the third pull all read 255 and the tool is finished.
    for (int i = 1; i <= kStrings; ++i) {
        if (m_newString[i]->opacity() != kWhole) return;
    }
    toolHeld = false;
    m_heldPlucker->runAction(toIcon(5));
    showIconLater(5);
    markDone(5);
}

// ---- Tool 6: screwdriver ----

void Guitar_Repair::dragScrewdriver(Vec2 at) {
    m_heldScrewdriver->setPosition(at);
    moveTip(at, kScrewdriverTip);
    // Bolt 2 is the only trigger; touching bolt 1 or 3 first does nothing.
    if (!tipTouches(m_bolt[2])) return;
    m_screwdriverMarker->setVisible(false);
    m_screwdriverMarker->setOpacity(0);
    toolHeld = false;
    turnBolt(2);
    // Bolts 1 and 3 follow by themselves; the background holds their timing.
    m_background->stopAllActions();
    // Counted from the touch, bolt 2 turns at 0 s, bolt 1 at 5 s, bolt 3 at 10 s, and endBolts
    // runs at 15 s. Bolts 2 and 1 make two turns of 2.5 s, which fill one 5 s delay exactly, so a
    // change to their turns affects these delays too.
    m_background->runAction(act::sequence(act::delay(5), act::callFunc([this] { turnBolt(1); }),
                                          act::delay(5), act::callFunc([this] { turnBolt(3); }),
                                          act::delay(5), act::callFunc([this] { endBolts(); })));
}

void Guitar_Repair::turnBolt(int bolt) {
    engine().audio().stopAllEffects();
    engine().audio().playEffect("screw_driver.mp3");
    m_heldScrewdriver->setPosition(POSX * kScrewdriverAt[bolt].x, POSY * kScrewdriverAt[bolt].y);
    // Each rotate-to 720 adds one clockwise turn from wherever the bolt stands.
    m_bolt[bolt]->runAction(act::repeat(act::rotateTo(2.5f, 720), kBoltTurns[bolt]));
    // Bolt and string share a number. The two fades last 0.5 s each, so the fitted string replaces
    // the new one without a gap.
    m_fittedString[bolt]->runAction(act::fadeTo(0.5f, kWhole));
    m_newString[bolt]->runAction(act::fadeTo(0.5f, 0));
}

void Guitar_Repair::endBolts() {
    markDone(6);
    m_heldScrewdriver->runAction(toIcon(6));
    showIconLater(6);
}

// ---- Tool 7: pin picker ----

void Guitar_Repair::dragPinPicker(Vec2 at) {
    m_heldPinPicker->setPosition(at);
    moveTip(at, kPinPickerTip);
    if (tipTouches(m_pin) && m_pin->opacity() == kWhole) {
        engine().audio().stopAllEffects();
        engine().audio().playEffect("plucker pick.mp3");
        m_heldPinPicker->setPicture("GR_useTool_7_1.png");
        // From the next move on the first branch fails, which lets the place test below run even
        // while the tip is still near the old spot.
        m_pin->setOpacity(kPinTaken);
        pinPicked = true;
        m_hint->HideRoundHint();
        m_hint->ShowRoundHint(0.3f, {POSX * kPinPlace.x, POSY * kPinPlace.y});
    } else if (pinPicked && tipTouches(m_pinPlace)) {
        m_hint->HideRoundHint();
        toolHeld = false;
        m_heldPinPicker->setPicture("GR_useTool_7_2.png");
        m_pin->runAction(act::sequence(act::hide(), act::fadeTo(0.5f, 0)));
        // The call-back follows show(), so the pin is visible in its place before endPin sends the
        // tool home.
        m_pinPlace->runAction(act::sequence(act::show(), act::callFunc([this] { endPin(); })));
    }
}

void Guitar_Repair::endPin() {
    pinPicked = false;
    m_heldPinPicker->runAction(toIcon(7));
    // The celebration is passed on as the follow-up, so it waits until the icon is back in the
    // panel.
    showIconLater(7, [this] { celebrate(); });
    markDone(7);
}
