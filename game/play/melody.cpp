/*
 * Moves a tune's dots past a fixed play window, one step for each right tap. update() makes a
 * single pass that lights the dots in the window, and then unschedules itself. A tap on a lit dot,
 * or on a string that crosses one, sets currentDot and calls slide(). When the slide ends, it
 * schedules update() again to light the next dots.
 */
#include "game/play/melody.h"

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
const FrameRow kRow{.name = "Melody",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::SettingPenal, 500},
                                {CommonChild::ViewScale, 100},
                                {CommonChild::Particle, 100}},
                    .perFrame = true,
                    .touchOn = true};
constexpr const char* kUnlit = "Playarea_Melody.png";
constexpr const char* kLit = "Playarea_MelodySelect.png";
// The tag repeats what the picture shows, and it is the tag that the tap checks read.
constexpr int kLitTag = 1;
constexpr int kUnlitTag = 0;
constexpr float kSlideSeconds = 0.5f;
}  // namespace

Melody::Melody() : Screen(kRow) {}

void Melody::buildContent() {
    std::vector<std::string> sounds;
    for (int s = 1; s <= play::kStrings; ++s) {
        sounds.push_back(formatString("guitar%d_melodySnd%d.mp3", whichLevel, s));
    }
    engine().audio().preloadEffects(sounds);
    m_background =
        scaledSprite(formatString("Melody_Guitar%d.png", whichLevel), {POSX * 512, POSY * 384});

    for (int g = 1; g <= play::kGuitars; ++g) {
        for (int s = 1; s <= play::kStrings; ++s) {
            m_stringRest[g][s] = windowPoint(play::kMelodyStringRest[g][s], POSX, POSY);
        }
    }
    // Every string starts as guitar 1's; guitar 3 has its own six, guitars 2 and 4 one for all.
    for (int s = 1; s <= play::kStrings; ++s) {
        m_strings[s] = scaledSprite(formatString("MelodyGuitar%dString%d.png", 1, s),
                                    m_stringRest[whichLevel][s]);
        if (whichLevel == 3) {
            m_strings[s]->setPicture(formatString("MelodyGuitar%dString%d.png", 3, s));
        } else if (whichLevel == 2 || whichLevel == 4) {
            m_strings[s]->setPicture(formatString("MelodyGuitar%dString.png", whichLevel));
        }
    }

    // The dots wait out of sight until the tune's rule places them.
    m_dotLayer = Layer::create();
    addChild(m_dotLayer);
    for (int n = 1; n <= play::kDots; ++n) {
        m_dots[n] = Sprite::create(kUnlit);
        m_dots[n]->setScale(POSX, POSY);
        m_dots[n]->setPosition(POSX * 100000, POSY * 100000);
        m_dots[n]->setTag(kUnlitTag);
        m_dotLayer->addChild(m_dots[n]);
    }

    for (int g = 1; g <= play::kGuitars; ++g) {
        for (int s = 1; s <= play::kStrings; ++s) m_dotRows[g][s] = play::kDotRow[g][s] * POSY;
    }
    // The guitar picks the row heights, so whichLevel must be a valid index here.
    const float* rows = m_dotRows[whichLevel];
    m_dots[1]->setPosition(play::kFirstDotX * POSX, rows[1]);
    // Each dot is placed from the one before it, so the order matters. If dot 2 starts a column,
    // dot 3 shares it and dot 4 does not, then dots 2 and 3 have one x and dot 4 lies a step
    // further.
    for (int n = 2; n < play::kLastDotsFrom; ++n) {
        const play::DotStep step = play::dotStep(n);
        // The step is not scaled here or in slide(). The two must agree, or the columns would
        // drift against the window.
        const float x = m_dots[n - 1]->position().x - (step.sameColumn ? 0 : play::kDotStep);
        m_dots[n]->setPosition(x, rows[step.string]);
    }
    // The remaining dots all stand in one column, a step beyond the last dot placed above; their
    // strings come from a table that counts from 0.
    const float lastColumn = m_dots[play::kLastDotsFrom - 1]->position().x - play::kDotStep;
    for (int n = play::kLastDotsFrom; n <= play::kDots; ++n) {
        m_dots[n]->setPosition(lastColumn, rows[play::kLastColumnStrings[n - play::kLastDotsFrom]]);
    }

    // A child of the screen and not of the dot layer, so it stays still while the dots move.
    m_playWindow =
        scaledSprite("MelodyTransparent.png", windowPoint(play::kPlayWindow, POSX, POSY));
}

