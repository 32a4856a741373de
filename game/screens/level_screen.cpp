/*
 * Lets the player pick a guitar, then a mode, and moves to the screen for that mode. The mode
 * panel's scale decides who gets a touch: at exactly 1 it goes to touchOpenPanel, otherwise to
 * touchClosedPanel. A guitar tap stores whichLevel and grows the panel; a mode tap stores m_mode,
 * shrinks the panel and schedules redirectToLevels. Departures by touch wait 0.5 s so the press
 * can be seen, while the back key leaves at once.
 */
#include "game/screens/level_screen.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"
#include "game/app/screen_flow.h"
#include "game/screens/corner_buttons.h"
#include "game/screens/level_layout.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;
namespace layout = level_layout;

namespace {
const FrameRow kRow{.name = "LevelScreen",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::Particle, 100}, {CommonChild::ViewScale, 100}},
                    .perFrame = true,
                    .touchOn = true};

// A quick stretch upwards and back.
void stretch(Sprite* sprite) {
    // The targets are absolute, so a stretched sprite ends at scale 1 even if it is tapped again
    // midway.
    sprite->runAction(act::sequence(act::scaleTo(0.1f, 1, 1.1f), act::scaleTo(0.1f, 1)));
}
}  // namespace

LevelScreen::LevelScreen() : Screen(kRow) {}

void LevelScreen::beforeCommonChildren() {
    // Effects left over from the previous screen are cut before this one plays its own.
    engine().audio().stopAllEffects();
}

void LevelScreen::buildContent() {
    engine().audio().preloadEffects(
        {"Select A Guitar.mp3", "glossy_click_01.mp3", "tinkle_click_01.mp3", "buttons.mp3"});
    const auto at = [this](Vec2 p) { return Vec2{POSX * p.x, POSY * p.y}; };
    m_background = scaledSprite("LevelScreen_Bg.png", at(layout::kBackground));
    m_back = scaledSprite("Setting_Back.png", at(layout::kBack), 10);
    m_more = scaledSprite("Setting_4.png", layout::kMore, 10);
    corner_buttons::wiggle(m_back, 40);
    corner_buttons::wiggle(m_more, -40);
    m_lines = scaledSprite("LS_Lines.png", at(layout::kLines));

    for (int i = 0; i < 4; ++i) {
        m_rest[i] = at(layout::kGuitarRest[i]);
        m_guitars[i] =
            scaledSprite(formatString("LS_Levels%d.png", i + 1), at(layout::kGuitarStart[i]));
    }
    for (int i = 0; i < 4; ++i) {
        m_titles[i] =
            scaledSprite(formatString("LS_Title%d.png", i + 1), at(layout::kGuitarTitle[i]));
        // The plates are invisible at first but already in place; touchClosedPanel also uses their
        // positions for the notes.
        m_titles[i]->setOpacity(0);
    }
    for (int i = 0; i < 4; ++i) {
        // The guitars start 0.2 s apart, and each plate waits for its guitar's 1.0 s flight.
        // Guitar 1 lands at 1.2 s; guitar 4 lands at 1.8 s and its plate is fully shown at 2.1 s.
        const float t = 0.2f * static_cast<float>(i + 1);
        m_guitars[i]->runAction(
            act::sequence(act::delay(t), act::ease(Ease::BackOut, act::moveTo(1.0f, m_rest[i]))));
        m_titles[i]->runAction(act::sequence(act::delay(t + 1.0f), act::fadeIn(0.3f)));
    }
    buildModePanel();

    scheduleOnce([this] { EntrySound(); }, 0.5f, "EntrySound");
}

void LevelScreen::buildModePanel() {
    const auto at = [this](Vec2 p) { return Vec2{POSX * p.x, POSY * p.y}; };
    m_panel = Layer::create();
    // Scale 0 means closed. The panel's parts are children of this layer, so one scale action
    // opens or closes them all.
    m_panel->setScale(0);
    addChild(m_panel, 0);
    scaledSprite(m_panel, "LS_TransBG.png", at(layout::kDimmer));
    scaledSprite(m_panel, "LS_Popup.png", at(layout::kPopup));
    m_close = scaledSprite(m_panel, "LS_CloseBtn.png", at(layout::kClose));
    for (int i = 0; i < 2; ++i) {
        m_modeIcons[i] =
            scaledSprite(m_panel, formatString("LS_Icon%d.png", i + 1), at(layout::kModeIcon[i]));
        m_modeTitles[i] = scaledSprite(m_panel, formatString("LS_TypeTitle%d.png", i + 1),
                                       at(layout::kModeTitle[i]));
    }
}

