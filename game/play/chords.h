#pragma once
// The chords screen: one of four guitars lying across the stage, six strings to strum and a
// chord panel of 40 buttons that slides down under its arrow and up again. A string plays the
// sound that the chosen chord and its number pick. The panel's height tells its state: 0 open,
// the closed height closed, anything else sliding (then neither arrow nor buttons answer).

#include "engine/types.h"
#include "game/app/screen_frame.h"
#include "game/play/play_layout.h"

namespace fretbloom::engine {
class Layer;
class Sprite;
}  // namespace fretbloom::engine

class Chords : public Screen<Chords> {
  public:
    Chords();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;

    int selectedChord = 1;
    int chordSoundBase = 0;

  protected:
    void buildContent() override;

  private:
    // Each returns whether it acted; the panel and string steps exclude each other.
    bool closePanel(fretbloom::engine::Vec2 at);
    bool openPanel(fretbloom::engine::Vec2 at);
    bool strumString(fretbloom::engine::Vec2 at);
    void chooseChord(fretbloom::engine::Vec2 at);

    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Vec2 m_guitarRest[play::kGuitars + 1];
    fretbloom::engine::Sprite* m_guitar = nullptr;
    fretbloom::engine::Vec2 m_stringRest[play::kGuitars + 1][play::kStrings + 1];
    fretbloom::engine::Sprite* m_strings[play::kStrings + 1] = {};
    fretbloom::engine::Layer* m_chordPanel = nullptr;
    fretbloom::engine::Sprite* m_upArrow = nullptr;
    fretbloom::engine::Sprite* m_chordPopup = nullptr;
    fretbloom::engine::Sprite* m_chordPopupText = nullptr;
    fretbloom::engine::Sprite* m_chordButtons[play::kChordButtons + 1] = {};
};
