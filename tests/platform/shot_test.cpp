/*
 * Draws a small scene through the SDL backend, reads the picture back and compares pixels with the
 * places the nodes themselves report. The fixture builds the same scene for each test: a scaled
 * parent with a rotated child, a half-transparent, a hidden and a missing picture, and a label.
 * Tests take a node's box from `worldBox`, pick design points around its edges, and look those up
 * in the shot with `at`, so layout and drawing are checked against each other. Further tests cover
 * the written PNG, very large or distant geometry, a very wide picture, and a failed write.
 */
#include "engine/platform/sdl/shot.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace fretbloom::engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};
// An absolute path on the machine running the tests; where the font is not installed, SetUp fails.
constexpr const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The pixel of a shot that shows design point p, by exact fit.
Color4B at(const ShotPixels& shot, Vec2 p) {
    // Each axis is scaled on its own, so in a 640x960 shot the point (300, 400) is column 187
    // (from 187.5) and row 368 * 960 / 768 = 460. floor matters just left of the picture: a plain
    // cast would turn -0.5 into column 0.
    const int x = static_cast<int>(std::floor(p.x * static_cast<float>(shot.width) / 1024.0f));
    const int y =
        static_cast<int>(std::floor((768.0f - p.y) * static_cast<float>(shot.height) / 768.0f));
    // The right and bottom borders are outside: y = 0 gives row `height`, one past the last. Such
    // points give a default colour instead of an index beyond the buffer.
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return {};
    // Rows run from the top with four bytes a pixel and no padding between them; the cast makes
    // the whole product size_t.
    const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
    return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
}

// Compares each channel by itself and ignores alpha, which `at` fills in as 255 anyway.
bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

