/*
 * Builds the title scene and then runs it on timers. The titles, the character and the play button
 * start outside the window and the notes at scale 0; after 1.8 s the entrance brings in the
 * titles, notes and button, then hands over to a repeating idle bounce. A touch is tested against
 * the play button first and the corner button second, and both count only while the play button's
 * opacity is still 255. Choosing play leaves one second for sound and sparkle before the next
 * scene replaces this one.
 */
#include "game/screens/main_screen.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/app/host_bridge.h"
#include "game/app/screen_flow.h"
#include "game/effects/actions_effects.h"
#include "game/screens/corner_buttons.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "MainScreen",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::Particle, 100}, {CommonChild::ViewScale, 100}},
                    .perFrame = true,
                    .touchOn = true};
// The play button's opacity while the screen is interactive; 250 once it is leaving.
constexpr int kInteractive = 255;
}  // namespace

MainScreen::MainScreen() : Screen(kRow) {}

void MainScreen::buildContent() {
    engine().audio().preloadEffects(
        {"buttons.mp3", "magical_sweep_02.mp3", "Zadaviva Revi Zivaza.mp3"});
    m_background = scaledSprite("MainScreen_Bg.png", {POSX * 512, POSY * 384});

    const Vec2 lightAt[3] = {{173, 463}, {504, 437}, {841, 474}};
    for (int i = 0; i < 3; ++i) {
        m_lights[i] = scaledSprite(formatString("MS_Lights%d.png", i + 1),
                                   {POSX * lightAt[i].x, POSY * lightAt[i].y});
    }
    // Each flicker ends faded out and the next cycle starts from there.
    m_lights[0]->runAction(act::repeatForever(act::sequence(act::fadeOut(0.1f), act::fadeIn(0.1f),
                                                            act::fadeOut(0.1f), act::delay(0.5f))));
    // The 0.5 s wait comes first here, so this light flickers half a second after the first one.
    // Both cycles last 0.8 s, so that gap holds.
    m_lights[1]->runAction(act::repeatForever(act::sequence(
        act::delay(0.5f), act::fadeOut(0.1f), act::fadeIn(0.1f), act::fadeOut(0.1f))));
    // This cycle lasts 0.3 + 0.3 = 0.6 s against 0.8 s for the other two, so the third light
    // drifts in and out of step with them.
    m_lights[2]->runAction(act::repeatForever(act::sequence(
        act::delay(0.3f), act::fadeOut(0.1f), act::fadeIn(0.1f), act::fadeOut(0.1f))));

    // Parked left of the window at half size until TitleEffect() brings it in. Order 2 keeps it
    // above the notes, which are added at order 0.
    m_play = Sprite::create("MS_Play.png");
    m_play->setPosition(POSX * -200, POSY * 458);
    m_play->setScale(0.5f);
    addChild(m_play, 2);

    m_character = scaledSprite("MS_Character1_2.png", {POSX * 1536, POSY * 326});
    // The move and the frame swap are separate actions on one sprite, so the two run side by side.
    m_character->runAction(act::sequence(
        act::delay(1.0f), act::ease(Ease::BackOut, act::moveTo(1.0f, {POSX * 736, POSY * 326}))));
    m_character->runAction(act::animate({"MS_Character1_1.png", "MS_Character1_2.png"}, 0.4f, -1));

    m_moreApps = scaledSprite("Setting_4.png", {POSX * 980, POSY * 639});

    m_speakers[0] = scaledSprite("MS_Speaker1.png", {POSX * 75, POSY * 206});
    m_speakers[1] = scaledSprite("MS_Speaker2.png", {POSX * 76, POSY * 116});
    for (Sprite* speaker : m_speakers) {
        speaker->runAction(
            act::repeatForever(act::sequence(act::scaleTo(0.5f, 0.9f), act::scaleTo(0.3f, 1.05f))));
    }

    // Both titles wait 1000 design points above their resting heights: 1567 against 567, and 1449
    // against 449.
    m_titles[0] = scaledSprite("MS_Title1.png", {POSX * 277, POSY * 1567});
    m_titles[1] = scaledSprite("MS_Title2.png", {POSX * 291, POSY * 1449});

    // The notes' route: they grow from A to B and shrink from B to C. TitleEffect() reads these
    // points later, so they must be set before its timer fires.
    m_pathA = {POSX * 752, POSY * 276};
    m_pathB = {POSX * 622, POSY * 421};
    m_pathC = {POSX * 543, POSY * 511};
    for (int i = 0; i < 5; ++i) {
        m_notes[i] = Sprite::create(formatString("MS_Notes%d.png", i + 1));
        m_notes[i]->setPosition(m_pathA);
        m_notes[i]->setScale(0);
        addChild(m_notes[i], 0);
    }

    scheduleOnce([this] { TitleEffect(); }, 1.8f, "TitleEffect");
    scheduleOnce([this] { EntrySound(); }, 3.5f, "EntrySound");
}

