#pragma once
// Text laid out and rasterised in the core (stb_truetype) from a font file, so that every
// backend, headless included, sees the same size. Placed by its anchor (default centre).
// The picture is made again only when the text or its look changes.

#include <memory>
#include <string>

#include "engine/node.h"

namespace fretbloom::engine {

class Image;
class Font;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
  public:
    Label(std::string text, std::string fontFile, float fontSize, Size dimensions, TextHAlign h,
          TextVAlign v);
    ~Label() override;
    // dimensions (0, 0): as large as the text; otherwise a box that wraps at its width.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                         TextVAlign v = TextVAlign::Top);
    bool init() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& string() const { return m_text; }
    void setTextColor(Color4B c);
    [[nodiscard]] Color4B textColor() const { return m_textColor; }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setDimensions(Size d);
    [[nodiscard]] float fontSize() const { return m_fontSize; }
    [[nodiscard]] const std::string& fontFile() const { return m_fontFile; }
    // The rasterised text (built on first use).
    [[nodiscard]] const Image& image() const;

    [[nodiscard]] const char* kind() const override { return "label"; }
    [[nodiscard]] std::string dumpDetails() const override;
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;

  private:
    void relayout();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Left;
    TextVAlign m_vAlign = TextVAlign::Top;
    Color4B m_textColor{255, 255, 255, 255};
    Font* m_font = nullptr;
    mutable std::unique_ptr<Image> m_image;
    mutable bool m_dirty = true;
};

}  // namespace fretbloom::engine