void LevelScreen::EntrySound() {
    engine().audio().playEffect("Select A Guitar.mp3");
}

void LevelScreen::redirectToLevels() {
    // Touches go off before the change, so a tap during the 0.5 s fade cannot start something else
    // here.
    TouchOff();
    const ScreenId mode = m_mode == 1 ? ScreenId::Chords : ScreenId::Melody;
    engine().director().replaceSceneWithFade(createSceneFor(mode), 0.5f);
}

void LevelScreen::redirectToHome() {
    engine().director().replaceSceneWithFade(createSceneFor(ScreenId::NewLevel), 0.5f);
}

void LevelScreen::showFullAds() {
    callHostActivity("showInterstitial");
}

void LevelScreen::moreapp() {
    callHostActivity("showMore");
}

void LevelScreen::closePanel() {
    // The 0.2 s delay equals the length of stretch, so the tapped piece finishes its stretch
    // before the panel shrinks; the panel is gone after 0.7 s.
    m_panel->runAction(
        act::sequence(act::delay(0.2f), act::ease(Ease::BackIn, act::scaleTo(0.5f, 0))));
}

void LevelScreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    // Open means fully open: while it grows or shrinks, the guitars answer.
    if (m_panel->scaleX() == 1.0f && m_panel->scaleY() == 1.0f) {
        touchOpenPanel(at);
    } else {
        touchClosedPanel(at);
    }
}

void LevelScreen::touchOpenPanel(Vec2 at) {
    // The touch point is compared directly with boxes inside the panel, with no conversion for its
    // scale, so this method relies on the panel standing at 1.
    if (m_close->boundingBox().containsPoint(at)) {
        stretch(m_close);
        closePanel();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // A mode's icon and its title work as one button.
        if (!m_modeIcons[i]->boundingBox().containsPoint(at) &&
            !m_modeTitles[i]->boundingBox().containsPoint(at)) {
            continue;
        }
        engine().audio().playEffect("glossy_click_01.mp3");
        stretch(m_modeIcons[i]);
        stretch(m_modeTitles[i]);
        // Stored now because redirectToLevels reads it when it runs 0.5 s later.
        m_mode = i + 1;
        closePanel();
        // The counter rises before the test, so every second mode choice asks for the ad: counting
        // from 0, the first gives 1 and skips it, the second gives 2 and shows it.
        if (++cntLvlTap % 2 == 0) scheduleOnce([this] { showFullAds(); }, 0.5f, "showFullAds");
        scheduleOnce([this] { redirectToLevels(); }, 0.5f, "redirectToLevels");
        return;
    }
}

void LevelScreen::touchClosedPanel(Vec2 at) {
    // Corner buttons are tested before guitars and each hit returns, so one tap does one thing;
    // where guitar boxes overlap, the lower number wins.
    if (m_back->boundingBox().containsPoint(at)) {
        corner_buttons::press(m_back);
        scheduleOnce([this] { redirectToHome(); }, 0.5f, "redirectToHome");
        return;
    }
    if (m_more->boundingBox().containsPoint(at)) {
        corner_buttons::press(m_more);
        scheduleOnce([this] { moreapp(); }, 0.5f, "moreapp");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!m_guitars[i]->boundingBox().containsPoint(at)) continue;
        engine().audio().playEffect("tinkle_click_01.mp3");
        stretch(m_guitars[i]);
        whichLevel = i + 1;
        // Waits out the guitar's 0.2 s stretch, then grows for 0.5 s, so the panel settles at 1
        // and takes touches after 0.7 s.
        m_panel->runAction(
            act::sequence(act::delay(0.2f), act::ease(Ease::BackOut, act::scaleTo(0.5f, 1))));
        // The notes are decoration: if the effect cannot be created, the panel opens all the same.
        if (ParticleSystem* notes = ParticleSystem::create("notes (6).plist")) {
            notes->setScale(1);
            addChild(notes, 10);
            notes->setPosition(m_titles[i]->position());
            notes->setDuration(0.3f);
        }
        return;
    }
}

void LevelScreen::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    log("Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
}

void LevelScreen::onKeyReleased(int keyCode, Event* event) {
    (void)event;
    if (keyCode != kKeyBack) return;
    // Pending scheduled calls are dropped first, so a mode picked just before cannot pull the
    // player to another screen after going home.
    stopBeforeBackKeyDeparture();
    redirectToHome();
}
