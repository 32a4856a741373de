#include "engine/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

// The smallest TrueType font the library takes: two glyphs, "A" a 500 x 700 box.
class TinyFont {
  public:
    TinyFont() {
        std::vector<Table> tables = {
            {"cmap", cmap()}, {"glyf", glyf()}, {"head", head()}, {"hhea", hhea()},
            {"hmtx", hmtx()}, {"loca", loca()}, {"maxp", maxp()},
        };
        put32(0x00010000);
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
    [[nodiscard]] const std::vector<unsigned char>& bytes() const { return m_bytes; }

  private:
    using Data = std::vector<unsigned char>;
    struct Table {
        std::string tag;
        Data data;
    };
    void put16(std::uint32_t v) { put(m_bytes, v, 2); }
    void put32(std::uint32_t v) { put(m_bytes, v, 4); }
    static void put(Data& d, std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) d.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    static Data words(std::initializer_list<std::uint32_t> v) {
        Data d;
        for (std::uint32_t w : v) put(d, w, 2);
        return d;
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
        Damage{"glyph offsets past glyf", 124 + 44 + 34 + 54 + 36 + 8 + 4, {0x40, 0}}),
    [](const auto& test) {
        std::string name = test.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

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
