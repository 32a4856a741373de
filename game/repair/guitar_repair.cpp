// The bench: set-up, the panel and its paging, picking a tool and putting it back, the probes,
// the sound throttle, unlocking the next tool and the final celebration.

#include "game/repair/guitar_repair.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"
#include "game/screens/setting_penal.h"

using namespace fretbloom::engine;
using namespace repair;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "Guitar_Repair",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::SettingPenal, 500},
                                {CommonChild::ViewScale, 100},
                                {CommonChild::Particle, 100},
                                {CommonChild::Hint, 200}},
                    .perFrame = true,
                    .touchOn = true};
}  // namespace

Guitar_Repair::Guitar_Repair() : Screen(kRow) {}

Sprite* Guitar_Repair::addSprite(const std::string& picture, Vec2 at, int z, float scale) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(POSX * at.x, POSY * at.y);
    sprite->setScale(scaleAvg * scale);
    addChild(sprite, z);
    return sprite;
}

Sprite* Guitar_Repair::addProbe(int z) {
    Sprite* probe = addSprite("LS_CloseBtn.png", {}, z, kProbeScale);
    probe->setPosition(kProbePark);
    probe->setVisible(false);
    return probe;
}

Sprite* Guitar_Repair::addHeld(const char* picture) {
    Sprite* held = addSprite(picture, {}, 50);
    held->setPosition(kOffWindow);
    return held;
}

void Guitar_Repair::buildContent() {
    engine().audio().preloadEffects({"buttons.mp3", "drop.mp3", "glue.mp3", "paint sound.mp3",
                                     "plucker pick.mp3", "screw_driver.mp3", "tissue-rub.mp3",
                                     "well-done.mp3", "completion.mp3"});
    buildBench();
    buildPins();
    buildSpotMarkers();
    m_heldSpray = addHeld("GR_Tool1_use_1.png");
    m_heldTissue = addHeld("GR_useTool_2.png");
    m_brushProbe = addProbe(50);
    buildCleaningPaintingGluing();
    buildStringsAndBolts();
    m_heldPlucker = addHeld("GR_useTool_5_1.png");
    m_heldScrewdriver = addHeld("GR_useTool_6_1.png");
    m_heldPinPicker = addHeld("GR_useTool_7_2.png");
    touchLogCount = 1;
}

void Guitar_Repair::buildBench() {
    m_background =
        scaledSprite("GuitarRepair_bg.png", {POSX * kBackground.x, POSY * kBackground.y});
    m_panel = addSprite("GR_Panel.png", kPanel, 0);
    m_nextPage = addSprite("GR_NextBtn.png", kNextPage, 0);
    m_prevPage = addSprite("GR_PrevBtn.png", kPrevPage, 0);

    for (int i = 1; i <= kTools; ++i) m_disc[i] = addSprite("GR_ToolRound.png", kDisc[i], 0);
    for (int i = 1; i <= kTools; ++i) {
        const Size disc = m_disc[i]->contentSize();
        m_doneMark[i] = Sprite::create("GR_DoneBtn.png");
        m_doneMark[i]->setPosition(disc.width / 2 + kDoneMarkOffset.x * POSX,
                                   disc.height / 2 + kDoneMarkOffset.y * POSY);
        m_doneMark[i]->setScale(scaleAvg);
        m_doneMark[i]->setVisible(false);
        m_disc[i]->addChild(m_doneMark[i], 0);
    }
    for (int i = 1; i <= kTools; ++i) {
        m_icon[i] = addSprite(formatString("GR_Tool_%d.png", i), kIcon[i], 20);
        m_icon[i]->setOpacity(i == 1 ? kAvailable : kLocked);
    }
    // Page 1 up, with the next-page button the one that reacts.
    setPage(1);

    m_tipProbe = addProbe(10);
    m_pinkPart = addSprite("Guitar_Pinkpart.png", kPinkPart, 0);
    m_handle = addSprite("Guitar_Handle.png", kHandle, 0);
}

