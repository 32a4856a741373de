#pragma once
// The melody screen: one guitar's neck with six strings and a strip of 100 dots that spell a
// fixed tune of 79 columns. The dots inside the play window are lit (picture and tag 1); a tap
// on a lit dot, or on its string inside the window, plays a note and slides the strip one
// column right, after which the per-frame callback lights the next column once. While the
// strip slides (the dot layer runs an action) nothing answers.

#include "engine/types.h"
#include "game/app/screen_frame.h"
#include "game/play/play_layout.h"

namespace fretbloom::engine {
class Layer;
class Sprite;
}  // namespace fretbloom::engine

class Melody : public Screen<Melody> {
  public:
    Melody();

    // The lighting pass: runs once each time it is scheduled.
    void update(float dt) override;
    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;

    // After a dot tap: springs the first string under the dot `currentDot`.
    void checkMelodyTouchString();
    // After a string tap: the first lit dot on string `currentString` becomes `currentDot` and
    // the strip slides; nothing slides when there is none.
    void checkStringWithDot();

    int currentDot = 0;
    int currentString = 0;

  protected:
    void buildContent() override;

  private:
    [[nodiscard]] bool sliding() const;
    // A box of the dot layer's space shrunk as the lighting and string tests want it.
    [[nodiscard]] fretbloom::engine::Rect shrunkInDotLayer(
        const fretbloom::engine::Rect& box) const;
    void slide();
    bool tapDot();
    bool tapString(fretbloom::engine::Vec2 at);

    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Vec2 m_touchPoint;
    fretbloom::engine::Vec2 m_stringRest[play::kGuitars + 1][play::kStrings + 1];
    fretbloom::engine::Sprite* m_strings[play::kStrings + 1] = {};
    float m_dotRows[play::kGuitars + 1][play::kStrings + 1] = {};
    fretbloom::engine::Sprite* m_dots[play::kDots + 1] = {};
    fretbloom::engine::Layer* m_dotLayer = nullptr;
    fretbloom::engine::Sprite* m_playWindow = nullptr;
};
