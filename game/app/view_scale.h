#pragma once
// Squeezes a screen vertically while the host side asks for it through the store (to make
// room for a banner). It reads the three keys every frame, so a change shows on the next
// frame. A "scaleRate" outside (0, 1] is refused: the screen keeps its full height. The
// target is not owned: it is the screen this scaler is a child of.

#include "game/app/screen_frame.h"

class ViewScale : public Overlay<ViewScale> {
  public:
    ViewScale();

    void scaleView(fretbloom::engine::Node* target) { m_target = target; }
    void update(float dt) override;

  private:
    fretbloom::engine::Node* m_target = nullptr;
};
