#pragma once
// The play-along screen: every 8 s a wave of four notes grows in at the top, glides down two
// legs over the fanned strings and shrinks away. A tap on a note plays its sound and sets its
// scale to 0; its glide goes on unseen, and a growth still under way brings it back.

#include "engine/types.h"
#include "game/app/screen_frame.h"
#include "game/play/play_layout.h"

namespace fretbloom::engine {
class Sprite;
}

class PlayGuitar : public Screen<PlayGuitar> {
  public:
    PlayGuitar();

    // Starts one wave of all four notes.
    void create_notes();
    // Plays the sound of note `touchedNote`, cutting off every other, and hides the note.
    void sound_effect();

    // Runs once and then unschedules itself.
    void update(float dt) override;
    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;

    int touchedNote = 0;

  protected:
    void buildContent() override;

  private:
    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Sprite* m_strings = nullptr;
    fretbloom::engine::Sprite* m_notes[play::kNotes + 1] = {};
    fretbloom::engine::Vec2 m_middle[play::kNotes + 1];
    fretbloom::engine::Vec2 m_start[play::kNotes + 1];
    fretbloom::engine::Vec2 m_end[play::kNotes + 1];
};
