#pragma once
// TrueType/OpenType fonts read by path with stb_truetype, and the line layout that labels
// use. A font that cannot be read lays text out with a built-in fallback box size.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/types.h"

namespace fretbloom::engine {

class Trace;

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    float ascent = 0;
    Size size;  // the text's own size
};

class Font {
  public:
    Font(std::string path, std::vector<unsigned char> data);
    ~Font();
    [[nodiscard]] bool valid() const { return m_valid; }
    [[nodiscard]] const std::string& path() const { return m_path; }

    // Lines broken at '\n' and, when wrapWidth > 0, at spaces before that width.
    [[nodiscard]] TextLayout layout(const std::string& text, float size, float wrapWidth) const;
    // Alpha coverage of one line into a w x h buffer at (x, baseline) in pixels from the top.
    void rasterLine(const std::string& line, float size, std::vector<std::uint8_t>& alpha, int w,
                    int h, float x, float baseline) const;

  private:
    [[nodiscard]] float advance(std::uint32_t codepoint, std::uint32_t next, float scale) const;
    // The glyph the font maps a code point to; 0 (the missing glyph) for one it does not have.
    [[nodiscard]] int glyphOf(std::uint32_t codepoint) const;

    std::string m_path;
    std::vector<unsigned char> m_data;
    struct Info;
    std::unique_ptr<Info> m_info;
    bool m_valid = false;
};

class FontCache {
  public:
    FontCache(std::string resourcesDir, Trace* trace);
    ~FontCache();
    // Never null: an unreadable file gives an invalid font that still lays text out.
    [[nodiscard]] Font* get(const std::string& file);

  private:
    std::string m_dir;
    [[maybe_unused]] Trace* m_trace;
    std::unordered_map<std::string, std::unique_ptr<Font>> m_fonts;
};

// UTF-8 to code points; bad bytes become U+FFFD.
[[nodiscard]] std::vector<std::uint32_t> decodeUtf8(const std::string& text);

}  // namespace fretbloom::engine
