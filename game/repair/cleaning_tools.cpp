// Tools 1 to 4: the spray wets four dirt spots, the tissue rubs them away, the brush paints
// over three scratches, and the glue tool mends the stand and then the two bites of the disk.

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
// A spray target's opacity: not yet sprayed, sprayed.
constexpr int kDry = 255;
// The targets are built hidden, so their opacity serves as a flag, and one below 255 is enough to
// tell.
constexpr int kSprayed = 254;
// Rubbing and painting take 17 off a step; below this the spot is cleared at once.
constexpr int kWearStep = 17;
// From 255, twelve steps leave 51, so the thirteenth contact clears the spot.
constexpr int kNearlyGone = 55;
}  // namespace

// A marker's visibility follows its tool being picked up or put back, while its opacity goes to 0
// once its spot is done. So picking the tool again does not bring back the marker of a finished
// spot.
void Guitar_Repair::buildSpotMarkers() {
    for (int d = 1; d <= kSpots; ++d) {
        m_sprayMarker[d] = addSprite("GR_Hint.png", kSpot[d].spray, 4);
        m_sprayMarker[d]->setVisible(false);
        m_rubMarker[d] = addSprite("GR_Hint.png", kSpot[d].spray, 4);
        m_rubMarker[d]->setVisible(false);
        m_liquid[d] = addSprite("GR_Tool1_Liquid.png", kSpot[d].spray, 4);
        m_liquid[d]->setVisible(false);
    }
}

void Guitar_Repair::buildCleaningPaintingGluing() {
    for (int d = 1; d <= kSpots; ++d) {
        const std::string dirt = formatString("Guitar_Dirt%d.png", d);
        m_dirt[d] = addSprite(dirt, kSpot[d].dirt, 0);
        // A hidden copy of the dirt, at its own scale, takes the nozzle's contact test and the
        // sprayed flag, so spraying leaves the dirt's own opacity to the tissue.
        m_sprayTarget[d] = addSprite(dirt, kSpot[d].dirt, 0, kSprayTargetScale);
        m_sprayTarget[d]->setVisible(false);
    }
    for (int l = 1; l <= kScratches; ++l) {
        m_scratch[l] = addSprite(formatString("GR_inj_%d.png", l), kScratch[l].scratch, 0);
        m_scratchMarker[l] = addSprite("GR_Hint.png", kScratch[l].marker, 4);
        m_scratchMarker[l]->setVisible(false);
    }
    m_paintPot = addSprite("GR_useTool_3_1.png", kPaintPot, 50);
    m_paintPot->setOpacity(0);
    m_brush = addSprite("GR_useool_brush.png", kBrushRest, 10);
    m_brush->setOpacity(0);
    m_brush->setRotation(kBrushTurn);

    m_heldGlue = addSprite("GR_useTool_4.png", kGlueToolStart, 50);

    m_brokenStand = addSprite("GuitarStand.png", kBrokenStand, 10);
    m_standShadow = addSprite("GuitarStand_shadow.png", kStandShadow, 10);
    m_standShadow->setVisible(false);
    m_repairedStand = addSprite("Guitarstandoriginal.png", kRepairedStand, 10);
    m_repairedStand->setOpacity(0);
    m_glueLine = addSprite("Guitar_Glueline.png", kGlueLine, 10);
    // Anchored at its bottom edge with height 0, the line grows upwards as the glue drag raises
    // its y scale.
    m_glueLine->setAnchorPoint({0.5f, 0});
    m_glueLine->setScale(1, 0);
    m_glueTarget = addSprite("Guitar_Glueline.png", kGlueTarget, 10, kGlueTargetScale);
    m_glueTarget->setVisible(false);

    for (int m = 1; m <= kDiskPieces; ++m) {
        const Vec2 at = (m == 2 || m == 3) ? kBitePlace[m] : kDiskStart[m];
        m_disk[m] = addSprite(formatString("GR_BrownDisk_%d.png", m), at, 0);
    }
    // Pieces 2 and 3 wait hidden at their start places; the end of the disk job slides them to
    // `kBitePlace`.
    for (int m : {2, 3}) {
        m_disk[m]->setPosition(POSX * kDiskStart[m].x, POSY * kDiskStart[m].y);
        m_disk[m]->setVisible(false);
    }
    m_disk[4]->setOpacity(0);
    m_disk[5]->setVisible(false);
    m_disk[6]->setVisible(false);
}

// ---- Tool 1: spray ----

