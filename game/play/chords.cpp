/*
 * Builds the chords stage and answers each press on it. A press is offered to the arrow, then to
 * the strings, and in any case to the chord buttons. selectedChord joins the two halves: the panel
 * sets it and the next strum reads it. The arrays count from 1, and whichLevel indexes them, so it
 * must be a valid guitar number before the content is built.
 */
#include "game/play/chords.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/play/play_kit.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "Chords",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::ViewScale, 100},
                                {CommonChild::SettingPenal, 500},
                                {CommonChild::Particle, 100}},
                    .perFrame = true,
                    .touchOn = true};
// The arrow and the panel share this time so that they travel together.
constexpr float kSlideSeconds = 0.5f;

// The strings of the chord now chosen, and the click, decoded before the first strum.
void preloadChordSounds(int chord) {
    // A chord's sounds are numbered on from its base: with a base of 12, strings 1 to 6 would play
    // sounds 13 to 18.
    std::vector<std::string> files{"buttons.mp3"};
    const int base = play::chordSoundBase(chord);
    for (int s = 1; s <= play::kStrings; ++s)
        files.push_back(formatString("ChordsSnd%d.mp3", base + s));
    engine().audio().preloadEffects(files);
}
}  // namespace

Chords::Chords() : Screen(kRow) {}

void Chords::buildContent() {
    selectedChord = 1;
    preloadChordSounds(selectedChord);
    m_background = scaledSprite("Melody_Bg.png", {POSX * 512, POSY * 384});

    for (int g = 1; g <= play::kGuitars; ++g) {
        m_guitarRest[g] = windowPoint(play::kChordGuitarRest[g], POSX, POSY);
    }
    m_guitar =
        scaledSprite(formatString("Playarea_Guitar%d.png", whichLevel), m_guitarRest[whichLevel]);

    for (int g = 1; g <= play::kGuitars; ++g) {
        for (int s = 1; s <= play::kStrings; ++s) {
            // The rest points are kept because each strum hands one to springString().
            m_stringRest[g][s] = windowPoint(play::kChordStringRest[g][s], POSX, POSY);
        }
    }
    for (int s = 1; s <= play::kStrings; ++s) {
        m_strings[s] = scaledSprite(formatString("Guitar%d_String%d.png", whichLevel, s),
                                    m_stringRest[whichLevel][s]);
    }

    m_chordPanel = Layer::create();
    addChild(m_chordPanel);
    m_chordPanel->setPosition(m_chordPanel->position().x, play::kPanelClosedY);

    m_upArrow = scaledSprite("Playarea_UpArrow.png", windowPoint(play::kArrowClosed, POSX, POSY));

    const Vec2 popupAt = windowPoint(play::kChordPopup, POSX, POSY);
    m_chordPopup = scaledSprite(m_chordPanel, "Playarea_ChordPopup.png", popupAt);
    // Z-order 2 puts the text above the buttons, which are added to the same panel at 0.
    m_chordPopupText = scaledSprite(m_chordPanel, "Playarea_ChordPopupText.png", popupAt, 2);

    for (int n = 1; n <= play::kChordButtons; ++n) {
        // As children of the panel the buttons slide with it, and their boxes are in its
        // coordinates.
        m_chordButtons[n] = scaledSprite(m_chordPanel, "Playarea_ChordBtn1.png",
                                         windowPoint(play::kChordButton[n], POSX, POSY));
        // Visibility marks the choice: only the chosen chord's button shows, while the hidden ones
        // still answer a press in chooseChord().
        m_chordButtons[n]->setVisible(false);
        if (n > play::kTopRowButtons) m_chordButtons[n]->setPicture("Playarea_ChordBtn2.png");
    }
    m_chordButtons[1]->setVisible(true);

    // Open from the first frames on.
    m_upArrow->runAction(act::moveTo(0, windowPoint(play::kArrowOpen, POSX, POSY)));
    m_chordPanel->runAction(act::moveTo(0, {0, 0}));
}

void Chords::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    // The first step that acts ends the chain, so a press on the arrow does not also strum a
    // string behind it.
    if (!closePanel(at) && !openPanel(at)) strumString(at);
    // This runs whatever the chain did, so one press can strum and choose. The strum then still
    // has the old chord, because it came first.
    chooseChord(at);
}

bool Chords::closePanel(Vec2 at) {
    if (m_chordPanel->position().y != 0 || !m_upArrow->boundingBox().containsPoint(at)) {
        return false;
    }
    engine().audio().playEffect("buttons.mp3");
    m_upArrow->runAction(act::moveTo(kSlideSeconds, windowPoint(play::kArrowClosed, POSX, POSY)));
    m_chordPanel->runAction(act::moveTo(kSlideSeconds, {0, play::kPanelClosedY * POSY}));
    return true;
}

bool Chords::openPanel(Vec2 at) {
    // The comparison is exact, so the slide in closePanel() must end at this same product, or the
    // arrow would no longer open the panel.
    const Vec2 closed{0, play::kPanelClosedY * POSY};
    if (m_chordPanel->position() != closed || !m_upArrow->boundingBox().containsPoint(at)) {
        return false;
    }
    engine().audio().playEffect("buttons.mp3");
    m_upArrow->runAction(act::moveTo(kSlideSeconds, windowPoint(play::kArrowOpen, POSX, POSY)));
    m_chordPanel->runAction(act::moveTo(kSlideSeconds, {0, 0}));
    return true;
}

bool Chords::strumString(Vec2 at) {
    for (int s = 1; s <= play::kStrings; ++s) {
        // Where boxes overlap the lowest-numbered string wins, and one press sounds one string.
        if (!m_strings[s]->boundingBox().containsPoint(at)) continue;
        springString(m_strings[s], m_stringRest[whichLevel][s]);
        // Worked out anew at each strum, so a chord chosen in between takes effect.
        chordSoundBase = play::chordSoundBase(selectedChord);
        engine().audio().playEffect(formatString("ChordsSnd%d.mp3", chordSoundBase + s));
        return true;
    }
    return false;
}

void Chords::chooseChord(Vec2 at) {
    if (m_chordPanel->position().y != 0) return;
    // The point arrives in this layer's coordinates and goes through world space into the panel's,
    // where the button boxes are.
    const Vec2 onPanel = m_chordPanel->convertToNodeSpace(convertToWorldSpace(at));
    for (int n = 1; n <= play::kChordButtons; ++n) {
        Sprite* button = m_chordButtons[n];
        // A visible button is the present choice, so pressing it again does nothing, not even the
        // click.
        if (!button->boundingBox().containsPoint(onPanel) || button->isVisible()) continue;
        selectedChord = n;
        engine().audio().playEffect("buttons.mp3");
        preloadChordSounds(selectedChord);
        // Hiding all of them before showing one keeps a single button visible.
        for (int k = 1; k <= play::kChordButtons; ++k) m_chordButtons[k]->setVisible(false);
        button->setVisible(true);
        return;
    }
}
