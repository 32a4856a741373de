// make_seeds DIR: writes the binary seeds of the picture and font fuzzers, which are made
// here rather than committed: small PNG pictures of every channel count (and one whose header
// claims a picture far past the limit), and a tiny TrueType font with a square, a
// curve, an empty glyph and a compound one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void save(const std::filesystem::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

Bytes pixels(int w, int h, int comp) {
    Bytes px(static_cast<std::size_t>(w * h * comp));
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return px;
}

void pictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    struct Kind {
        const char* name;
        int w, h, comp;
    };
    for (const Kind& k : {Kind{"rgba-4x3.png", 4, 3, 4}, Kind{"gray-5x2.png", 5, 2, 1},
                          Kind{"rgb-3x3.png", 3, 3, 3}, Kind{"gray-alpha-2x2.png", 2, 2, 2}}) {
        Bytes out;
        const Bytes px = pixels(k.w, k.h, k.comp);
        stbi_write_png_to_func(appendTo, &out, k.w, k.h, k.comp, px.data(), k.w * k.comp);
        save(dir / k.name, out);
        if (std::string(k.name) == "rgba-4x3.png") {
            // The same file with a header that claims 16384 x 16384.
            Bytes huge = out;
            for (std::size_t at : {16u, 20u}) {
                huge[at] = 0;
                huge[at + 1] = 0;
                huge[at + 2] = 0x40;
                huge[at + 3] = 0;
            }
            save(dir / "claims-16384.png", huge);
        }
    }
}

// Big-endian writers for the font tables.
void u16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void u32(Bytes& b, std::uint32_t v) {
    u16(b, v >> 16);
    u16(b, v & 0xFFFF);
}
void i16(Bytes& b, int v) {
    u16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
}

Bytes simpleGlyph(const std::vector<std::array<int, 3>>& points) {
    Bytes g;
    i16(g, 1);  // one contour
    for (int v : {0, 0, 600, 700}) i16(g, v);
    u16(g, static_cast<std::uint32_t>(points.size() - 1));
    u16(g, 0);                                                                  // no instructions
    for (const auto& p : points) g.push_back(static_cast<std::uint8_t>(p[2]));  // on curve or not
    int x = 0, y = 0;
    for (const auto& p : points) {
        i16(g, p[0] - x);
        x = p[0];
    }
    for (const auto& p : points) {
        i16(g, p[1] - y);
        y = p[1];
    }
    if (g.size() % 2 != 0) g.push_back(0);
    return g;
}

Bytes tinyFont() {
    // Glyphs: 0 a square, 1 empty (space), 2 a curved triangle, 3 the triangle as a component.
    std::vector<Bytes> glyphs;
    glyphs.push_back(simpleGlyph({{100, 0, 1}, {500, 0, 1}, {500, 700, 1}, {100, 700, 1}}));
    glyphs.emplace_back();
    glyphs.push_back(simpleGlyph({{50, 0, 1}, {550, 0, 1}, {300, 700, 0}}));
    Bytes compound;
    i16(compound, -1);
    for (int v : {0, 0, 600, 700}) i16(compound, v);
    u16(compound, 0x0003);  // words, xy offsets; the last component
    u16(compound, 2);
    i16(compound, 20);
    i16(compound, 10);
    glyphs.push_back(compound);

    Bytes glyf, loca;
    for (const Bytes& g : glyphs) {
        u16(loca, static_cast<std::uint32_t>(glyf.size() / 2));
        glyf.insert(glyf.end(), g.begin(), g.end());
    }
    u16(loca, static_cast<std::uint32_t>(glyf.size() / 2));

    Bytes head;
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);           // checksum adjustment
    u32(head, 0x5F0F3CF5);  // magic
    u16(head, 0x000B);
    u16(head, 1000);                           // units per em
    for (int i = 0; i < 4; ++i) u32(head, 0);  // created, modified
    for (int v : {0, -200, 600, 800}) i16(head, v);
    u16(head, 0);
    u16(head, 8);
    i16(head, 2);
    i16(head, 0);  // short offsets in loca
    i16(head, 0);

    Bytes hhea;
    u32(hhea, 0x00010000);
    for (int v : {800, -200, 90}) i16(hhea, v);  // ascent, descent, line gap
    u16(hhea, 650);
    for (int v : {0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0}) i16(hhea, v);
    u16(hhea, 4);  // metrics for every glyph

    Bytes hmtx;
    for (int adv : {600, 300, 620, 640}) {
        u16(hmtx, static_cast<std::uint32_t>(adv));
        i16(hmtx, 50);
    }

    Bytes maxp;
    u32(maxp, 0x00010000);
    u16(maxp, 4);  // glyphs
    for (int v : {4, 1, 4, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1}) u16(maxp, static_cast<std::uint32_t>(v));

    // Format 4: space -> 1, '0'..'9' -> 2 (through the glyph array), 'A'..'Z' -> 3 by delta.
    Bytes sub;
    const std::vector<std::array<int, 2>> segs = {
        {0x20, 0x20}, {0x30, 0x39}, {0x41, 0x41}, {0xFFFF, 0xFFFF}};
    const auto segX2 = static_cast<std::uint32_t>(segs.size() * 2);
    u16(sub, 4);
    u16(sub, 0);  // length, set below
    u16(sub, 0);
    u16(sub, segX2);
    u16(sub, 4);
    u16(sub, 1);
    u16(sub, segX2 - 4);
    for (const auto& s : segs) u16(sub, static_cast<std::uint32_t>(s[1]));
    u16(sub, 0);
    for (const auto& s : segs) u16(sub, static_cast<std::uint32_t>(s[0]));
    for (int d : {1 - 0x20, 0, 3 - 0x41, 1}) i16(sub, d);
    // Range offsets: segment 1 reads the glyph array that follows the table.
    for (int r : {0, 6, 0, 0}) u16(sub, static_cast<std::uint32_t>(r));
    for (int i = 0; i < 10; ++i) u16(sub, 2);
    sub[2] = static_cast<std::uint8_t>(sub.size() >> 8);
    sub[3] = static_cast<std::uint8_t>(sub.size());
    Bytes cmap;
    u16(cmap, 0);
    u16(cmap, 1);
    u16(cmap, 3);
    u16(cmap, 1);
    u32(cmap, 12);
    cmap.insert(cmap.end(), sub.begin(), sub.end());

    const std::vector<std::pair<const char*, Bytes*>> tables = {
        {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
        {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
    Bytes font;
    u32(font, 0x00010000);
    u16(font, static_cast<std::uint32_t>(tables.size()));
    for (int v : {64, 2, 48}) u16(font, static_cast<std::uint32_t>(v));
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
    Bytes body;
    for (const auto& [name, data] : tables) {
        while (data->size() % 4 != 0) data->push_back(0);
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < data->size(); i += 4)
            sum += static_cast<std::uint32_t>((*data)[i]) << 24 | (*data)[i + 1] << 16 |
                   (*data)[i + 2] << 8 | (*data)[i + 3];
        for (int i = 0; i < 4; ++i) font.push_back(static_cast<std::uint8_t>(name[i]));
        u32(font, sum);
        u32(font, offset);
        u32(font, static_cast<std::uint32_t>(data->size()));
        offset += static_cast<std::uint32_t>(data->size());
        body.insert(body.end(), data->begin(), data->end());
    }
    font.insert(font.end(), body.begin(), body.end());
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir = argv[1];
    pictures(dir / "pictures");
    std::filesystem::create_directories(dir / "fonts");
    save(dir / "fonts" / "tiny.ttf", tinyFont());
    return 0;
}
