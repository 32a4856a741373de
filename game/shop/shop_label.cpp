/*
 * Creates a label, colours and places it, then adds it to the given parent and returns it.
 */
#include "game/shop/shop_label.h"

#include "engine/node.h"

using namespace fretbloom::engine;

Label* addLabel(Node* parent, const std::string& text, const std::string& font, float size,
                Color4B colour, Vec2 at, int z, Size box) {
    // Only the width is tested, so a box of width 0 is treated as none, whatever its height.
    const bool boxed = box.width > 0;
    Label* label =
        Label::create(text, font, size, box, boxed ? TextHAlign::Center : TextHAlign::Left,
                      boxed ? TextVAlign::Center : TextVAlign::Top);
    label->setTextColor(colour);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}
