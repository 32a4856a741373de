#include "engine/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <stb_truetype.h>

#include "engine/file_util.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
// Row-major index, widened before the multiply.
std::size_t at(int x, int y, int w) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// Big-endian reads inside [0, size); out of range reads as 0, and the checks below make
// sure that what they rely on is in range.
class Bytes {
  public:
    explicit Bytes(const std::vector<unsigned char>& d) : m_d(d) {}
    [[nodiscard]] std::size_t size() const { return m_d.size(); }
    [[nodiscard]] bool has(std::uint64_t at, std::uint64_t n) const {
        return at <= m_d.size() && n <= m_d.size() - at;
    }
    [[nodiscard]] std::uint32_t u8(std::uint64_t at) const { return has(at, 1) ? m_d[at] : 0; }
    [[nodiscard]] std::uint32_t u16(std::uint64_t at) const { return u8(at) << 8 | u8(at + 1); }
    [[nodiscard]] std::uint32_t u32(std::uint64_t at) const { return u16(at) << 16 | u16(at + 2); }

  private:
    const std::vector<unsigned char>& m_d;
};

constexpr std::uint32_t tag(const char (&t)[5]) {
    return static_cast<std::uint32_t>(t[0]) << 24 | static_cast<std::uint32_t>(t[1]) << 16 |
           static_cast<std::uint32_t>(t[2]) << 8 | static_cast<std::uint32_t>(t[3]);
}

struct Table {
    std::uint64_t offset = 0, length = 0;
};

// A CFF INDEX at `at` lies within the table; returns where it ends, 0 when it does not.
std::uint64_t cffIndexEnd(const Bytes& b, const Table& cff, std::uint64_t at) {
    const std::uint64_t end = cff.offset + cff.length;
    if (at + 2 > end) return 0;
    const std::uint32_t count = b.u16(at);
    if (count == 0) return at + 2;
    const std::uint32_t offSize = b.u8(at + 2);
    if (offSize < 1 || offSize > 4) return 0;
    const std::uint64_t offsets = at + 3;
    const std::uint64_t dataStart = offsets + static_cast<std::uint64_t>(count + 1) * offSize - 1;
    if (dataStart + 1 > end) return 0;
    std::uint64_t previous = 1;
    for (std::uint32_t i = 0; i <= count; ++i) {
        std::uint64_t off = 0;
        for (std::uint32_t k = 0; k < offSize; ++k)
            off = off << 8 | b.u8(offsets + i * offSize + k);
        if (off < previous || dataStart + off > end) return 0;
        previous = off;
    }
    return dataStart + previous;
}

