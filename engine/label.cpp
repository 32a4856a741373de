/*
 * Lays out text with a font and draws it as one tinted quad. Changes to the text or the box go
 * through relayout(), which sets the content size at once and marks the picture dirty; image()
 * rasterises it when next asked, usually from draw(). The picture is white with the glyph coverage
 * as alpha, so colour and opacity are applied in draw() without making it again.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/render_queue.h"
#include "engine/trace.h"

namespace fretbloom::engine {

Label::Label(std::string text, std::string fontFile, float fontSize, Size dimensions, TextHAlign h,
             TextVAlign v)
    : m_text(std::move(text)),
      m_fontFile(std::move(fontFile)),
      m_fontSize(fontSize),
      m_dimensions(dimensions),
      m_hAlign(h),
      m_vAlign(v) {
    setAnchorPoint({0.5f, 0.5f});
}

// Defined here because the header only forward-declares Image, and unique_ptr needs the whole type
// to delete it.
Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     Size dimensions, TextHAlign h, TextVAlign v) {
    return makeNode<Label>(text, fontFile, fontSize, dimensions, h, v);
}

bool Label::init() {
    // relayout() and image() use m_font unchecked, so the font must be fetched before either runs.
    m_font = engine().fonts().get(m_fontFile);
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void Label::setTextColor(Color4B c) {
    m_textColor = c;
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    m_hAlign = h;
    m_vAlign = v;
    // Alignment moves lines inside the box but does not change its size, so no new layout is
    // needed.
    m_dirty = true;
}

void Label::setDimensions(Size d) {
    m_dimensions = d;
    relayout();
}

void Label::relayout() {
    const TextLayout layout = m_font->layout(m_text, m_fontSize, m_dimensions.width);
    Size size = layout.size;
    // A side above 0 overrides the measured one: text of 180 x 60 in dimensions (200, 0) gives 200
    // x 60.
    if (m_dimensions.width > 0) size.width = m_dimensions.width;
    if (m_dimensions.height > 0) size.height = m_dimensions.height;
    setContentSize(size);
    m_dirty = true;
}

const Image& Label::image() const {
    if (!m_dirty && m_image) return *m_image;
    const TextLayout layout = m_font->layout(m_text, m_fontSize, m_dimensions.width);
    const Size size = contentSize();
    // Part pixels round up, 100.2 to 101, and the minimum of 1 keeps the picture from being empty
    // when the text is.
    const int w = std::max(1, static_cast<int>(std::ceil(size.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.height)));
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const float textH = layout.lineHeight * static_cast<float>(layout.lines.size());
    float top = 0;
    // With h 40 and text 30 high, the top is 5 when centred and 10 at the bottom. Text taller than
    // the box gives a negative top.
    if (m_vAlign == TextVAlign::Center) top = (static_cast<float>(h) - textH) / 2;
    if (m_vAlign == TextVAlign::Bottom) top = static_cast<float>(h) - textH;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        float x = 0;
        if (m_hAlign == TextHAlign::Center) x = (static_cast<float>(w) - layout.lineWidths[i]) / 2;
        if (m_hAlign == TextHAlign::Right) x = static_cast<float>(w) - layout.lineWidths[i];
        const float baseline = top + layout.lineHeight * static_cast<float>(i) + layout.ascent;
        m_font->rasterLine(layout.lines[i], m_fontSize, alpha, w, h, x, baseline);
    }
    std::vector<std::uint8_t> rgba(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    // Reusing the Image keeps its address and id; only its generation moves on.
    if (m_image) {
        m_image->replace(w, h, std::move(rgba));
    } else {
        m_image = std::make_unique<Image>(w, h, std::move(rgba));
    }
    m_dirty = false;
    return *m_image;
}

// Escapes quotes, backslashes and newlines, so that the text stays on one line between its quotes.
std::string Label::dumpDetails() const {
    std::string text;
    for (const char c : m_text) {
        if (c == '"' || c == '\\') text += '\\';
        if (c == '\n') {
            text += "\\n";
            continue;
        }
        text += c;
    }
    return "text=\"" + text + "\" ";
}

void Label::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    const Image& img = image();
    const Color3B c = color();
    // The node's colour multiplies the text colour: 200 and 100 give 20000 / 255 = 78.
    const Color4B tint{static_cast<std::uint8_t>(c.r * m_textColor.r / 255),
                       static_cast<std::uint8_t>(c.g * m_textColor.g / 255),
                       static_cast<std::uint8_t>(c.b * m_textColor.b / 255),
                       static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) *
                                                             static_cast<float>(m_textColor.a)))};
    queue.quad(img, world,
               {0, 0, static_cast<float>(img.width()), static_cast<float>(img.height())}, 0, 0, 1,
               1, tint);
}

}  // namespace fretbloom::engine
