/*
 * Draws small scenes through SdlBackend into a software surface, then checks its counters and the
 * pixels it leaves. Most tests share one scene, a label and three sprites of one picture, which
 * SetUp() builds and runs for one frame. That frame leaves the backend's counters at zero;
 * textures first appear when draw() renders the scene. The last test uses SdlFixture directly and
 * builds its own scene, because it needs known colours at known places.
 */
#include "engine/platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace fretbloom::engine::testing {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

class SdlBackendTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        writePng("a.png", 8, 8, {10, 20, 30, 255});
        makeEngine();
        Scene* scene = Scene::create();
        m_layer = Layer::create();
        scene->addChild(m_layer);
        m_label = Label::create("one", kFont, 30);
        m_label->setPosition(200, 200);
        m_layer->addChild(m_label);
        for (int i = 0; i < 3; ++i) {
            Sprite* s = Sprite::create("a.png");
            // Centres at x 100, 120 and 140 with pictures 8 wide, so the sprites never overlap
            // each other or the label.
            s->setPosition(100.0f + 20.0f * static_cast<float>(i), 500);
            m_layer->addChild(s);
        }
        run(scene);
    }

    void draw() { m_engine->render(*m_backend); }

    Layer* m_layer = nullptr;
    // The scene graph holds the node. Once removed from its parent it is freed by the next
    // frame(), and this pointer must not be used after that.
    Label* m_label = nullptr;
};

TEST_F(SdlBackendTest, TexturesAreUploadedOnceAndAgainOnlyWhenTheirPicturesChange) {
    draw();
    EXPECT_EQ(m_backend->uploads(), 2u);  // the label and a.png, shared by three sprites
    EXPECT_EQ(m_backend->textureCount(), 2u);
    draw();
    draw();
    EXPECT_EQ(m_backend->uploads(), 2u);

    m_label->setString("a longer text");  // a new size: the texture is made anew
    draw();
    EXPECT_EQ(m_backend->uploads(), 3u);
    EXPECT_EQ(m_backend->textureCount(), 2u);
    // Two draws follow one change: only the first may upload, so the count goes from 3 to 4 and
    // not to 5.
    m_label->setString("a longer tex!");
    draw();
    draw();
    EXPECT_EQ(m_backend->uploads(), 4u);
}

TEST_F(SdlBackendTest, ARemovedLabelGivesItsTextureBack) {
    draw();
    ASSERT_EQ(m_backend->textureCount(), 2u);
    m_label->removeFromParent();
    m_engine->frame();  // freed at the end of the frame
    // Only a.png is left, and the draw below must find it still uploaded, so uploads stay at 2.
    EXPECT_EQ(m_backend->textureCount(), 1u);
    draw();
    EXPECT_EQ(m_backend->uploads(), 2u);
}

// The label is added before the sprites, so nothing comes between the three: one call for the
// label and one for all of them.
TEST_F(SdlBackendTest, ConsecutiveSpritesOfOnePictureAreOneDrawCall) {
    draw();
    EXPECT_EQ(m_backend->drawCallsLastFrame(), 2);
}

TEST_F(SdlBackendTest, AnEmptyImageDrawsNothingAndDoesNotFail) {
    const Image empty(0, 0, std::vector<std::uint8_t>{});
    const std::vector<Vertex> tri(3);
    const std::vector<VertexIndex> corners{0, 1, 2};
    // The corners and indices are in range, so the 0 x 0 picture is the only reason to skip this
    // batch.
    const DrawBatch batch{&empty, 0, 3, 0, 3, false};
    m_backend->beginFrame({0, 0, 0, 255});
    m_backend->draw({tri, corners, std::span(&batch, 1)});
    m_backend->endFrame();
    EXPECT_EQ(m_backend->drawCallsLastFrame(), 0);
    EXPECT_EQ(m_backend->textureCount(), 0u);
}

// An opaque picture drawn fully opaque is copied without blending; drawn faded, or a picture
// with see-through pixels, it must still blend with what lies under it.
TEST_F(SdlFixture, OpaquePicturesBlendOnlyWhenDrawnFaded) {
    writePng("white.png", 64, 64, {255, 255, 255, 255});
    writePng("red.png", 16, 16, {255, 0, 0, 255});
    writePng("glass.png", 16, 16, {255, 0, 0, 128});
    makeEngine();
    Scene* scene = Scene::create();
    Sprite* under = Sprite::create("white.png");
    under->setPosition(100, 100);
    scene->addChild(under);
    Sprite* red = Sprite::create("red.png");
    // Red covers x 82 to 98 and glass 102 to 118, both inside the white square's 68 to 132, so
    // each blends with white alone.
    red->setPosition(90, 100);
    scene->addChild(red);
    Sprite* glass = Sprite::create("glass.png");
    glass->setPosition(110, 100);
    scene->addChild(glass);
    run(scene);
    const auto pixel = [&](int x, int y) {
        std::uint8_t rgba[4] = {};
        // The scene counts y upwards and the surface downwards, so y 100 is read at row 668.
        const SDL_Rect at{x, 768 - y, 1, 1};
        SDL_RenderReadPixels(m_renderer, &at, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const std::vector<int> solidRed{255, 0, 0};
    // Going back to 255 after 128 shows that blending for the faded draw does not stick to the
    // texture.
    for (int opacity : {255, 128, 255}) {
        red->setOpacity(opacity);
        m_engine->render(*m_backend);
        const std::vector<int> seen = pixel(90, 100);
        if (opacity == 255) {
            EXPECT_EQ(seen, solidRed);
        } else {
            EXPECT_EQ(seen[0], 255);
            // White shows through at (255 - 128) / 255, which leaves 127 in green and blue.
            EXPECT_NEAR(seen[1], 127, 2);
            EXPECT_NEAR(seen[2], 127, 2);
        }
        const std::vector<int> through = pixel(110, 100);
        EXPECT_NEAR(through[1], 127, 2) << "opacity " << opacity;
    }
}

}  // namespace
}  // namespace fretbloom::engine::testing