// Checks what the font library reads before it trusts them: the header, every table's
// place in the file, and the sizes of the tables it reads at fixed offsets. A font cut
// anywhere, or one whose tables point past its end, fails.
bool fontLooksWhole(const std::vector<unsigned char>& data) {
    const Bytes b(data);
    std::uint64_t dir = 0;
    if (b.u32(0) == tag("ttcf")) {
        if (!b.has(0, 16) || b.u32(8) == 0) return false;
        dir = b.u32(12);
    }
    const std::uint32_t version = b.u32(dir);
    if (version != 0x00010000 && version != tag("true") && version != tag("OTTO")) return false;
    const std::uint32_t numTables = b.u16(dir + 4);
    if (numTables == 0 || !b.has(dir, 12 + 16 * static_cast<std::uint64_t>(numTables))) {
        return false;
    }
    std::unordered_map<std::uint32_t, Table> tables;
    for (std::uint32_t i = 0; i < numTables; ++i) {
        const std::uint64_t rec = dir + 12 + 16 * static_cast<std::uint64_t>(i);
        const Table t{b.u32(rec + 8), b.u32(rec + 12)};
        if (!b.has(t.offset, t.length)) return false;
        tables[b.u32(rec)] = t;
    }
    auto table = [&](const char(&name)[5], std::uint64_t least) -> const Table* {
        const auto it = tables.find(tag(name));
        return it != tables.end() && it->second.length >= least ? &it->second : nullptr;
    };
    const Table* head = table("head", 54);
    const Table* hhea = table("hhea", 36);
    const Table* maxp = table("maxp", 6);
    const Table* cmap = table("cmap", 4);
    if (head == nullptr || hhea == nullptr || maxp == nullptr || cmap == nullptr) return false;
    const std::uint64_t glyphs = b.u16(maxp->offset + 4);
    const std::uint64_t metrics = b.u16(hhea->offset + 34);
    const std::uint64_t lsbOnly = glyphs > metrics ? glyphs - metrics : 0;
    if (metrics == 0 || table("hmtx", 4 * metrics + 2 * lsbOnly) == nullptr) return false;

    const std::uint64_t subtables = b.u16(cmap->offset + 2);
    if (cmap->length < 4 + 8 * subtables) return false;
    for (std::uint64_t i = 0; i < subtables; ++i) {
        const std::uint64_t at = b.u32(cmap->offset + 4 + 8 * i + 4);
        if (at + 4 > cmap->length) return false;
        const std::uint32_t format = b.u16(cmap->offset + at);
        const std::uint64_t length =
            format >= 8 ? (at + 8 <= cmap->length ? b.u32(cmap->offset + at + 4) : cmap->length + 1)
                        : b.u16(cmap->offset + at + 2);
        if (at + length > cmap->length) return false;
    }

    if (const Table* cff = table("CFF ", 4)) {
        // Header, then the name, top dict, string and global subroutine indexes.
        std::uint64_t at = cff->offset + b.u8(cff->offset + 2);
        for (int i = 0; i < 4; ++i) {
            at = cffIndexEnd(b, *cff, at);
            if (at == 0) return false;
        }
        return true;
    }
    const std::uint32_t locFormat = b.u16(head->offset + 50);
    const Table* glyf = table("glyf", 0);
    if (locFormat > 1 || glyf == nullptr) return false;
    const std::uint64_t entry = locFormat == 0 ? 2 : 4;
    const Table* loca = table("loca", (glyphs + 1) * entry);
    if (loca == nullptr) return false;
    for (std::uint64_t g = 0; g <= glyphs; ++g) {
        const std::uint64_t off = locFormat == 0
                                      ? 2 * static_cast<std::uint64_t>(b.u16(loca->offset + 2 * g))
                                      : b.u32(loca->offset + 4 * g);
        if (off > glyf->length) return false;
    }
    return true;
}

}  // namespace

struct Font::Info {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(len) > n) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

Font::Font(std::string path, std::vector<unsigned char> data)
    : m_path(std::move(path)), m_data(std::move(data)), m_info(std::make_unique<Info>()) {
    if (!fontLooksWhole(m_data)) return;
    const int offset = stbtt_GetFontOffsetForIndex(m_data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&m_info->info, m_data.data(), offset) == 0) return;
    stbtt_GetFontVMetrics(&m_info->info, &m_info->ascent, &m_info->descent, &m_info->lineGap);
    m_valid = true;
}

Font::~Font() = default;

float Font::advance(std::uint32_t cp, std::uint32_t next, float scale) const {
    if (!m_valid) return scale * 0.55f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_info->info, static_cast<int>(cp), &adv, &lsb);
    float w = static_cast<float>(adv) * scale;
    if (next != 0)
        w += static_cast<float>(stbtt_GetCodepointKernAdvance(&m_info->info, static_cast<int>(cp),
                                                              static_cast<int>(next))) *
             scale;
    return w;
}