// Starts the entrance of notes, titles and play button together; the staggering comes from the
// delay at the head of each sequence. It relies on the sprites and path points that buildContent()
// has set.
void MainScreen::TitleEffect() {
    const float noteDelay[5] = {0, 0.5f, 1.0f, 1.5f, 2.5f};
    const float noteRest[5] = {2.5f, 2.0f, 1.5f, 1.0f, 0};
    for (int i = 0; i < 5; ++i) {
        // Each note's delay, one second of flight and rest add up to 3.5 s, for example 0.5 + 1.0
        // + 2.0 for the second note. Equal cycles keep the notes in the same order on every
        // repeat. The jump back to A is unseen because the scale is 0 by then.
        m_notes[i]->runAction(act::repeatForever(
            act::sequence(act::delay(noteDelay[i]),
                          act::spawn(act::scaleTo(0.5f, POSX, POSY), act::moveTo(0.5f, m_pathB)),
                          act::spawn(act::scaleTo(0.5f, 0), act::moveTo(0.5f, m_pathC)),
                          act::moveTo(0, m_pathA), act::delay(noteRest[i]))));
    }

    const Vec2 title1 = {POSX * 277, POSY * 567};
    const Vec2 title1Up = {POSX * 277, POSY * 567 + 30};
    m_titles[0]->runAction(act::sequence(act::ease(Ease::BackOut, act::moveTo(0.5f, title1)),
                                         act::delay(1.0f), act::moveTo(0.2f, title1Up),
                                         act::moveTo(0.2f, title1), act::delay(0.8f),
                                         act::moveTo(0.2f, title1Up), act::moveTo(0.2f, title1)));

    const Vec2 title2 = {POSX * 291, POSY * 449};
    m_titles[1]->runAction(
        act::sequence(act::delay(0.5f), act::moveTo(0.5f, {POSX * 291, POSY * 628}),
                      act::jumpTo(0.5f, title2, -300, 1), act::delay(1.0f),
                      act::moveTo(0.2f, {POSX * 291, POSY * 449 + 30}), act::moveTo(0.2f, title2)));

    // The entrance ends 2.5 + 1.0 + 0.5 = 4.0 s after this method starts, by which time both
    // titles have settled (3.1 s and 2.9 s). The idle schedule below uses the same 4.0, so a
    // change to one needs a change to the other.
    m_play->runAction(act::sequence(
        act::delay(2.5f), act::jumpTo(1.0f, {POSX * 74, POSY * 283}, 250, 1),
        act::spawn(act::jumpTo(0.5f, {POSX * 276, POSY * 244}, 150, 1), act::scaleTo(0.5f, 1))));

    schedule([this] { idleEffect(); }, 3.0f, -1, 4.0f, "idleEffect");
}

// Every move ends on the absolute resting point, so repeated runs add up no drift. The longest
// sequence takes 0.8 + 0.2 + 0.2 = 1.2 s and is over well before the next run, 3 s later.
void MainScreen::idleEffect() {
    const Vec2 title1 = {POSX * 277, POSY * 567};
    m_titles[0]->runAction(act::sequence(
        act::delay(0.8f), act::moveTo(0.2f, {title1.x, title1.y + 30}), act::moveTo(0.2f, title1)));
    const Vec2 title2 = {POSX * 291, POSY * 449};
    m_titles[1]->runAction(act::sequence(
        act::delay(0.6f), act::moveTo(0.2f, {title2.x, title2.y + 30}), act::moveTo(0.2f, title2)));
    const Vec2 play = {POSX * 276, POSY * 244};
    m_play->runAction(
        act::sequence(act::moveTo(0.2f, {play.x, play.y - 20}),
                      act::ease(Ease::BackIn, act::moveTo(0.2f, {play.x, play.y + 100})),
                      act::moveTo(0.2f, play)));
}

void MainScreen::EntrySound() {
    engine().audio().playEffect("Zadaviva Revi Zivaza.mp3");
}

void MainScreen::redirToLevel() {
    engine().director().replaceScene(createSceneFor(ScreenId::NewLevel));
}

void MainScreen::moreapp() {
    callHostActivity("showMore");
}

void MainScreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    // The opacity check is the lock against a second departure: the branch sets 250 at once, so
    // later taps fail here and in the corner button's test.
    if (m_play->boundingBox().containsPoint(at) && m_play->opacity() == kInteractive) {
        // Ends any entrance or idle move in progress, which would otherwise pull the button along
        // during the bounce.
        m_play->stopAllActions();
        m_play->setOpacity(250);
        // A more-apps request still pending would call the host while the game leaves.
        unschedule("moreapp");
        ActionsEffects::scaleBounceEffect(m_play, 0.1f);
        scheduleOnce([this] { redirToLevel(); }, 1.0f, "redirToLevel");
        engine().audio().playEffect("magical_sweep_02.mp3");
        ParticleSystem* sparkle = ParticleSystem::create("soundGameSuccess.plist");
        sparkle->setScale(1);
        addChild(sparkle, 10);
        sparkle->setPosition(m_play->position());
    } else if (m_moreApps->boundingBox().containsPoint(at) && m_play->opacity() == kInteractive) {
        corner_buttons::press(m_moreApps);
        // The key must match the one the play branch unschedules; otherwise a request made just
        // before leaving could not be withdrawn.
        scheduleOnce([this] { moreapp(); }, 0.5f, "moreapp");
    }
}

// Does not look at the play button's opacity, so the back key also works during the one-second
// wait after a play tap.
void MainScreen::onKeyReleased(int keyCode, Event* event) {
    (void)event;
    if (keyCode != kKeyBack) return;
    stopBeforeBackKeyDeparture();
    engine().director().end();
}
