#pragma once
// The label builder the two shop screens share: a label placed on a parent of their own (the
// screen, a panel) in one call, boxed and centred when given a box.

#include <string>

#include "engine/label.h"
#include "engine/types.h"

namespace fretbloom::engine {
class Node;
}  // namespace fretbloom::engine

// The colour of the shop's prices and bills.
inline constexpr fretbloom::engine::Color4B kWhite{255, 255, 255, 255};

// A label at `at` in `colour`, added to `parent` at z-order `z`; `box` (0, 0) fits the text.
fretbloom::engine::Label* addLabel(fretbloom::engine::Node* parent, const std::string& text,
                                   const std::string& font, float size,
                                   fretbloom::engine::Color4B colour, fretbloom::engine::Vec2 at,
                                   int z = 0, fretbloom::engine::Size box = {});
