/*
 * Puts four activities on one wide layer and moves that layer, so its x position is the scroll
 * offset. A touch passes through three handlers: the first records where it began, the second
 * drags the layer, and the third decides from the distance travelled whether it was a tap. A tap
 * stores the tile number in the global whichmainlevelselect, which a delayed call turns into the
 * next scene. While the opening slide runs, dragging and choosing are refused, but the two corner
 * buttons already respond.
 */
#include "game/screens/new_level_screen.h"

#include <cmath>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"
#include "game/app/screen_flow.h"
#include "game/screens/corner_buttons.h"
#include "game/screens/new_level_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;
namespace layout = new_level_layout;

namespace {
const FrameRow kRow{.name = "NewLevelScreen",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::ViewScale, 100}, {CommonChild::Particle, 100}},
                    .perFrame = true,
                    .touchOn = true};
}  // namespace

NewLevelScreen::NewLevelScreen() : Screen(kRow) {}

void NewLevelScreen::beforeCommonChildren() {
    isCartOpen = false;
    isPaymentOption = false;
}

void NewLevelScreen::buildContent() {
    engine().audio().preloadEffects({"glossy_click_01.mp3", "buttons.mp3"});
    m_scroll = Layer::create();
    addChild(m_scroll, 0);
    // The slide is an action on the layer itself, so its running count doubles as the input lock
    // in the move and end handlers. With POSX at 1, tile 4 starts at 1813 - 1200 = 613 on screen,
    // and tile 1 ends at -862 + 1200 = 338.
    m_scroll->setPosition(layout::kSlideFrom, 0);
    m_scroll->runAction(act::sequence(act::moveTo(layout::kSlideSeconds, {layout::kSlideTo, 0}),
                                      act::callFunc([] {})));

    scaledSprite(m_scroll, "Level_Bg.png",
                 {layout::kBackgroundLeft.x, POSY * layout::kBackgroundLeft.y});
    scaledSprite(m_scroll, "Level_Bg_1.png",
                 {layout::kBackgroundRight.x, POSY * layout::kBackgroundRight.y});

    // These belong to the screen, not to the scroll layer, so they stay put, and order 10 keeps
    // them above it.
    m_home = scaledSprite("Setting_2.png", {POSX * layout::kHome.x, POSY * layout::kHome.y}, 10);
    m_more = scaledSprite("Setting_4.png", {layout::kMore.x, POSY * layout::kMore.y}, 10);
    corner_buttons::wiggle(m_home, 40);
    corner_buttons::wiggle(m_more, -40);

    for (int i = 0; i < 4; ++i) {
        const layout::Activity& a = layout::kActivities[i];
        // Only the design x is scaled, not the shift: tile 4 lands at 1913 - 100 = 1813 with POSX
        // 1, and at 956.5 - 100 = 856.5 with POSX 0.5.
        const auto at = [&](Vec2 p) { return Vec2{POSX * p.x + a.shiftX, POSY * p.y}; };
        m_tiles[i] = scaledSprite(m_scroll, formatString("Level_%d.png", i + 1), at(a.tile));
        m_tags[i] = scaledSprite(m_scroll, formatString("LS_Tag_%d.png", i + 1), at(a.tag));
        m_plays[i] = scaledSprite(m_scroll, "LS_play.png", at(a.play));
    }
}

// The first tick turns further ticks off, as this screen has no per-frame work.
void NewLevelScreen::update(float dt) {
    (void)dt;
    unscheduleUpdate();
}

void NewLevelScreen::func_redirect_levels() {
    // Indexed by tile number - 1, so the order must match kActivities: 2, the shop tile, gives
    // kTargets[1].
    static constexpr ScreenId kTargets[4] = {ScreenId::Level, ScreenId::GuitarShop,
                                             ScreenId::GuitarRepair, ScreenId::PlayGuitar};
    if (whichmainlevelselect < 1 || whichmainlevelselect > 4) return;
    engine().director().replaceScene(createSceneFor(kTargets[whichmainlevelselect - 1]));
}

void NewLevelScreen::showFullAds() {
    callHostActivity("showInterstitial");
}

void NewLevelScreen::moreapp() {
    callHostActivity("showMore");
}

void NewLevelScreen::redirectToHome() {
    engine().director().replaceSceneWithFade(createSceneFor(ScreenId::Main), 0.5f);
}

void NewLevelScreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    if (m_home->boundingBox().containsPoint(at)) {
        corner_buttons::press(m_home);
        scheduleOnce([this] { redirectToHome(); }, 0.5f, "redirectToHome");
    } else if (m_more->boundingBox().containsPoint(at)) {
        corner_buttons::press(m_more);
        scheduleOnce([this] { moreapp(); }, 0.5f, "moreapp");
    }
    m_start = at;
}

void NewLevelScreen::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    // The whole travel of this touch on top of the offset already reached.
    m_candidate = at.x - (m_start.x - m_scroll->position().x);
    if (m_scroll->numberOfRunningActions() > 0 || m_candidate < layout::kMinOffset * POSX ||
        m_candidate > layout::kMaxOffset * POSX) {
        return;
    }
    const Vec2 previous = convertToNodeSpace(touches.front()->previous);
    m_scroll->setPosition(m_scroll->position() + (at - previous));
    // The step above carries the finger's vertical movement too; resetting y keeps the scroll
    // horizontal.
    m_scroll->setPosition(m_scroll->position().x, 0);
}

void NewLevelScreen::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    // The tiles' boxes are in the scroll layer's space, so the point goes through world space to
    // take the current offset into account.
    const Vec2 inScroll = m_scroll->convertToNodeSpace(convertToWorldSpace(at));
    log("location Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(at.x),
        static_cast<double>(at.y));
    log("Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(inScroll.x),
        static_cast<double>(inScroll.y));

    // The cast drops the fraction: a travel of 10 by 10 is 14.1, becomes 14 and is a tap, while 9
    // by 12 is exactly 15 and a drag.
    m_tapLength = static_cast<int>(std::hypot(at.x - m_start.x, at.y - m_start.y));
    if (m_tapLength >= layout::kTapLimit || m_scroll->numberOfRunningActions() > 0) return;
    for (int i = 0; i < 4; ++i) {
        if (!m_plays[i]->boundingBox().containsPoint(inScroll) &&
            !m_tiles[i]->boundingBox().containsPoint(inScroll)) {
            continue;
        }
        engine().audio().playEffect("glossy_click_01.mp3");
        for (Sprite* s : {m_plays[i], m_tiles[i], m_tags[i]}) {
            s->runAction(
                act::sequence(act::scaleTo(0.5f, 1.1f * scaleAvg), act::scaleTo(0.5f, scaleAvg)));
        }
        whichmainlevelselect = i + 1;
        // The first tile leaves without an interstitial. For the others the request goes out at
        // 0.5 s, ahead of the scene change at 0.7 s.
        if (i != 0) scheduleOnce([this] { showFullAds(); }, 0.5f, "showFullAds");
        scheduleOnce([this] { func_redirect_levels(); }, 0.7f, "func_redirect_levels");
    }
}

void NewLevelScreen::onKeyReleased(int keyCode, Event* event) {
    (void)event;
    if (keyCode != kKeyBack) return;
    stopBeforeBackKeyDeparture();
    redirectToHome();
}
