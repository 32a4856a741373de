#pragma once
// The hint overlay: a ring that pulses on the spot to touch and a hand that glides along the
// path to drag. Idle guides are parked far outside the window, never hidden or faded.

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class Hint : public Overlay<Hint> {
  public:
    Hint();

    // Waits `delay`, then pulses the ring at `position`; what the ring runs already goes on.
    void ShowRoundHint(float delay, fretbloom::engine::Vec2 position);
    void HideRoundHint();
    // Waits `delay`, then glides the hand from `from` to `to` in 2 s, over and over.
    void OneWayHint(float delay, fretbloom::engine::Vec2 from, fretbloom::engine::Vec2 to);
    void HideHandHint();

  protected:
    void buildContent() override;

  private:
    [[nodiscard]] fretbloom::engine::Vec2 farPoint() const;

    fretbloom::engine::Sprite* m_roundHint = nullptr;
    fretbloom::engine::Sprite* m_handHint = nullptr;
};
