/*
 * Lets the player out of an activity: the back button and the back key both end in Level_page(),
 * which adds the exit popup as a child of this panel. The global isExitShow ties the parts
 * together, since it stops a second popup and silences the panel's touches. A separate timed block
 * covers only the back button just after the panel appears.
 */
#include "game/screens/setting_penal.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"
#include "game/screens/exit_popoup_view.h"
#include "game/screens/panel_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "setting_penal",
                    .writesRectads = false,
                    .listeners = true,
                    .commons = {},
                    .perFrame = true,
                    .touchOn = false};
// The back button reacts only while it carries this tag.
constexpr int kBackActive = 10;
}  // namespace

setting_penal::setting_penal() : Overlay(kRow) {}

// The flag is global and outlives a panel, so each new one clears it; a leftover true would keep
// touches and the popup shut off.
void setting_penal::beforeCommonChildren() {
    isExitShow = false;
    m_buttonScale = isIphone5 ? 0.9f : 1.0f;
}

void setting_penal::buildContent() {
    engine().audio().preloadEffects({"buttons.mp3"});
    m_back = Sprite::create("Setting_Back.png");
    m_back->setPosition(POSX * panel_layout::kBack.x, POSY * panel_layout::kBack.y);
    m_back->setScale(POSX * m_buttonScale, POSY * m_buttonScale);
    m_back->setTag(kBackActive);
    addChild(m_back, 4);

    m_moreApps = scaledSprite(
        "Setting_4.png", {POSX * panel_layout::kMoreApps.x, POSY * panel_layout::kMoreApps.y}, 0);

    m_touchBlock = true;
    scheduleOnce([this] { Touch_true(); }, 1.5f, "Touch_true");
}

// Sets the flag itself, so a second press of button or key returns at the first line.
void setting_penal::Level_page() {
    if (isExitShow) return;
    if (ExitPopoupView* popup = ExitPopoupView::create()) addChild(popup, 100);
    isExitShow = true;
    engine().store().setBool("rectads", true);
    engine().store().flush();
}

void setting_penal::more_app() {
    callHostActivity("showMore");
}

void setting_penal::Touch_true() {
    m_touchBlock = false;
}

// Runs until something stops the button's actions. It leaves the tag alone, and the tag is what
// the touch test checks.
void setting_penal::level_btn_effect() {
    m_back->runAction(act::repeatForever(
        act::sequence(act::scaleTo(0.3f, scaleAvg * 0.95f), act::scaleTo(0.3f, scaleAvg))));
}

void setting_penal::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    // The more-apps button works from the start; the back button waits out the block.
    if (m_moreApps->boundingBox().containsPoint(at)) {
        engine().audio().playEffect("buttons.mp3");
        m_moreApps->runAction(act::sequence(act::scaleTo(0.3f, POSX * 0.95f, POSY * 0.95f),
                                            act::scaleTo(0.3f, POSX, POSY)));
        scheduleOnce([this] { more_app(); }, 0.4f, "more_app");
    }
    // Three conditions must hold: the touch is inside the box, the 1.5 s block is over and the tag
    // is still kBackActive.
    if (m_back->boundingBox().containsPoint(at) && !m_touchBlock && m_back->tag() == kBackActive) {
        engine().audio().playEffect("buttons.mp3");
        Level_page();
    }
}

void setting_penal::onKeyReleased(int keyCode, Event* event) {
    (void)event;
    // The touch block is not consulted, so the key opens the popup even in the first 1.5 s.
    if (keyCode == kKeyBack) Level_page();
}
