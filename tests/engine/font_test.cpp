#include "engine/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

// The smallest TrueType font the library takes: two glyphs, "A" a 500 x 700 box. Tests that
// need more tables add them to its list, in the order of their tags.
class TinyFont {
  public:
    using Data = std::vector<unsigned char>;
    struct Table {
        std::string tag;
        Data data;
    };

    TinyFont() : TinyFont(standardTables()) {}
    explicit TinyFont(const std::vector<Table>& tables) {
        put32(tables.front().tag == "CFF " ? 0x4F54544F : 0x00010000);
        put16(static_cast<std::uint32_t>(tables.size()));
        put16(64);
        put16(2);
        put16(48);
        std::size_t offset = 12 + 16 * tables.size();
        for (const Table& t : tables) {
            for (char c : t.tag) m_bytes.push_back(static_cast<unsigned char>(c));
            put32(0);  // checksum: the library does not look
            put32(static_cast<std::uint32_t>(offset));
            put32(static_cast<std::uint32_t>(t.data.size()));
            offset += t.data.size();
        }
        for (const Table& t : tables) m_bytes.insert(m_bytes.end(), t.data.begin(), t.data.end());
    }
    [[nodiscard]] static std::vector<Table> standardTables() {
        return {
            {"cmap", cmap()}, {"glyf", glyf()}, {"head", head()}, {"hhea", hhea()},
            {"hmtx", hmtx()}, {"loca", loca()}, {"maxp", maxp()},
        };
    }
    static Data words(std::initializer_list<std::uint32_t> v) {
        Data d;
        for (std::uint32_t w : v) put(d, w, 2);
        return d;
    }
    [[nodiscard]] const std::vector<unsigned char>& bytes() const { return m_bytes; }

  private:
    void put16(std::uint32_t v) { put(m_bytes, v, 2); }
    void put32(std::uint32_t v) { put(m_bytes, v, 4); }
    static void put(Data& d, std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) d.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    static Data head() {
        Data d = words({1, 0, 0, 0, 0, 0, 0x5F0F, 0x3CF5, 0, 1000});
        d.resize(50, 0);
        const Data tail = words({0, 0});  // short offsets, glyph data format 0
        d.insert(d.end(), tail.begin(), tail.end());
        return d;
    }
    static Data hhea() {
        Data d = words({1, 0, 800, 0x10000 - 200, 0, 600});
        d.resize(34, 0);
        const Data metrics = words({2});
        d.insert(d.end(), metrics.begin(), metrics.end());
        return d;
    }
    static Data maxp() { return words({0, 0x5000, 2}); }
    static Data hmtx() { return words({500, 0, 600, 0}); }
    static Data cmap() {
        // One format-4 map: 'A' to glyph 1, then the closing segment.
        return words({0,
                      1,
                      3,
                      1,
                      0,
                      12,
                      4,
                      32,
                      0,
                      4,
                      4,
                      1,
                      0,
                      0x41,
                      0xFFFF,
                      0,
                      0x41,
                      0xFFFF,
                      (1 - 0x41) & 0xFFFF,
                      1,
                      0,
                      0});
    }
    static Data glyf() {
        // One contour of four points on the curve, as 16-bit deltas.
        return words(
            {1, 0, 0, 500, 700, 3, 0, 0x0101, 0x0101, 0, 500, 0, 0x10000 - 500, 0, 0, 700, 0});
    }
    static Data loca() { return words({0, 0, 17}); }

    Data m_bytes;
};

TEST(Fonts, AWholeFontIsValidAndEveryCutOfItIsRefused) {
    const std::vector<unsigned char> whole = TinyFont().bytes();
    const Font font("tiny.ttf", whole);
    ASSERT_TRUE(font.valid());
    const TextLayout one = font.layout("A", 100, 0);
    EXPECT_NEAR(one.size.width, 60, 1);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Font cut("cut.ttf", {whole.begin(), whole.begin() + static_cast<long>(n)});
        EXPECT_FALSE(cut.valid()) << "cut at " << n << " of " << whole.size();
    }
}

// Damage that keeps the file's length: a table that points past the end, a table the library
// reads at a fixed place that is too short for it, a map that runs off its table.
struct Damage {
    const char* what;
    std::size_t at;
    std::vector<unsigned char> bytes;
};

