#pragma once
// The activity selection screen: a wide panorama of four activity tiles that slides in from
// the last tile to the first, then scrolls under the finger. A short tap on a tile or its play
// button chooses that activity; a drag never does. A home button goes back to the title, a
// more-apps button asks the host for other apps.

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class NewLevelScreen : public Screen<NewLevelScreen> {
  public:
    NewLevelScreen();

    // Enters the screen of the activity in `whichmainlevelselect`; any other value does nothing.
    void func_redirect_levels();
    void showFullAds();
    void moreapp();
    void redirectToHome();
    void update(float dt) override;

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesMoved(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onKeyReleased(int keyCode, fretbloom::engine::Event* event) override;

  protected:
    void beforeCommonChildren() override;
    void buildContent() override;

  private:
    fretbloom::engine::Layer* m_scroll = nullptr;
    fretbloom::engine::Sprite* m_home = nullptr;
    fretbloom::engine::Sprite* m_more = nullptr;
    fretbloom::engine::Sprite* m_tiles[4] = {};
    fretbloom::engine::Sprite* m_tags[4] = {};
    fretbloom::engine::Sprite* m_plays[4] = {};
    fretbloom::engine::Vec2 m_start;
    float m_candidate = 0;
    int m_tapLength = 0;
};