void Guitar_Repair::update(float dt) {
    (void)dt;
    unscheduleUpdate();
}

// ---- Paging ----

void Guitar_Repair::setPage(int page) {
    m_nextPage->setOpacity(page == 1 ? kAvailable : kPageInactive);
    m_prevPage->setOpacity(page == 1 ? kPageInactive : kAvailable);
    for (int i = 1; i <= kTools; ++i) {
        const float scale = (i <= kFirstPageTools) == (page == 1) ? 1.0f : 0.0f;
        m_disc[i]->setScale(scale);
        m_icon[i]->setScale(scale);
    }
}

// ---- Touches ----

void Guitar_Repair::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);

    if (m_nextPage->boundingBox().containsPoint(at) && m_nextPage->opacity() == kAvailable) {
        engine().audio().stopAllEffects();
        engine().audio().playEffect("buttons.mp3");
        setPage(2);
    } else if (m_prevPage->boundingBox().containsPoint(at) && m_prevPage->opacity() == kAvailable) {
        setPage(1);
    }

    // A hidden icon's tool is out of the panel, still finishing its job or flying home; picked
    // then, it would come back over a finished job and make it available again.
    for (int i = 1; i <= kTools; ++i) {
        if (m_icon[i]->boundingBox().containsPoint(at) && m_icon[i]->opacity() == kAvailable &&
            m_icon[i]->isVisible()) {
            selectedTool = i;
            toolHeld = true;
            pickTool(i, at);
        }
    }

    touchBrush(at);
}

void Guitar_Repair::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    // A finger dragging under the exit popup must not go on repairing the guitar.
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    if (!toolHeld) {
        if (brushHeld) dragBrush(at);
        return;
    }
    switch (selectedTool) {
        case 1:
            dragSpray(at);
            break;
        case 2:
            dragTissue(at);
            break;
        case 4:
            dragGlue(at);
            break;
        case 5:
            dragPlucker(at);
            break;
        case 6:
            dragScrewdriver(at);
            break;
        case 7:
            dragPinPicker(at);
            break;
        default:  // tool 3 works through the brush on the bench
            break;
    }
}

void Guitar_Repair::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    log("pos_dirt[%d]=Vec2(POSX*%2.0f,POSY*%2.0f);", touchLogCount, static_cast<double>(at.x),
        static_cast<double>(at.y));
    ++touchLogCount;
    if (!toolHeld) {
        if (brushHeld) releaseBrush();
        return;
    }
    putBack(selectedTool);
}

// ---- Picking and putting back ----

void Guitar_Repair::pickTool(int tool, Vec2 at) {
    switch (tool) {
        case 1:
            for (int d = 1; d <= kSpots; ++d) m_sprayMarker[d]->setVisible(true);
            break;
        case 2:
            for (int d = 1; d <= kSpots; ++d) m_rubMarker[d]->setVisible(true);
            break;
        case 3:
            m_icon[3]->setOpacity(kLocked);
            m_brush->runAction(act::fadeTo(0.2f, 255));
            m_paintPot->runAction(act::fadeTo(0.2f, 255));
            return;
        case 4:
            m_hint->HideHandHint();
            m_standShadow->setVisible(true);
            // The glue drag tests its nozzle before moving it: a tip left over the glue line by an
            // earlier lift would glue from the panel.
            moveTip(at, kGlueTip);
            break;
        case 5:
            m_hint->HideHandHint();
            m_pluckerMarker->setVisible(true);
            break;
        case 6:
            m_hint->HideHandHint();
            m_screwdriverMarker->setVisible(true);
            break;
        case 7: {
            // A pin taken before the last put-back is still in the picker: ring its new place.
            const Vec2 goal = pinPicked ? kPinPlace : kPin;
            m_hint->ShowRoundHint(0.3f, {POSX * goal.x, POSY * goal.y});
            break;
        }
        default:
            return;
    }
    m_icon[tool]->setVisible(false);
    // Tools 5 to 7 show their icon before they are home: taken again then, the tool leaves its
    // way home, whose end would hide it and let go of it in the child's hand. (Their sprites
    // carry no job's end; the spray, tissue and glue tool do, so theirs run on.)
    if (tool > 4) heldTool(tool)->stopAllActions();
    heldTool(tool)->setPosition(at);
    heldTool(tool)->setVisible(true);
}

