#pragma once
// Full-window nodes placed by their lower-left corner and scaled about their anchor (default
// the centre). A scene is the root of a tree that the director runs.

#include "engine/node.h"

namespace fretbloom::engine {

class Layer : public Node {
  public:
    Layer();
    static Layer* create();
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "layer"; }
};

// A layer filled with one colour (dimmers, test fixtures).
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(Color4B color);
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;
    [[nodiscard]] std::string dumpDetails() const override;
};

// The root the director runs: placed and sized like a layer.
class Scene : public Layer {
  public:
    static Scene* create();
    [[nodiscard]] const char* kind() const override { return "scene"; }
};

}  // namespace fretbloom::engine
