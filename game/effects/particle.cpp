/*
 * Plays a delayed burst: showParticle() stores the point and starts a one-shot timer, whose
 * callback picks the effect and hands it to burst(). The stored point is shared, so two bursts
 * that wait at the same time both appear at the later one's position.
 */
#include "game/effects/particle.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"

using namespace fretbloom::engine;

namespace {
const FrameRow kRow{.name = "Particle",
                    .writesRectads = false,
                    .listeners = false,
                    .commons = {},
                    .perFrame = false,
                    .touchOn = true};
}

Particle::Particle() : Overlay(kRow) {}

void Particle::showParticle(Vec2 position, bool levelComplete, float delay) {
    m_burstPosition = position;
    engine().audio().preloadEffects({"completion.mp3"});  // decoded while the delay runs
    if (levelComplete) {
        scheduleOnce([this] { levelCompleteParticle(); }, delay, "levelCompleteParticle");
    } else {
        scheduleOnce([this] { eventCompleteParticle(); }, delay, "eventCompleteParticle");
    }
}

void Particle::levelCompleteParticle() {
    burst("success (7).plist");
}

void Particle::eventCompleteParticle() {
    burst("fruit.plist");
}

void Particle::burst(const char* plist) {
    ParticleSystem* effect = ParticleSystem::create(plist);
    // Without an effect the sound is skipped too, so the two come together or not at all.
    if (effect == nullptr) return;
    effect->setPosition(m_burstPosition);
    effect->setDuration(0.5f);
    addChild(effect, 0);
    engine().audio().playEffect("completion.mp3");
}
