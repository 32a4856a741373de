/*
 * Shows a page with three buttons and acts on the first touch point. Setting up raises isExitShow
 * and the stored "rectads" flag, and the first yes or no lowers isExitShow, so one answer is taken
 * per page. Yes fades to a selection screen, no resets the stored flag and removes the page, and
 * more schedules a host call while the page stays open.
 */
#include "game/screens/exit_popoup_view.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"
#include "game/app/screen_flow.h"
#include "game/screens/panel_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "ExitPopoupView",
                    .writesRectads = false,
                    .listeners = true,
                    .commons = {},
                    .perFrame = true,
                    .touchOn = true};
using panel_layout::kButtonScaleX;
using panel_layout::kButtonScaleY;
}  // namespace

ExitPopoupView::ExitPopoupView() : Overlay(kRow) {}

void ExitPopoupView::beforeCommonChildren() {
    // Both flags go up before the page has any content. No lowers both again, while yes lowers
    // isExitShow alone.
    isExitShow = true;
    engine().store().setBool("rectads", true);
    engine().store().flush();
}

void ExitPopoupView::buildContent() {
    m_page = Layer::create();
    addChild(m_page, 10);

    m_background = Sprite::create("loading_LandScape_background.png");
    m_background->setPosition(POSX * panel_layout::kPageCentre.x,
                              POSY * panel_layout::kPageCentre.y);
    m_background->setScale(POSX, POSY);
    m_page->addChild(m_background);

    m_title = Sprite::create("exit_title_3_2.png");
    m_title->setScale(1);
    m_title->setPosition(POSX * panel_layout::kTitle.x, POSY * panel_layout::kTitle.y);
    m_page->addChild(m_title);

    const Vec2 no = {POSX * panel_layout::kNo.x, POSY * panel_layout::kNo.y};
    m_no = Sprite::create("exit_no.png");
    m_no->setPosition(no);
    m_page->addChild(m_no);
    // The buttons form a column around no: y grows upwards, so more lies one step below it and yes
    // one step above.
    m_more = Sprite::create("exit_more.png");
    m_more->setPosition(no.x, no.y - panel_layout::kButtonStep);
    m_page->addChild(m_more);
    m_yes = Sprite::create("exit_yes.png");
    m_yes->setPosition(no.x, no.y + panel_layout::kButtonStep);
    m_page->addChild(m_yes);
    for (Sprite* button : {m_no, m_more, m_yes}) button->setScale(kButtonScaleX, kButtonScaleY);
}

void ExitPopoupView::more_app() {
    callHostActivity("showMore");
}

void ExitPopoupView::pressEffect(Sprite* button, bool removeAfter) {
    // The rest scale is fixed, so quick repeated presses cannot shrink the button for good.
    auto press = act::sequence(act::scaleTo(0.1f, kButtonScaleX - 0.1f),
                               act::ease(Ease::BackOut, act::scaleTo(0.1f, kButtonScaleX)));
    if (removeAfter) {
        // Removal is the last step of the sequence, so the button finishes its 0.1 + 0.1 = 0.2 s
        // bounce before the page goes.
        press = act::sequence(std::move(press), act::callFunc([this] { removeFromParent(true); }));
    }
    button->runAction(std::move(press));
}

void ExitPopoupView::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    // More neither claims the touch nor lowers isExitShow, so yes and no can still be answered
    // afterwards.
    if (m_more->boundingBox().containsPoint(at)) {
        pressEffect(m_more, false);
        scheduleOnce([this] { more_app(); }, 1.0f, "more_app");
    }
    // After a yes the page remains for the length of the bounce; the flag keeps a second tap from
    // starting another scene change.
    if (m_yes->boundingBox().containsPoint(at) && isExitShow) {
        claimTouch(touches);
        pressEffect(m_yes, true);
        isExitShow = false;
        // Any value other than 1 leads to NewLevel.
        const ScreenId back = whichmainlevelselect == 1 ? ScreenId::Level : ScreenId::NewLevel;
        engine().director().replaceSceneWithFade(createSceneFor(back), 0.5f);
    } else if (m_no->boundingBox().containsPoint(at) && isExitShow) {
        claimTouch(touches);
        pressEffect(m_no, true);
        // The flag and store writes come before removeFromParent, because the parent may hold the
        // last reference and members must not be touched after that.
        isExitShow = false;
        engine().store().setBool("rectads", false);
        engine().store().flush();
        // Gone before its press effect runs: the activity goes on at once.
        removeFromParent(true);
    }
}

void ExitPopoupView::onKeyReleased(int keyCode, Event* event) {
    (void)event;
    // The popup stays open; a pending request for more apps is dropped.
    if (keyCode == kKeyBack) stopBeforeBackKeyDeparture();
}