class DamagedFonts : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFonts, AreRefused) {
    std::vector<unsigned char> data = TinyFont().bytes();
    ASSERT_LE(GetParam().at + GetParam().bytes.size(), data.size());
    std::copy(GetParam().bytes.begin(), GetParam().bytes.end(), data.begin() + GetParam().at);
    EXPECT_FALSE(Font("damaged.ttf", data).valid());
}

// Table records start at 12, 16 bytes each, in the order cmap glyf head hhea hmtx loca maxp;
// the tables follow from 124 on (cmap first).
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFonts,
    ::testing::Values(
        Damage{"not a font", 0, {'w', 'O', 'F', 'F'}}, Damage{"no tables", 4, {0, 0}},
        Damage{"more tables than the file holds", 4, {0, 40}},
        Damage{"glyf longer than the file", 28 + 12, {0x7F, 0, 0, 0}},
        Damage{"head cut to 40 bytes", 44 + 12, {0, 0, 0, 40}},
        Damage{"hhea asks for more metrics than hmtx has", 124 + 44 + 34 + 54 + 34, {0, 9}},
        Damage{"cmap map longer than its table", 124 + 12 + 2, {0x10, 0}},
        Damage{"glyph offsets past glyf", 124 + 44 + 34 + 54 + 36 + 8 + 4, {0x40, 0}},
        // What the library reads inside the tables, at its own pace (glyf from 168, its
        // outline's point count at 178; the cmap's format-4 map from 136).
        Damage{"glyph offsets that go back", 124 + 44 + 34 + 54 + 36 + 8 + 2, {0, 17, 0, 0}},
        Damage{"an outline with more points than its bytes", 178, {0x7F, 0}},
        Damage{"a box that ends at the baseline", 176, {0, 0}},
        Damage{"a lone point off the curve", 178, {0, 0, 0, 0, 0}},
        Damage{"a compound glyph made of itself",
               168,
               {0xFF, 0xFF, 0, 0, 0, 0, 0x01, 0xF4, 0x02, 0xBC, 0, 3, 0, 1}},
        Damage{"a compound part placed by matching points",
               168,
               {0xFF, 0xFF, 0, 0, 0, 0, 0x01, 0xF4, 0x02, 0xBC, 0, 1, 0, 0}},
        Damage{"a map of a kind the library stops on", 136, {0, 2}},
        Damage{"a map search that steps past its segments", 148, {0, 0x40}},
        Damage{"a map range read past its table", 164, {0x10, 0}},
        Damage{"no units per em", 124 + 44 + 34 + 18, {0, 0}},
        Damage{"an ascent far past the em", 124 + 44 + 34 + 54 + 4, {0x75, 0x30}},
        Damage{"an advance far past the em", 124 + 44 + 34 + 54 + 36, {0xFF, 0xFF}}),
    [](const auto& test) {
        std::string name = test.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// The missing glyph made of "A" moved by `dx`, its header's box topped at `top`.
TinyFont movedCompound(std::uint32_t dx, std::uint32_t top = 700) {
    std::vector<TinyFont::Table> tables = TinyFont::standardTables();
    for (TinyFont::Table& t : tables) {
        if (t.tag == "glyf") {
            TinyFont::Data glyf = TinyFont::words({0xFFFF, 0, 0, 500, top, 0x0003, 1, dx, 0});
            glyf.insert(glyf.end(), t.data.begin(), t.data.end());
            t.data = glyf;
        } else if (t.tag == "loca") {
            t.data = TinyFont::words({0, 9, 26});
        }
    }
    return TinyFont(tables);
}

// The library turns the moved points into 16-bit numbers; and it sizes the glyph's picture by
// the header's box, which may leave some of the glyph out, but must not end at the baseline
// with the glyph above it (the rasterizer stops on that).
TEST(Fonts, ACompoundGlyphMustFitSixteenBitsAndStandOnItsBox) {
    EXPECT_TRUE(Font("near.ttf", movedCompound(100).bytes()).valid());
    EXPECT_TRUE(Font("box a little off.ttf", movedCompound(100, 650).bytes()).valid());
    EXPECT_FALSE(Font("far.ttf", movedCompound(32700).bytes()).valid());
    EXPECT_FALSE(Font("box below.ttf", movedCompound(100, 0).bytes()).valid());
}

// The kerning of "AA" in a table of the kind given, whole or with its pair list claiming
// more than the table holds.
TinyFont kerned(const std::string& tag, bool whole) {
    using W = std::initializer_list<std::uint32_t>;
    TinyFont::Data table;
    auto add = [&](W w) {
        const TinyFont::Data d = TinyFont::words(w);
        table.insert(table.end(), d.begin(), d.end());
    };
    const std::uint32_t minus100 = 0x10000 - 100;
    if (tag == "kern") {
        // Version 0, one horizontal subtable of format 0 with the pair (A, A).
        add({0, 1, 0, 20, 1, whole ? 1u : 50u, 6, 0, 0, 1, 1, minus100});
    } else {
        // Version 1.0, one pair-adjustment lookup: one pair set (A, -100), coverage [A].
        add({1, 0,  10, 10, 10, 1,  4, 2, 0,        1, 8,
             1, 18, 4,  0,  1,  12, 1, 1, minus100, 1, whole ? 1u : 200u,
             1});
    }
    std::vector<TinyFont::Table> tables = TinyFont::standardTables();
    const auto at = std::find_if(tables.begin(), tables.end(),
                                 [&](const TinyFont::Table& t) { return t.tag > tag; });
    tables.insert(at, {tag, table});
    return TinyFont(tables);
}

class Kerning : public ::testing::TestWithParam<const char*> {};

TEST_P(Kerning, IsReadWhenWholeAndAPairListPastItsTableIsRefused) {
    const TinyFont whole = kerned(GetParam(), true);
    const Font font("kerned.ttf", whole.bytes());
    ASSERT_TRUE(font.valid());
    EXPECT_NEAR(font.layout("AA", 100, 0).size.width, 110, 1);  // 2 x 60, less 10
    EXPECT_FALSE(Font("damaged.ttf", kerned(GetParam(), false).bytes()).valid());
}

INSTANTIATE_TEST_SUITE_P(BothTables, Kerning, ::testing::Values("GPOS", "kern"));

// The same two glyphs drawn by a charstring: "A" sets one stem, then a hint mask of one byte,
// whole or cut off by the end of the charstring.
TinyFont cffFont(bool wholeMask) {
    TinyFont::Data cff = {1, 0, 4, 1,                           // header
                          0, 1, 1, 1, 2, 'A',                   // names
                          0, 1, 1, 1, 7, 29,  0, 0, 0, 25, 17,  // top dict: charstrings at 25
                          0, 0,                                 // strings
                          0, 0,                                 // global subroutines
                          0, 2, 1, 1, 2};                       // charstrings: offsets follow
    const TinyFont::Data a =
        wholeMask ? TinyFont::Data{139, 149, 1, 0x13, 0x80, 14} : TinyFont::Data{139, 149, 1, 0x13};
    cff.push_back(static_cast<unsigned char>(2 + a.size()));
    cff.push_back(14);  // the missing glyph: endchar
    cff.insert(cff.end(), a.begin(), a.end());
    std::vector<TinyFont::Table> tables;
    for (TinyFont::Table& t : TinyFont::standardTables()) {
        if (t.tag != "glyf" && t.tag != "loca") tables.push_back(t);
    }
    tables.insert(tables.begin(), {"CFF ", cff});
    return TinyFont(tables);
}

TEST(Fonts, ACharstringWhoseHintMaskRunsPastItsEndIsRefused) {
    const Font whole("whole.otf", cffFont(true).bytes());
    ASSERT_TRUE(whole.valid());
    EXPECT_NEAR(whole.layout("A", 100, 0).size.width, 60, 1);
    EXPECT_FALSE(Font("cut.otf", cffFont(false).bytes()).valid());
}

class FontFiles : public testing::FilesTest {
  protected:
    FontFiles() : FilesTest("fonts") {}
};

TEST_F(FontFiles, ACutFontIsMissingOnceAndLabelsStillShowWhereTheTextIs) {
    const std::vector<unsigned char> whole = TinyFont().bytes();
    write("half.ttf",
          std::string(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    Label* a = Label::create("AA", "half.ttf", 40);
    Label* b = Label::create("AAA", "half.ttf", 40);
    EXPECT_GT(a->contentSize().width, 0);
    EXPECT_GT(b->contentSize().width, a->contentSize().width);
    int inked = 0;
    for (std::size_t i = 3; i < a->image().pixels().size(); i += 4)
        inked += a->image().pixels()[i] > 0;
    EXPECT_GT(inked, 0);  // placeholder boxes
    const std::string t = trace();
    EXPECT_NE(t.find("asset missing \"half.ttf\""), std::string::npos) << t;
    EXPECT_EQ(t.find("asset missing"), t.rfind("asset missing"));
}

}  // namespace
}  // namespace fretbloom::engine
