#pragma once
// A picture from a file, placed by its anchor point (default the centre). Its content size
// in points is the picture's size in pixels.

#include <string>
#include <vector>

#include "engine/node.h"

namespace fretbloom::engine {

class Image;

class Sprite : public Node {
  public:
    explicit Sprite(std::string file);
    static Sprite* create(const std::string& file);
    bool init() override;

    // Changes the picture; the content size follows it.
    void setPicture(const std::string& file);
    [[nodiscard]] const std::string& picture() const { return m_file; }
    [[nodiscard]] const Image* image() const { return m_image; }
    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }

    [[nodiscard]] const char* kind() const override { return "sprite"; }
    [[nodiscard]] std::string dumpDetails() const override;
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;
    void collectImages(std::vector<const Image*>& out) const override {
        if (m_image != nullptr) out.push_back(m_image);
    }

  private:
    Image* m_image = nullptr;  // beside the node's own drawing fields
    std::string m_file;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace fretbloom::engine