void Guitar_Repair::dragSpray(Vec2 at) {
    m_heldSpray->setPosition(at);
    moveTip(at, kSprayTip);
    for (int d = 1; d <= kSpots; ++d) {
        if (!tipTouches(m_sprayTarget[d]) || m_sprayTarget[d]->opacity() != kDry) continue;
        sprayIndex = d;
        // With nothing held, further moves and the lift of the finger leave the spray to the
        // sequence below, which takes it home by itself.
        toolHeld = false;
        m_sprayTarget[d]->setOpacity(kSprayed);
        m_sprayMarker[d]->setOpacity(0);
        // The icon stays hidden until the tool is back, so the spray cannot be picked in
        // mid-flight. The test comes last: while spots remain the icon is still available for
        // another pick, otherwise it is set to done.
        m_heldSpray->runAction(act::sequence(
            act::rotateTo(0.5f, 20), act::delay(0.1f),
            act::animate({"GR_Tool1_use_1.png", "GR_Tool1_use_2.png"}, 0.2f, 1),
            act::callFunc([this] { drip(); }), act::delay(0.3f), act::rotateTo(0.2f, 0),
            act::moveTo(0.2f, m_icon[1]->position()), act::hide(), act::moveTo(0.2f, kOffWindow),
            act::callFunc([this] { m_icon[1]->setVisible(true); }),
            act::callFunc([this] { sprayTest(); })));
    }
}

void Guitar_Repair::drip() {
    engine().audio().playEffect("drop.mp3");
    const Vec2 end = kSpot[sprayIndex].drip;
    m_liquid[sprayIndex]->runAction(act::sequence(act::show(), act::fadeTo(0.2f, 250),
                                                  act::moveTo(0.5f, {POSX * end.x, POSY * end.y})));
}

void Guitar_Repair::sprayTest() {
    for (int d = 1; d <= kSpots; ++d) {
        if (m_sprayMarker[d]->opacity() != 0) return;
    }
    burst(0.2f);
    markDone(1);
}

// ---- Tool 2: tissue ----

void Guitar_Repair::dragTissue(Vec2 at) {
    m_heldTissue->setPosition(at);
    for (int d = 1; d <= kSpots; ++d) {
        // The whole tissue picture rubs, not the tip probe, and each move event in contact costs
        // one step.
        if (!m_heldTissue->boundingBox().intersectsRect(m_dirt[d]->boundingBox())) continue;
        workingSound("tissue-rub.mp3", 0.37f);
        Sprite* dirt = m_dirt[d];
        if (dirt->opacity() < kNearlyGone) {
            dirt->setOpacity(0);
            dirt->setScale(0);
            m_rubMarker[d]->setOpacity(0);
        } else {
            dirt->setOpacity(dirt->opacity() - kWearStep);
        }
        Sprite* liquid = m_liquid[d];
        if (liquid->opacity() < kNearlyGone) {
            liquid->setOpacity(0);
            liquid->setScale(0);
        } else {
            // Taken from the dirt's opacity, already lowered above, so the liquid stays a step
            // fainter: the first contact leaves the dirt at 238 and the liquid at 221. The liquid
            // is cleared on the twelfth contact and the dirt on the thirteenth, so this does not
            // go below 0.
            liquid->setOpacity(dirt->opacity() - kWearStep);
        }
    }
    for (int d = 1; d <= kSpots; ++d) {
        if (m_dirt[d]->opacity() != 0) return;
    }
    // Without this the lift of the finger would call putBack(), whose end makes the icon available
    // even for a finished job.
    toolHeld = false;
    m_heldTissue->runAction(act::sequence(act::delay(0.1f),
                                          act::moveTo(0.2f, m_icon[2]->position()), act::hide(),
                                          act::moveTo(0.2f, kOffWindow), act::callFunc([this] {
                                              burst(0.2f);
                                              toolHeld = false;
                                              m_icon[2]->setVisible(true);
                                              markDone(2);
                                          })));
}

// ---- Tool 3: brush ----

bool Guitar_Repair::allPainted() const {
    for (int l = 1; l <= kScratches; ++l) {
        if (m_scratch[l]->opacity() != 0) return false;
    }
    return true;
}

void Guitar_Repair::touchBrush(Vec2 at) {
    if (!m_brush->boundingBox().containsPoint(at) || m_brush->opacity() != 255) return;
    // The brush stays out a moment after the painting; taken up again then, it would end the
    // finished job a second time.
    if (allPainted()) return;
    for (int l = 1; l <= kScratches; ++l) m_scratchMarker[l]->setVisible(true);
    brushHeld = true;
    // Picking tool 3 from the panel set this, and its put-back clears nothing. Left true, it would
    // make onTouchesMoved() pass over the brush.
    toolHeld = false;
}