act::ActionPtr Guitar_Repair::toIcon(int tool) const {
    return act::sequence(act::moveTo(0.5f, m_icon[tool]->position()), act::hide());
}

void Guitar_Repair::putBack(int tool) {
    Sprite* held = heldTool(tool);
    if (held == nullptr) return;  // tool 3 leaves nothing in the hand
    if (tool <= 4) {
        Sprite** markers = tool == 1 ? m_sprayMarker : tool == 2 ? m_rubMarker : nullptr;
        held->runAction(act::sequence(toIcon(tool), act::callFunc([this, tool, markers] {
                                          m_icon[tool]->setVisible(true);
                                          toolHeld = false;
                                          m_icon[tool]->setOpacity(kAvailable);
                                          if (markers == nullptr) return;
                                          for (int d = 1; d <= kSpots; ++d)
                                              markers[d]->setVisible(false);
                                      })));
        return;
    }
    // Tools 5 to 7 show their icon again while they are still flying home.
    if (tool == 6) m_screwdriverMarker->setVisible(false);
    held->runAction(act::sequence(toIcon(tool), act::callFunc([this] { toolHeld = false; })));
    showIconLater(tool);
    m_icon[tool]->setOpacity(kAvailable);
    if (tool == 5) m_pluckerMarker->setVisible(true);
}

Sprite* Guitar_Repair::heldTool(int tool) const {
    Sprite* const held[kTools + 1] = {nullptr,           m_heldSpray,    m_heldTissue,
                                      nullptr,           m_heldGlue,     m_heldPlucker,
                                      m_heldScrewdriver, m_heldPinPicker};
    return held[tool];
}

void Guitar_Repair::showIconLater(int tool, std::function<void()> then) {
    act::ActionPtr shown = act::sequence(act::delay(0.2f), act::show());
    if (then) shown = act::sequence(std::move(shown), act::callFunc(std::move(then)));
    m_icon[tool]->runAction(std::move(shown));
}

// ---- Probes ----

void Guitar_Repair::moveTip(Vec2 at, Vec2 offset) {
    m_tipProbe->setPosition(at.x + offset.x * POSX, at.y + offset.y * POSY);
}

bool Guitar_Repair::tipTouches(const Sprite* sprite) const {
    return m_tipProbe->boundingBox().intersectsRect(sprite->boundingBox());
}

// ---- Sound throttle ----

void Guitar_Repair::workingSound(const char* file, float slice) {
    if (soundBusy) return;
    soundBusy = true;
    loopSoundId = static_cast<unsigned int>(engine().audio().playEffect(file));
    scheduleOnce([this] { resetSnd(); }, slice, "resetSnd");
}

void Guitar_Repair::resetSnd() {
    soundBusy = false;
    engine().audio().stopEffect(static_cast<int>(loopSoundId));
}

// ---- Unlocking and celebration ----

void Guitar_Repair::burst(float delay) {
    m_particle->showParticle(m_background->position(), false, delay);
}

void Guitar_Repair::markDone(int tool) {
    m_doneMark[tool]->setVisible(true);
    // Tool 3's icon went back to locked when it was picked and stays so.
    if (tool != 3) m_icon[tool]->setOpacity(kDone);
    if (tool < kTools) m_icon[tool + 1]->setOpacity(kAvailable);
}

void Guitar_Repair::celebrate() {
    m_particle->showParticle(m_background->position(), true, 0.5f);
    m_settingPenal->level_btn_effect();
    engine().audio().playEffect("well-done.mp3");
}
