#pragma once
// The page that asks whether to leave an activity: yes leaves for the screen that chose the
// activity, no closes the page at once, more asks the host for other apps a second later. The
// settings panel creates it and owns it through the node tree. The touch that answers yes or
// no is claimed, so it reaches nothing below the page.

#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class ExitPopoupView : public Overlay<ExitPopoupView> {
  public:
    ExitPopoupView();

    void more_app();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onKeyReleased(int keyCode, fretbloom::engine::Event* event) override;

  protected:
    void beforeCommonChildren() override;
    void buildContent() override;

  private:
    // Shrinks the button and springs it back; then removes the popup when asked to.
    void pressEffect(fretbloom::engine::Sprite* button, bool removeAfter);

    fretbloom::engine::Layer* m_page = nullptr;
    fretbloom::engine::Sprite* m_title = nullptr;
    fretbloom::engine::Sprite* m_more = nullptr;
    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Sprite* m_no = nullptr;
    fretbloom::engine::Sprite* m_yes = nullptr;
};
