#pragma once
// The splash the application opens with: a ticking timer, the icon, "loading" with three
// blinking dots and a bar that fills in 5 s; 5.1 s after set-up it fades into the title
// screen. It takes no input at all.

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class ProgressBar;
class Sprite;
}  // namespace fretbloom::engine

class StartScreen : public Screen<StartScreen> {
  public:
    StartScreen();

    void levelRedirect();
    void dotAction();

  protected:
    void buildContent() override;

  private:
    float m_winWidth = 0;
    float m_winHeight = 0;
    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Sprite* m_timer = nullptr;
    fretbloom::engine::Sprite* m_caption = nullptr;
    fretbloom::engine::Sprite* m_dots[3] = {};
    fretbloom::engine::Sprite* m_icon = nullptr;
    fretbloom::engine::Sprite* m_progressBack = nullptr;
    fretbloom::engine::ProgressBar* m_progress = nullptr;
    fretbloom::engine::Vec2 m_dotPoints[3];
};
