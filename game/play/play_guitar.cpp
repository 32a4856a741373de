/*
 * Sends four notes at a time along paths worked out once from the layout table, and answers taps
 * on them. The notes are built at scale 0, then one wave starts and a timer brings the later ones.
 * A wave is one action sequence per note, and a tap is tested against wherever that sequence has
 * brought the note. A hit passes its number to the sound code through `touchedNote`.
 */
#include "game/play/play_guitar.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/play/play_kit.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
const FrameRow kRow{.name = "PlayGuitar",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::SettingPenal, 500},
                                {CommonChild::ViewScale, 100},
                                {CommonChild::Particle, 100}},
                    .perFrame = true,
                    .touchOn = true};
}  // namespace

PlayGuitar::PlayGuitar() : Screen(kRow) {}

void PlayGuitar::buildContent() {
    std::vector<std::string> sounds;
    // Starts at 1 because entry 0 has a null sound path, from which no std::string may be built.
    for (int n = 1; n <= play::kNotes; ++n) sounds.emplace_back(play::kNotePaths[n].sound);
    engine().audio().preloadEffects(sounds);
    m_background = scaledSprite("PlayGuitar_bg.png", {POSX * 512, POSY * 384});
    m_strings = scaledSprite("PG_alltaar.png", windowPoint(play::kPlayAlongStrings, POSX, POSY));

    for (int n = 1; n <= play::kNotes; ++n) {
        m_start[n] = windowPoint(play::kNotePaths[n].start, POSX, POSY);
        m_end[n] = windowPoint(play::kNotePaths[n].end, POSX, POSY);
        m_middle[n] = windowPoint(play::kNotePaths[n].middle, POSX, POSY);
    }
    for (int n = 1; n <= play::kNotes; ++n) {
        m_notes[n] = scaledSprite("PG_ball_1.png", m_start[n]);
        m_notes[n]->setScale(0);
    }

    create_notes();
    // The call above gives the first wave at once. A note's sequence takes 0.5 + 2.5 + 0.2 + 2.5 +
    // 0.5 = 6.2 s, so it has ended before the next one starts 8 s on; a longer one would run
    // together with it on the same sprite.
    schedule([this] { create_notes(); }, play::kWaveSeconds, -1, play::kWaveSeconds,
             "create_notes");
}

void PlayGuitar::create_notes() {
    for (int n = 1; n <= play::kNotes; ++n) {
        // The jump back to the start comes last, when the note is at scale 0 and cannot be seen.
        m_notes[n]->runAction(act::sequence(
            act::scaleTo(0.5f, scaleAvg), act::moveTo(2.5f, m_middle[n]), act::delay(0.2f),
            act::moveTo(2.5f, m_end[n]), act::scaleTo(0.5f, 0), act::moveTo(0, m_start[n])));
    }
}

void PlayGuitar::update(float dt) {
    (void)dt;
    unscheduleUpdate();
}

void PlayGuitar::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (isExitShow) return;
    const Vec2 at = firstTouchLocation(touches);
    for (int n = 1; n <= play::kNotes; ++n) {
        const Rect box = m_notes[n]->boundingBox();
        // A note shrunk to a point holds no touch, not even one on that very point.
        const bool seen = box.size.width > 0 && box.size.height > 0;
        if (seen && box.containsPoint(at) && m_notes[n]->opacity() == 255) {
            // Where two notes overlap both shrink, but the higher number is the one heard, as each
            // call stops the sound before it.
            touchedNote = n;
            sound_effect();
        }
    }
}

void PlayGuitar::sound_effect() {
    engine().audio().stopAllEffects();
    engine().audio().playEffect(play::kNotePaths[touchedNote].sound);
    m_notes[touchedNote]->setScale(0);
}

void PlayGuitar::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    const Vec2 at = firstTouchLocation(touches);
    log("Vec2(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
}