// Carries a box from this layer into the dot layer, where the dots' boxes are, and trims it. Only
// the corner is converted; the size stays in this layer's units. With a shift of 10 and a trim of
// 20, a corner converted to (50, 0) and a size of 100 by 40 would give (60, 0) and 80 by 20.
Rect Melody::shrunkInDotLayer(const Rect& box) const {
    const Vec2 corner = m_dotLayer->convertToNodeSpace(convertToWorldSpace(box.origin));
    return {corner.x + play::kShrinkShift, corner.y, box.size.width - play::kShrinkLess,
            box.size.height - play::kShrinkLess};
}

void Melody::update(float dt) {
    (void)dt;
    const Rect window = shrunkInDotLayer(m_playWindow->boundingBox());
    for (int n = 1; n <= play::kDots; ++n) {
        Sprite* dot = m_dots[n];
        // Dots that share a column can be lit together.
        const bool lit = dot->boundingBox().intersectsRect(window);
        dot->setPicture(lit ? kLit : kUnlit);
        dot->setTag(lit ? kLitTag : kUnlitTag);
    }
    // One pass is enough, because the dots move against the window only in slide(), which
    // schedules the next pass.
    unscheduleUpdate();
}

// Both kinds of tap are refused while this holds, which keeps currentDot unchanged until the
// slide's callback reads it.
bool Melody::sliding() const {
    return m_dotLayer->numberOfRunningActions() > 0;
}

void Melody::slide() {
    // The target is counted from the present position, so a slide must start from rest; begun
    // halfway, it would leave the columns off their steps.
    const Vec2 to{m_dotLayer->position().x + play::kDotStep, 0};
    m_dotLayer->runAction(act::sequence(act::moveTo(kSlideSeconds, to), act::callFunc([this] {
                                            m_dots[currentDot]->setPicture(kUnlit);
                                            m_dots[currentDot]->setTag(kUnlitTag);
                                            scheduleUpdate();
                                        })));
}

void Melody::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 world = touches.front()->getLocation();
    // The same touch is kept in two coordinate systems: the dot layer's for the dots, and the
    // screen's for the strings and the window.
    m_touchPoint = m_dotLayer->convertToNodeSpace(world);
    const Vec2 at = convertToNodeSpace(world);
    if (isExitShow) return;
    // A dot takes the tap before the string beneath it.
    if (!tapDot()) tapString(at);
}

bool Melody::tapDot() {
    for (int n = 1; n <= play::kDots; ++n) {
        if (!m_dots[n]->boundingBox().containsPoint(m_touchPoint) || m_dots[n]->tag() != kLitTag ||
            sliding()) {
            continue;
        }
        // Must be set before the next calls: checkMelodyTouchString() looks up this dot's box, and
        // the slide's callback unlights it.
        currentDot = n;
        checkMelodyTouchString();
        // Drawn at random from six sounds, so it need not belong to the string that springs.
        engine().audio().playEffect(
            formatString("guitar%d_melodySnd%d.mp3", whichLevel, engine().random().range(1, 6)));
        slide();
        return true;
    }
    return false;
}

bool Melody::tapString(Vec2 at) {
    const bool inWindow = m_playWindow->boundingBox().containsPoint(at);
    for (int s = 1; s <= play::kStrings; ++s) {
        if (!m_strings[s]->boundingBox().containsPoint(at) || !inWindow || sliding()) continue;
        currentString = s;
        // Only the slide depends on a match: a string with no lit dot on it still sounds and
        // springs, but the tune stays where it is.
        checkStringWithDot();
        engine().audio().playEffect(formatString("guitar%d_melodySnd%d.mp3", whichLevel, s));
        springString(m_strings[s], m_stringRest[whichLevel][s]);
        return true;
    }
    return false;
}

// Springs the first string whose trimmed box meets the tapped dot; if none does, nothing springs
// and the slide still follows.
void Melody::checkMelodyTouchString() {
    const Rect dot = m_dots[currentDot]->boundingBox();
    for (int s = 1; s <= play::kStrings; ++s) {
        if (shrunkInDotLayer(m_strings[s]->boundingBox()).intersectsRect(dot)) {
            springString(m_strings[s], m_stringRest[whichLevel][s]);
            return;
        }
    }
}

void Melody::checkStringWithDot() {
    const Rect string = shrunkInDotLayer(m_strings[currentString]->boundingBox());
    for (int n = 1; n <= play::kDots; ++n) {
        // The lowest-numbered lit dot on the string wins. In a column with several lit dots, one
        // matching string is enough to move the tune on.
        if (m_dots[n]->tag() == kLitTag && m_dots[n]->boundingBox().intersectsRect(string)) {
            currentDot = n;
            slide();
            return;
        }
    }
}
