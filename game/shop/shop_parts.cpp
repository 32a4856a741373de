/*
 * Creates a sprite or a label, sets its look and position, and adds it to the given parent,
 * returning the pointer so that the caller can keep it.
 */
#include "game/shop/shop_parts.h"

#include "engine/node.h"
#include "engine/sprite.h"

using namespace fretbloom::engine;

Sprite* addScaled(Node* parent, const std::string& picture, Vec2 at, float sx, float sy, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    sprite->setScale(sx, sy);
    parent->addChild(sprite, z);
    return sprite;
}

Label* addLabel(Node* parent, const std::string& text, const std::string& font, float size,
                Color4B colour, Vec2 at, int z, Size box) {
    // The default box has width 0 and gives left, top alignment; a 244 by 150 box centres the text
    // both ways.
    const bool boxed = box.width > 0;
    Label* label =
        Label::create(text, font, size, box, boxed ? TextHAlign::Center : TextHAlign::Left,
                      boxed ? TextVAlign::Center : TextVAlign::Top);
    label->setTextColor(colour);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}