void Guitar_Repair::dragBrush(Vec2 at) {
    m_brush->setPosition(at);
    m_brushProbe->setPosition(at.x + kBrushTip.x * POSX, at.y + kBrushTip.y * POSY);
    for (int l = 1; l <= kScratches; ++l) {
        Sprite* scratch = m_scratch[l];
        if (!m_brushProbe->boundingBox().intersectsRect(scratch->boundingBox()) ||
            scratch->opacity() == 0) {
            continue;
        }
        if (scratch->opacity() < kNearlyGone) {
            scratch->setOpacity(0);
            m_scratchMarker[l]->setOpacity(0);
        } else {
            workingSound("paint sound.mp3", 0.37f);
            scratch->setOpacity(scratch->opacity() - kWearStep);
        }
    }
    if (!allPainted()) return;
    // Cleared so that this ending starts once and the lift does not send the brush home a second
    // time.
    brushHeld = false;
    m_brush->runAction(act::moveTo(0.5f, {POSX * kBrushRest.x, POSY * kBrushRest.y}));
    // The pot waits 0.7 s, by which time the brush, 0.5 s on its way, is back at rest.
    m_paintPot->runAction(act::sequence(act::delay(0.7f), act::fadeTo(0.5f, 0),
                                        act::callFunc([this] { endPainting(); })));
}

// The brush stays at full opacity, so it can be taken up again from the bench for the scratches
// that remain.
void Guitar_Repair::releaseBrush() {
    for (int l = 1; l <= kScratches; ++l) m_scratchMarker[l]->setVisible(false);
    m_brush->runAction(act::moveTo(0.5f, {POSX * kBrushRest.x, POSY * kBrushRest.y}));
}

void Guitar_Repair::endPainting() {
    burst(0.1f);
    m_brush->runAction(act::fadeTo(0.5f, 0));
    markDone(3);
}

// ---- Tool 4: glue, the stand and then the disk ----

void Guitar_Repair::dragGlue(Vec2 at) {
    // The target leaves the contact test once the stand is mended (scale 0).
    const bool standJob = m_glueTarget->scaleX() != 0;
    // Tested before the tool is moved, with the tip where the last move or the pick left it.
    if (standJob && tipTouches(m_glueTarget)) {
        m_brokenStand->setVisible(false);
        // Over the glue line the tool only slides up and down.
        m_heldGlue->setPosition(m_heldGlue->position().x, at.y);
        m_tipProbe->setPosition(m_tipProbe->position().x, at.y + kGlueTip.y * POSY);
        if (m_glueLine->scaleY() < 1.0f) {
            workingSound("glue.mp3", 0.37f);
            // Each move in contact adds 0.05, so about twenty fill the line; the next one in
            // contact ends the job.
            m_glueLine->setScaleY(m_glueLine->scaleY() + 0.05f);
        } else {
            toolHeld = false;
            m_glueLine->setScale(1);
            m_standShadow->runAction(act::fadeTo(0.5f, 0));
            m_repairedStand->runAction(act::fadeTo(0.5f, 255));
            m_glueLine->runAction(act::fadeTo(0.5f, 0));
            m_heldGlue->runAction(act::sequence(toIcon(4), act::callFunc([this] { endStand(); })));
        }
    } else {
        m_heldGlue->setPosition(at);
        moveTip(at, kGlueTip);
    }
    if (!diskPhase) return;

    for (int place : kGluePlaces) {
        if (!tipTouches(m_disk[place])) continue;
        workingSound("glue.mp3", 0.25f);
        for (int piece : {place, biteFor(place)}) {
            m_disk[piece]->runAction(
                act::sequence(act::delay(0.3f), act::show(), act::fadeTo(0.5f, 255)));
        }
    }
    // The show action runs 0.3 s after contact, so this passes on a later move than the one that
    // reached the last place.
    if (!m_disk[5]->isVisible() || !m_disk[6]->isVisible()) return;
    // Both flags fall together, so later moves cannot start the ending twice, nor the lift put the
    // tool back.
    diskPhase = false;
    toolHeld = false;
    m_heldGlue->runAction(act::sequence(toIcon(4), act::callFunc([this] { endDisks(); }),
                                        act::delay(1.0f), act::callFunc([this] { swapDisk(); })));
}

void Guitar_Repair::endStand() {
    m_icon[4]->setVisible(true);
    // Scale 0 is what dragGlue() reads as the stand being mended. The icon keeps its available
    // opacity, as the same tool is needed again for the disk.
    m_glueTarget->setScale(0);
    m_hint->HideHandHint();
    m_hint->OneWayHint(0.5f, m_icon[4]->position(), m_disk[2]->position());
    diskPhase = true;
}

void Guitar_Repair::endDisks() {
    m_icon[4]->setVisible(true);
    toolHeld = false;
    // The tool counts as done only now, after both of its jobs, and tool 5 unlocks with it.
    markDone(4);
    for (int bite : {2, 3}) {
        const Vec2 place = kBitePlace[bite];
        m_disk[bite]->runAction(
            act::sequence(act::delay(0.2f), act::moveTo(1.0f, {POSX * place.x, POSY * place.y})));
    }
}

void Guitar_Repair::swapDisk() {
    // The loop blanks piece 4 as well, so the line that shows it has to come after.
    for (int m = 1; m <= kDiskPieces; ++m) m_disk[m]->setOpacity(0);
    m_disk[4]->setOpacity(255);
}
