/*
 * Scenes are rendered into a recording backend instead of a screen, and the recorded calls are
 * checked for batching, order, colour, clipping and texture coordinates. Each quad has four
 * corners in the draw list and arrives in a recorded call as six vertices, two triangles, which is
 * what the vertex counts rest on. Tests with missing pictures get the shared 64 x 64 placeholder
 * and so fall into one batch; the batching and cover tests write real files to tell pictures
 * apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include <filesystem>
#include <utility>

#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "fixture.h"
#include "tests/recording_backend.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

class Drawing : public EngineTest {
  protected:
    fbtest::RecordingBackend rec;
    static Rect boundsOf(const std::vector<Vertex>& v, std::size_t from, std::size_t n) {
        return fbtest::RecordingBackend::bounds(v, from, n);
    }
};

// Two real pictures of different colours, so that batching cannot hide behind the one
// placeholder every missing picture shares.
class Batching : public testing::FilesTest {
  protected:
    // Writes the files before any sprite asks for them. Each is 8 x 8 RGBA with blue as the
    // complement of red; green stays 0 because the vector starts zeroed.
    Batching() : FilesTest("pictures") {
        for (const auto& [name, red] :
             {std::pair{"red.png", 255}, std::pair{"blue.png", 0}, std::pair{"glass.png", 128}}) {
            std::vector<unsigned char> px(8 * 8 * 4);
            for (std::size_t i = 0; i < px.size(); i += 4) {
                px[i] = static_cast<unsigned char>(red);
                px[i + 2] = static_cast<unsigned char>(255 - red);
                px[i + 3] = red == 128 ? 200 : 255;  // the glass lets some through
            }
            stbi_write_png((dir() / name).c_str(), 8, 8, 4, px.data(), 8 * 4);
        }
    }
    // The sprites share one z, so they are drawn in the order of the calls.
    Sprite* add(const char* picture, float x) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(x, 100);
        scene->addChild(s);
        return s;
    }
    fbtest::RecordingBackend rec;
};

TEST_F(Batching, SpritesOfOnePictureInARowAreOneCallAndAnotherPictureBreaksTheRun) {
    for (int i = 0; i < 5; ++i) add("red.png", static_cast<float>(i) * 20);
    add("blue.png", 200);
    add("red.png", 300);
    eng().render(rec);
    // If a file failed to load, its sprite would use the placeholder and the counts below would
    // mean something else.
    EXPECT_EQ(trace().find("asset missing"), std::string::npos) << trace();
    ASSERT_EQ(rec.calls.size(), 3u);
    // Five red quads of six vertices share a call. The last red one may not join them, since that
    // would draw it before the blue one.
    EXPECT_EQ(rec.calls[0].vertices.size(), 30u);
    EXPECT_EQ(rec.calls[1].vertices.size(), 6u);
    EXPECT_EQ(rec.calls[2].vertices.size(), 6u);
    EXPECT_EQ(rec.calls[0].image, rec.calls[2].image);
    EXPECT_NE(rec.calls[0].image, rec.calls[1].image);
    EXPECT_EQ(rec.calls[1].image->pixels()[0], 0);  // the blue one, drawn in its place
    // An 8-point picture centred on 200 starts at 196.
    EXPECT_FLOAT_EQ(fbtest::RecordingBackend::bounds(rec.calls[1].vertices, 0, 6).minX(), 196);
}

// Indices are 16 bits: a run of one picture longer than a batch holds goes on in a second
// batch, and every index stays within its own batch's corners.
TEST_F(Drawing, ALongRunOfOnePictureSplitsWhereIndicesWouldOverflow) {
    // Ten quads more than one batch can hold, so the second batch is left with 40 corners.
    const std::size_t quads = kMaxBatchVertices / 4 + 10;
    for (std::size_t i = 0; i < quads; ++i) {
        Sprite* s = Sprite::create("p.png");
        // The remainders keep every sprite touching the 1024 x 768 view, so none is culled and the
        // counts stay exact.
        s->setPosition(static_cast<float>(i % 1000), static_cast<float>(i % 700));
        scene->addChild(s);
    }
    std::size_t corners = 0;
    // Looks at the raw draw list before the base class records it, because index values and batch
    // sizes are what this test is about.
    struct Seen : fbtest::RecordingBackend {
        void draw(const DrawList& list) override {
            for (const DrawBatch& b : list.batches) {
                vertexCounts.push_back(b.vertexCount);
                for (const VertexIndex i : list.indicesOf(b))
                    inRange = inRange && i < b.vertexCount;
            }
            RecordingBackend::draw(list);
        }
        std::vector<std::size_t> vertexCounts;
        bool inRange = true;
    } seen;
    eng().render(seen);
    EXPECT_EQ(seen.vertexCounts,
              (std::vector<std::size_t>{kMaxBatchVertices, quads * 4 - kMaxBatchVertices}));
    EXPECT_TRUE(seen.inRange);
    ASSERT_EQ(seen.calls.size(), 2u);
    for (const auto& call : seen.calls) corners += call.vertices.size();
    EXPECT_EQ(corners, quads * 6);
    // The last quad is the last sprite's, where it was placed.
    const Rect last = boundsOf(seen.calls[1].vertices, seen.calls[1].vertices.size() - 6, 6);
    EXPECT_FLOAT_EQ(last.minX(), static_cast<float>((quads - 1) % 1000) - 32);
}

// An opaque picture over the whole view hides all that was drawn before it: that is dropped
// before it reaches the backend, and the backend is told that the frame needs no clear.
// Anything less than that draws everything.
struct CoverCase {
    const char* name;
    const char* picture;
    float scale;  // of an 8-point picture at the view's centre
    float rotation;
    int opacity;
    bool hides;
};

class Covers : public Batching, public ::testing::WithParamInterface<CoverCase> {};

// Two sprites lie under the cover and one above it, so a drop that went too far, taking the upper
// one as well, would be caught.
TEST_P(Covers, DropWhatLiesUnderThemOnlyWhenTheyHideItAll) {
    const CoverCase& c = GetParam();
    add("red.png", 100);
    add("glass.png", 200);
    Sprite* cover = add(c.picture, 512);
    // add() places at y 100; the cover has to be centred on the view for the sizes in the table to
    // work out.
    cover->setPosition(512, 384);
    cover->setScale(c.scale);
    cover->setRotation(c.rotation);
    cover->setOpacity(c.opacity);
    add("red.png", 300);
    eng().render(rec);
    std::vector<const Image*> drawn;
    std::size_t vertices = 0;
    for (const auto& call : rec.calls) {
        drawn.push_back(call.image);
        vertices += call.vertices.size();
    }
    if (c.hides) {
        const Image* red = eng().images().get("red.png");
        EXPECT_EQ(drawn, (std::vector<const Image*>{eng().images().get(c.picture), red}));
    } else {
        // Vertices are counted, not calls: a glass cover follows the glass sprite directly and
        // joins its batch.
        EXPECT_EQ(vertices, 4u * 6u) << "all four quads drawn";
    }
    // A clear colour with alpha 0 is how the backend learns that it can skip the clear.
    EXPECT_EQ(rec.clear.a, c.hides ? 0 : 255) << "a covered frame needs no clear";
}

// Scale 130 makes 1040 points, enough for a width of 1024, while 120 makes only 960. The slanted
// square of 1440 does reach over the view: a view corner lies about 635 along its axis, within the
// half side of 720. It is still expected to drop nothing. Opacity 254 shows that the slightest
// fade counts as see-through.
INSTANTIATE_TEST_SUITE_P(
    Table, Covers,
    ::testing::Values(CoverCase{"opaque_over_all", "blue.png", 130, 0, 255, true},
                      CoverCase{"turned_a_quarter", "blue.png", 130, 90, 255, true},
                      CoverCase{"faded", "blue.png", 130, 0, 254, false},
                      CoverCase{"see_through", "glass.png", 130, 0, 255, false},
                      CoverCase{"turned_at_a_slant", "blue.png", 180, 30, 255, false},
                      CoverCase{"short_of_the_edges", "blue.png", 120, 0, 255, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Drawing, NegativeZChildrenDrawBeforeTheirParentAndHiddenSubtreesNotAtAll) {
    Sprite* parent = Sprite::create("p.png");
    parent->setPosition(500, 500);
    scene->addChild(parent);
    Sprite* behind = Sprite::create("b.png");
    parent->addChild(behind, -1);
    Sprite* hidden = Sprite::create("h.png");
    hidden->setVisible(false);
    parent->addChild(hidden, 1);
    // This child is itself visible; it must vanish only because its parent is hidden.
    hidden->addChild(Sprite::create("hc.png"));
    eng().render(rec);
    ASSERT_EQ(rec.calls.size(), 1u);
    const auto& v = rec.calls[0].vertices;
    // Two quads of the four sprites: the parent and the child behind it.
    ASSERT_EQ(v.size(), 12u);
    // The child sits at its parent's lower-left corner: its quad comes first.
    const Rect first = boundsOf(v, 0, 6), second = boundsOf(v, 6, 6);
    // The parent's corner is 500 - 32 = 468, and the child is centred there, so it begins at 436.
    EXPECT_FLOAT_EQ(first.minX(), 468 - 32);
    EXPECT_FLOAT_EQ(second.minX(), 468);
}

TEST_F(Drawing, OpacityMultipliesDownTheTree) {
    Sprite* parent = Sprite::create("p.png");
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* child = Sprite::create("p.png");
    child->setOpacity(128);
    parent->addChild(child);
    eng().render(rec);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].vertices[0].color.a, 128);
    // 128 * 128 / 255 is about 64. Vertex 6 is the first of the child's quad, which follows the
    // parent's six.
    EXPECT_EQ(rec.calls[0].vertices[6].color.a, 64);
    // Drawing must leave the stored opacity as it was set.
    EXPECT_EQ(child->opacity(), 128);
}

TEST_F(Drawing, ABarGrowsFromItsFillOriginAlongItsDirection) {
    ProgressBar* bar = ProgressBar::create("bar.png");  // 64 x 64 placeholder
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 1});
    // Only the width follows the percentage; with 0 for y the bar keeps its full height.
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({1, 0});
    bar->setPosition(164, 10);
    scene->addChild(bar);
    bar->setPercentage(0);
    eng().render(rec);
    // An empty bar makes no draw call at all, not a quad of zero width.
    EXPECT_TRUE(rec.calls.empty());
    bar->setPercentage(25);
    eng().render(rec);
    ASSERT_EQ(rec.calls.size(), 1u);
    const Rect r = boundsOf(rec.calls[0].vertices, 0, 6);
    // The anchor (1,0) at x 164 puts the left edge at 100, where the fill begins; a quarter of 64
    // is 16, so it ends at 116.
    EXPECT_FLOAT_EQ(r.minX(), 100);
    EXPECT_FLOAT_EQ(r.maxX(), 116);
    EXPECT_FLOAT_EQ(r.minY(), 10);
    EXPECT_FLOAT_EQ(r.maxY(), 74);
    // The first two vertices must lie at opposite sides, in either order. Reaching u 0.25 means
    // the picture is cropped and not squeezed into the filled part.
    const auto u = std::minmax({rec.calls[0].vertices[0].u, rec.calls[0].vertices[1].u});
    EXPECT_FLOAT_EQ(u.first, 0.0f);
    EXPECT_FLOAT_EQ(u.second, 0.25f);
}

TEST_F(Drawing, AFadeCoversTheOldSceneThenUncoversTheNewOne) {
    Sprite* old = Sprite::create("old.png");
    scene->addChild(old);
    Scene* next = Scene::create();
    next->addChild(Sprite::create("new.png"));
    // The fade takes 30 frames, 15 to cover and 15 to uncover. The first frame stepped below only
    // starts it and adds no progress.
    eng().director().replaceSceneWithFade(next, 0.5f);
    advance(1);
    advance(7);  // a quarter through
    eng().render(rec);
    // The old scene's sprite and, drawn last, the white picture tinted as the cover.
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[1].image, eng().images().white());
    // Seven of the 15 covering frames: 255 * 7 / 15 = 119. After 22 more, one of the 15 uncovering
    // frames is left: 255 / 15 = 17.
    EXPECT_NEAR(rec.calls[1].vertices[0].color.a, 119, 2);
    advance(22);
    eng().render(rec);
    EXPECT_NEAR(rec.calls.back().vertices[0].color.a, 17, 2);
}

// A sprite far larger than the view, or far off it: the backend sees only triangles near the
// view, each still showing the right part of the picture.
struct FarGeometry {
    const char* what;
    Vec2 position;
    float scale;
    float rotation;
    bool seen;
};

class FarGeometries : public Drawing, public ::testing::WithParamInterface<FarGeometry> {
  protected:
    // A point is in a triangle when it lies on the same side of all three edges. Both signs are
    // accepted, so winding does not matter, and a zero counts as inside, so a point on the
    // diagonal between two triangles is not missed.
    static bool covers(const std::vector<Vertex>& v, Vec2 p) {
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            auto side = [&](const Vertex& a, const Vertex& b) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            const float s0 = side(v[i], v[i + 1]), s1 = side(v[i + 1], v[i + 2]),
                        s2 = side(v[i + 2], v[i]);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }
};

TEST_P(FarGeometries, AreCulledOrClippedNearTheView) {
    Sprite* s = Sprite::create("big.png");  // the 64 x 64 placeholder
    s->setPosition(GetParam().position);
    s->setScale(GetParam().scale);
    s->setRotation(GetParam().rotation);
    scene->addChild(s);
    eng().render(rec);
    if (!GetParam().seen) {
        EXPECT_TRUE(rec.calls.empty());
        return;
    }
    ASSERT_EQ(rec.calls.size(), 1u);
    const auto& v = rec.calls[0].vertices;
    ASSERT_EQ(v.size() % 3, 0u);
    for (const Vertex& p : v) {
        // The band reaches one view width or height beyond each edge of the view, with half a
        // point for rounding.
        EXPECT_GE(p.x, -1024.5f);
        EXPECT_LE(p.x, 2048.5f);
        EXPECT_GE(p.y, -768.5f);
        EXPECT_LE(p.y, 1536.5f);
        // Each corner shows the point of the picture under it.
        const Vec2 local = s->convertToNodeSpace({p.x, p.y});
        EXPECT_NEAR(p.u, local.x / 64, 1e-3);
        // v runs down from the top of the picture while local y runs up, hence the 1 - y. Clipping
        // has to recompute both coordinates for the new corners, or the picture would shift.
        EXPECT_NEAR(p.v, 1 - local.y / 64, 1e-3);
    }
    // One point inside each corner of the view, so rounding at the edge itself does not decide the
    // result.
    for (const Vec2 corner : {Vec2{1, 1}, Vec2{1023, 1}, Vec2{1, 767}, Vec2{1023, 767}})
        EXPECT_TRUE(covers(v, corner)) << corner.x << "," << corner.y;
    if (GetParam().rotation != 0) return;
    // Unturned, it stays the two triangles of one rectangle: software rasterisers map such a
    // pair exactly, and the slivers of a polygon clip they do not.
    ASSERT_EQ(v.size(), 6u);
    const Rect box = boundsOf(v, 0, 6);
    for (const Vertex& p : v) {
        // Compared exactly and not within a tolerance: vertices on one side must have the very
        // same coordinate for the pair to be a true rectangle.
        EXPECT_TRUE(p.x == box.minX() || p.x == box.maxX()) << p.x;
        EXPECT_TRUE(p.y == box.minY() || p.y == box.maxY()) << p.y;
    }
}

// The background row is 64 * 34.375 = 2200 points wide, from -88 to 2112, so it passes only the
// band's right edge at 2048 and must be cut on that side alone. The two unseen rows stay far from
// the view even at their full size, 64 and 6400 points.
INSTANTIATE_TEST_SUITE_P(
    Table, FarGeometries,
    ::testing::Values(FarGeometry{"scaled by 1e4", {512, 384}, 1e4f, 0, true},
                      FarGeometry{
                          "a background wider than the band", {1012, 384}, 34.375f, 0, true},
                      FarGeometry{"scaled by 1e4 and turned", {300, 200}, 1e4f, 30, true},
                      FarGeometry{"scaled by a million and turned", {512, 384}, 1e6f, 45, true},
                      FarGeometry{"far to the right", {1e7f, 384}, 1, 0, false},
                      FarGeometry{"far below", {512, -5e6f}, 100, 10, false}),
    [](const auto& test) {
        std::string name = test.param.what;
        // Test names may not contain spaces, so the readable description is turned into one with
        // underscores.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace fretbloom::engine
