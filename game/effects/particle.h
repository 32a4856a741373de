#pragma once
// The particle overlay: a celebration burst with a sound at a point, after a delay. Bursts
// are children of this layer and free themselves once their particles are gone.

#include "engine/types.h"
#include "game/app/screen_frame.h"

class Particle : public Overlay<Particle> {
  public:
    Particle();

    // Returns at once; the burst is placed where the latest call said when its timer fires.
    void showParticle(fretbloom::engine::Vec2 position, bool levelComplete, float delay);
    void levelCompleteParticle();
    void eventCompleteParticle();

  private:
    void burst(const char* plist);

    fretbloom::engine::Vec2 m_burstPosition;
};
