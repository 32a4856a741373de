#pragma once
// The overlay every activity screen puts on top of itself: a back button that opens the exit
// popup (as the back key does) and a more-apps button. The back button stays still for the
// first 1.5 s; while the popup is open the panel ignores touches. The owner's node tree owns
// the panel and the popup it adds; the owner may call level_btn_effect() from any callback.

#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class setting_penal : public Overlay<setting_penal> {
  public:
    setting_penal();

    // Opens the exit popup unless one is open.
    void Level_page();
    void more_app();
    void Touch_true();
    // Pulses the back button to invite the child to leave; the button stays usable.
    void level_btn_effect();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onKeyReleased(int keyCode, fretbloom::engine::Event* event) override;

  protected:
    void beforeCommonChildren() override;
    void buildContent() override;

  private:
    fretbloom::engine::Sprite* m_moreApps = nullptr;
    fretbloom::engine::Sprite* m_back = nullptr;
    bool m_touchBlock = true;
    float m_buttonScale = 1.0f;
};