TextLayout Font::layout(const std::string& text, float size, float wrapWidth) const {
    TextLayout out;
    const float scale = m_valid ? stbtt_ScaleForMappingEmToPixels(&m_info->info, size) : size;
    if (m_valid) {
        out.ascent = static_cast<float>(m_info->ascent) * scale;
        out.lineHeight =
            static_cast<float>(m_info->ascent - m_info->descent + m_info->lineGap) * scale;
    } else {
        out.ascent = size * 0.9f;
        out.lineHeight = size * 1.2f;
    }
    auto widthOf = [&](const std::string& line) {
        const auto cps = decodeUtf8(line);
        float w = 0;
        for (std::size_t i = 0; i < cps.size(); ++i)
            w += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, scale);
        return w;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0 || widthOf(paragraph) <= wrapWidth) {
            out.lines.push_back(paragraph);
        } else {
            // Break at spaces; a word wider than the box stands on its own line.
            std::string line;
            std::size_t i = 0;
            while (i <= paragraph.size()) {
                std::size_t sp = paragraph.find(' ', i);
                if (sp == std::string::npos) sp = paragraph.size();
                const std::string word = paragraph.substr(i, sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && widthOf(candidate) > wrapWidth) {
                    out.lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            out.lines.push_back(line);
        }
        start = end + 1;
        if (end == text.size()) break;
    }
    float maxW = 0;
    for (const auto& l : out.lines) {
        const float w = widthOf(l);
        out.lineWidths.push_back(w);
        maxW = std::max(maxW, w);
    }
    out.size = {std::ceil(maxW), std::ceil(out.lineHeight * static_cast<float>(out.lines.size()))};
    return out;
}

void Font::rasterLine(const std::string& line, float size, std::vector<std::uint8_t>& alpha, int w,
                      int h, float x, float baseline) const {
    const auto cps = decodeUtf8(line);
    const float scale = m_valid ? stbtt_ScaleForMappingEmToPixels(&m_info->info, size) : size;
    float pen = x;
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const std::uint32_t cp = cps[i];
        const float adv = advance(cp, i + 1 < cps.size() ? cps[i + 1] : 0, scale);
        if (!m_valid) {
            // Placeholder glyphs: solid boxes, so a missing font still shows where text is.
            if (cp != ' ') {
                const int x0 = static_cast<int>(pen + adv * 0.1f),
                          x1 = static_cast<int>(pen + adv * 0.9f);
                const int y0 = static_cast<int>(baseline - size * 0.7f),
                          y1 = static_cast<int>(baseline);
                for (int yy = std::max(0, y0); yy < std::min(h, y1); ++yy)
                    for (int xx = std::max(0, x0); xx < std::min(w, x1); ++xx)
                        alpha[at(xx, yy, w)] = 255;
            }
            pen += adv;
            continue;
        }
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&m_info->info, static_cast<int>(cp), scale, scale,
                                            shift, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            glyph.assign(at(0, gh, gw), 0);
            stbtt_MakeCodepointBitmapSubpixel(&m_info->info, glyph.data(), gw, gh, gw, scale, scale,
                                              shift, 0, static_cast<int>(cp));
            const int ox = static_cast<int>(std::floor(pen)) + x0;
            const int oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int yy = 0; yy < gh; ++yy) {
                const int ty = oy + yy;
                if (ty < 0 || ty >= h) continue;
                for (int xx = 0; xx < gw; ++xx) {
                    const int tx = ox + xx;
                    if (tx < 0 || tx >= w) continue;
                    auto& dst = alpha[at(tx, ty, w)];
                    dst = std::max(dst, glyph[at(xx, yy, gw)]);
                }
            }
        }
        pen += adv;
    }
}

FontCache::FontCache(std::string resourcesDir, Trace* trace)
    : m_dir(std::move(resourcesDir)), m_trace(trace) {}

FontCache::~FontCache() = default;

Font* FontCache::get(const std::string& file) {
    const auto it = m_fonts.find(file);
    if (it != m_fonts.end()) return it->second.get();
    const std::string path = (std::filesystem::path(m_dir) / file).string();
    std::vector<unsigned char> data;
    readWholeFile(path, data);
    auto font = std::make_unique<Font>(path, std::move(data));
    if (!font->valid()) reportMissingAsset(file, path);
    Font* raw = font.get();
    m_fonts.emplace(file, std::move(font));
    return raw;
}

}  // namespace fretbloom::engine
