#pragma once
// Small builders the two shop screens share: a picture or a label placed on a parent of their
// own (the floor, a panel), where the frame's scaledSprite only adds to the screen itself.

#include <string>

#include "engine/label.h"
#include "engine/types.h"

namespace fretbloom::engine {
class Node;
class Sprite;
}  // namespace fretbloom::engine

// A sprite of `picture` at `at` with scale (sx, sy), added to `parent` at z-order `z`.
fretbloom::engine::Sprite* addScaled(fretbloom::engine::Node* parent, const std::string& picture,
                                     fretbloom::engine::Vec2 at, float sx, float sy, int z = 0);

// A label at `at` in `colour`, added to `parent` at z-order `z`; `box` (0, 0) fits the text.
fretbloom::engine::Label* addLabel(fretbloom::engine::Node* parent, const std::string& text,
                                   const std::string& font, float size,
                                   fretbloom::engine::Color4B colour, fretbloom::engine::Vec2 at,
                                   int z = 0, fretbloom::engine::Size box = {});
