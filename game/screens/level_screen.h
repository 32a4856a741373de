#pragma once
// The guitar and mode selection screen: four guitars drop into a row; tapping one chooses it
// and opens a panel with the two play modes, chords and melody. Choosing a mode leaves for that
// screen, asking the host for an interstitial on every second choice in the process. The panel
// counts as open only at scale exactly 1, so while it grows or shrinks the guitars answer.

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Sprite;
}

class LevelScreen : public Screen<LevelScreen> {
  public:
    LevelScreen();

    void EntrySound();
    // Input off, then a fade to the chosen mode's screen.
    void redirectToLevels();
    void redirectToHome();
    void showFullAds();
    void moreapp();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onKeyReleased(int keyCode, fretbloom::engine::Event* event) override;

  protected:
    void beforeCommonChildren() override;
    void buildContent() override;

  private:
    void buildModePanel();
    void touchOpenPanel(fretbloom::engine::Vec2 at);
    void touchClosedPanel(fretbloom::engine::Vec2 at);
    void closePanel();

    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Sprite* m_back = nullptr;
    fretbloom::engine::Sprite* m_more = nullptr;
    fretbloom::engine::Sprite* m_lines = nullptr;
    fretbloom::engine::Sprite* m_guitars[4] = {};
    fretbloom::engine::Sprite* m_titles[4] = {};
    fretbloom::engine::Layer* m_panel = nullptr;
    fretbloom::engine::Sprite* m_close = nullptr;
    fretbloom::engine::Sprite* m_modeIcons[2] = {};
    fretbloom::engine::Sprite* m_modeTitles[2] = {};
    fretbloom::engine::Vec2 m_rest[4];
    int m_mode = 0;  // 1 chords, 2 melody; 0 until chosen
};