Rect worldBox(const Node& node) {
    // The box is in the parent's space; map its corners to the world.
    const Rect box = node.boundingBox();
    // All four corners are mapped, since under a turned parent any of them can be the extreme one.
    // A node without a parent already has its box in world space.
    const Node* parent = node.parent();
    // Start values beyond any place used here, so the first corner replaces them.
    Vec2 lo{1e9f, 1e9f};
    Vec2 hi{-1e9f, -1e9f};
    for (Vec2 c : {Vec2{box.minX(), box.minY()}, Vec2{box.maxX(), box.minY()},
                   Vec2{box.minX(), box.maxY()}, Vec2{box.maxX(), box.maxY()}}) {
        const Vec2 w = parent != nullptr ? parent->convertToWorldSpace(c) : c;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct ShotSize {
    int width;
    int height;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ShotSize;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ShotSize& size, std::ostream* os) {
    *os << size.width << "x" << size.height;
}

class ShotTest : public SdlFixture, public ::testing::WithParamInterface<ShotSize> {
  protected:
    // Also runs for the TEST_F tests below, which have no parameter, so GetParam must not be
    // called here.
    void SetUp() override {
        SdlFixture::SetUp();
        // The checks count on these sizes: red at scale 2 by 1.5 becomes 80 by 60, and blue and
        // yellow are sampled 25 in from their corners, at the middle.
        writePng("red.png", 40, 40, kRed);
        writePng("green.png", 30, 10, kGreen);
        writePng("blue.png", 50, 50, kBlue);
        writePng("yellow.png", 50, 50, kYellow);
        makeEngine();
        // A fatal failure leaves SetUp at once, and gtest then skips the test body, so the node
        // pointers that are still null are not used.
        ASSERT_TRUE(std::filesystem::exists(kFont));

        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);

        m_parent = Sprite::create("red.png");
        m_parent->setPosition(300, 400);
        m_parent->setScale(2.0f, 1.5f);
        layer->addChild(m_parent);
        m_child = Sprite::create("green.png");
        // The middle of the 40 by 40 parent, so the child turns about the parent's centre and
        // stays wholly within the red.
        m_child->setPosition(20, 20);
        m_child->setRotation(45);
        m_parent->addChild(m_child, 1);

        m_faded = Sprite::create("blue.png");
        m_faded->setPosition(600, 600);
        m_faded->setOpacity(128);
        layer->addChild(m_faded);

        m_hidden = Sprite::create("yellow.png");
        m_hidden->setPosition(800, 600);
        m_hidden->setVisible(false);
        layer->addChild(m_hidden);

        m_label = Label::create("Hi", kFont, 64);
        m_label->setPosition(700, 200);
        layer->addChild(m_label);

        // No test writes this file; the sprite has to come out as the placeholder.
        m_missing = Sprite::create("nothere.png");
        m_missing->setPosition(150, 150);
        layer->addChild(m_missing);

        run(scene);
    }

    Sprite* m_parent = nullptr;
    Sprite* m_child = nullptr;
    Sprite* m_faded = nullptr;
    Sprite* m_hidden = nullptr;
    Label* m_label = nullptr;
    Sprite* m_missing = nullptr;
};

TEST_P(ShotTest, PixelsMatchTheHeadlessBoxesAtAnyOutputSize) {
    ShotPixels shot;
    std::string error;
    ASSERT_TRUE(renderShot(*m_engine, shot, &error, GetParam().width, GetParam().height)) << error;
    // Points well inside and outside each edge: a pixel of the largest output is under a
    // quarter of a point, of the smallest above one.
    const float in = 3.0f;

    // Centred on (300, 400), the box runs from 260 to 340 across and from 370 to 430 up.
    const Rect red = worldBox(*m_parent);
    EXPECT_NEAR(red.size.width, 80.0f, 0.01f);
    EXPECT_NEAR(red.size.height, 60.0f, 0.01f);
    for (Vec2 p :
         {Vec2{red.minX() + in, red.minY() + in}, Vec2{red.maxX() - in, red.minY() + in},
          Vec2{red.minX() + in, red.maxY() - in}, Vec2{red.maxX() - in, red.maxY() - in}}) {
        EXPECT_TRUE(near(at(shot, p), kRed)) << p.x << "," << p.y << " " << show(at(shot, p));
    }
    for (Vec2 p :
         {Vec2{red.minX() - in, red.minY() + in}, Vec2{red.maxX() + in, red.maxY() - in},
          Vec2{red.minX() + in, red.minY() - in}, Vec2{red.maxX() - in, red.maxY() + in}}) {
        EXPECT_TRUE(near(at(shot, p), kBlack)) << p.x << "," << p.y << " " << show(at(shot, p));
    }

    // The child: rotated inside a non-uniformly scaled parent, so it is a parallelogram.
    // Points of its own rectangle are green; the corner of its axis-aligned box is not.
    for (Vec2 local : {Vec2{15, 5}, Vec2{3, 2}, Vec2{27, 8}, Vec2{27, 2}, Vec2{3, 8}}) {
        const Vec2 p = m_child->convertToWorldSpace(local);
        EXPECT_TRUE(near(at(shot, p), kGreen))
            << local.x << "," << local.y << " " << show(at(shot, p));
    }
    // Turned by 45 degrees the child's box is (30 + 10) * 0.707 = 28.3 each way in the parent,
    // about 57 by 42 in the world. Its corners hold no part of the child, so the parent shows
    // there.
    const Rect green = worldBox(*m_child);
    const Vec2 corner{green.minX() + in, green.minY() + in};
    EXPECT_TRUE(near(at(shot, corner), kRed)) << show(at(shot, corner));
    // Three local units below the child's lower edge, still well inside the parent.
    const Vec2 outside = m_child->convertToWorldSpace({15, -3});
    EXPECT_TRUE(near(at(shot, outside), kRed)) << show(at(shot, outside));

    // Half opacity over black.
    const Rect blue = worldBox(*m_faded);
    // Opacity 128 of 255 over black leaves 255 * 128 / 255 = 128 of blue; the wider tolerance
    // allows for rounding in the blend.
    const Color4B faded = at(shot, {blue.minX() + 25, blue.minY() + 25});
    EXPECT_TRUE(near(faded, {0, 0, 128, 255}, 3)) << show(faded);
    EXPECT_TRUE(near(at(shot, {blue.minX() - in, blue.minY() + 25}), kBlack));

    // Hidden: nothing, though it still has its box.
    const Rect yellow = worldBox(*m_hidden);
    EXPECT_NEAR(yellow.size.width, 50.0f, 0.01f);
    EXPECT_TRUE(near(at(shot, {yellow.minX() + 25, yellow.minY() + 25}), kBlack));

    // The label's text lies inside its box and nothing is drawn around it.
    const Rect text = worldBox(*m_label);
    ASSERT_GT(text.size.width, 20.0f);
    int lit = 0;
    // Samples one point apart, starting half a point in. The threshold counts strongly lit pixels
    // and not the faint edges of the glyphs, and the count is a loose minimum because the exact
    // shapes depend on the font.
    for (float y = text.minY() + 0.5f; y < text.maxY(); y += 1.0f) {
        for (float x = text.minX() + 0.5f; x < text.maxX(); x += 1.0f) {
            if (at(shot, {x, y}).r > 200) ++lit;
        }
    }
    EXPECT_GT(lit, 50);
    for (float x = text.minX() - in; x <= text.maxX() + in; x += 1.0f) {
        EXPECT_TRUE(near(at(shot, {x, text.minY() - in}), kBlack));
        EXPECT_TRUE(near(at(shot, {x, text.maxY() + in}), kBlack));
    }

    // A picture that is not there shows as the magenta placeholder.
    const Rect missing = worldBox(*m_missing);
    EXPECT_NEAR(missing.size.width, 64.0f, 0.01f);
    EXPECT_TRUE(near(at(shot, {missing.minX() + 32, missing.minY() + 32}), kMagenta));
    EXPECT_EQ(countInTrace("asset missing \"nothere.png\""), 1) << traceText();
}

// The sizes cover one to one, a wide shot scaled 1.25 by 0.9375, an even doubling, and a tall one
// scaled 0.625 by 1.25, so a mix-up of the axes cannot pass.
INSTANTIATE_TEST_SUITE_P(Sizes, ShotTest,
                         ::testing::Values(ShotSize{1024, 768}, ShotSize{1280, 720},
                                           ShotSize{2048, 1536}, ShotSize{640, 960}),
                         [](const ::testing::TestParamInfo<ShotSize>& size) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is joined with an x.
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

TEST_F(ShotTest, WriteShotMakesA1024By768PngOfTheFrame) {
    const std::string file = path("frame.png");
    std::string error;
    ASSERT_TRUE(writeShot(*m_engine, file, &error)) << error;
    int w = 0;
    int h = 0;
    int n = 0;
    // The last argument asks for three channels whatever the file holds, hence the factor 3 in the
    // pixel offset below; `n` gets the file's own count.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // The top row of the file is design y = 768.
    const Rect red = worldBox(*m_parent);
    // Five points in from the red's top left corner: column 265 and row 768 - 425 = 343. In an
    // upside-down file that row would lie below the red box and be black.
    const int x = static_cast<int>(red.minX() + 5);
    const int y = static_cast<int>(768.0f - (red.maxY() - 5));
    const stbi_uc* px = data + (static_cast<std::size_t>(y) * w + x) * 3;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
    stbi_image_free(data);
}

TEST_F(ShotTest, ASpriteScaledFarPastTheWindowFillsItAndOneFarOffShowsNowhere) {
    // The software renderer once read far past its buffers on geometry of this size.
    m_parent->setScale(1e4f);
    m_parent->setRotation(30);
    // The blue sprite is 50,000 wide here, so its right edge ends near x = -9,975,000. It is drawn
    // after the red, and any of it wrongly reaching the window would tint the points checked.
    m_faded->setPosition(-1e7f, 600);
    m_faded->setScale(1e3f);
    ShotPixels shot;
    std::string error;
    ASSERT_TRUE(renderShot(*m_engine, shot, &error, 1024, 768)) << error;
    // The four corners lie one point inside the window, and all five points keep clear of the
    // label and the placeholder, which are drawn later. Red or green will do because the child
    // grows along with its parent.
    for (Vec2 p : {Vec2{1, 1}, Vec2{1023, 1}, Vec2{1, 767}, Vec2{1023, 767}, Vec2{512, 384}}) {
        const Color4B c = at(shot, p);
        EXPECT_TRUE(near(c, kRed) || near(c, kGreen)) << p.x << "," << p.y << " " << show(c);
    }
}

TEST_F(ShotTest, APictureWiderThanTheClipBandShowsEachColumnWhereItBelongs) {
    // Red and blue stripes 100 pixels wide across a picture wider than the band the engine
    // clips to, as the shop's floor is; the software renderer once smeared such a picture.
    constexpr int kWide = 2200;
    constexpr int kHigh = 768;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWide) * kHigh * 4);
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            // Integer division gives the stripe number: pixels 0 to 99 are stripe 0 and red, 100
            // to 199 stripe 1 and blue.
            const Color4B c = (x / 100) % 2 == 0 ? kRed : kBlue;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWide + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    // The last argument is the length of a row in bytes; stb returns 0 when it cannot write.
    ASSERT_NE(stbi_write_png(path("stripes.png").c_str(), kWide, kHigh, 4, px.data(), kWide * 4),
              0);
    Sprite* stripes = Sprite::create("stripes.png");
    stripes->setPosition(1012, 384);  // from -88 to 2112, the whole height
    // Added to the layer itself, not to the scaled red sprite, so the picture keeps its size; the
    // order 10 puts it above the other sprites, which would otherwise cover some of the points.
    m_parent->parent()->addChild(stripes, 10);
    ShotPixels shot;
    std::string error;
    ASSERT_TRUE(renderShot(*m_engine, shot, &error, 1024, 768)) << error;
    for (int column = 0; column * 100 - 88 < 1024; ++column) {
        // The middle of each stripe that is on screen, top and bottom rows alike.
        const float x = std::clamp(static_cast<float>(column * 100 - 88 + 50), 2.0f, 1022.0f);
        const Color4B want = column % 2 == 0 ? kRed : kBlue;
        for (const float y : {2.0f, 384.0f, 766.0f}) {
            const Color4B c = at(shot, {x, y});
            EXPECT_TRUE(near(c, want)) << x << "," << y << " " << show(c);
        }
    }
}

TEST_F(ShotTest, WriteShotReportsAFolderThatIsNotThere) {
    std::string error;
    // The folders are not made on the way: the call returns false, and the message has to name the
    // file it could not write.
    EXPECT_FALSE(writeShot(*m_engine, path("no/such/folder/x.png"), &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace fretbloom::engine::testing
