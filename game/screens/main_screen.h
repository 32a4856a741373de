#pragma once
// The title screen: a character walks in, the title drops in, lights flicker, speakers pump,
// notes fly and the play button jumps in. The play button leads on, the corner button asks
// the host for other apps, the back key ends the application. An opacity of 250 on the play
// button marks the screen as leaving, so it leaves once and asks the host for nothing more.

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class MainScreen : public Screen<MainScreen> {
  public:
    MainScreen();

    void TitleEffect();
    void idleEffect();
    void EntrySound();
    void redirToLevel();
    void moreapp();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onKeyReleased(int keyCode, fretbloom::engine::Event* event) override;

  protected:
    void buildContent() override;

  private:
    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Sprite* m_lights[3] = {};
    fretbloom::engine::Sprite* m_play = nullptr;
    fretbloom::engine::Sprite* m_character = nullptr;
    fretbloom::engine::Sprite* m_moreApps = nullptr;
    fretbloom::engine::Sprite* m_speakers[2] = {};
    fretbloom::engine::Sprite* m_titles[2] = {};
    fretbloom::engine::Sprite* m_notes[5] = {};
    fretbloom::engine::Vec2 m_pathA;
    fretbloom::engine::Vec2 m_pathB;
    fretbloom::engine::Vec2 m_pathC;
};
