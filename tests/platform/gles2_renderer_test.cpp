#include "engine/platform/gles2/gles2_renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/shot.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace fretbloom::engine::testing {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The renderer as the engine's backend; sounds as headless runs keep them.
class GlOnly : public HeadlessBackend {
  public:
    void beginFrame(Color4B clear) override { renderer.beginFrame(clear); }
    void draw(const DrawList& list) override { renderer.draw(list); }
    void endFrame() override { renderer.endFrame(); }
    void forgetImage(std::uint64_t id) override { renderer.forgetImage(id); }

    Gles2Renderer renderer;
};

// The shared GLES2 renderer on Mesa's surfaceless EGL (no display needed), drawing into a
// 1024 x 768 texture, against SDL's software renderer, which draws the shots: the two must
// show the same picture, to what bilinear sampling and rounding leave between them.
class Gles2RendererTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (platformDisplay != nullptr) {
            m_display =
                platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (m_display == EGL_NO_DISPLAY || eglInitialize(m_display, nullptr, nullptr) == 0) {
            GTEST_SKIP() << "no surfaceless EGL here (Mesa's EGL draws without a display)";
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        ASSERT_NE(m_context, EGL_NO_CONTEXT) << eglGetError();
        ASSERT_TRUE(eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context));
        glGenTextures(1, &m_target);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum{GL_FRAMEBUFFER_COMPLETE});
        m_gl = std::make_unique<GlOnly>();
        ASSERT_TRUE(m_gl->renderer.ready());
        m_gl->renderer.setOutputSize(kWidth, kHeight);
        EngineConfig config;
        config.resourcesDir = m_dir.string();
        m_engine = std::make_unique<Engine>(config, m_gl.get());
        m_engine->trace().setSink(&m_trace);
        m_engine->director().setFrameSize({kWidth, kHeight});
        m_engine->director().setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
    }

    void TearDown() override {
        // Textures go with the pictures, while the context is still there.
        m_engine.reset();
        m_gl.reset();
        if (m_context != EGL_NO_CONTEXT) {
            glDeleteFramebuffers(1, &m_framebuffer);
            glDeleteTextures(1, &m_target);
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        if (m_display != EGL_NO_DISPLAY) eglTerminate(m_display);
        SdlFixture::TearDown();
    }

    // The frame as GL draws it, rows top first like a shot.
    ShotPixels drawWithGl(Color4B under = {0, 0, 0, 255}) {
        glClearColor(under.r / 255.0f, under.g / 255.0f, under.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_engine->render(*m_gl);
        ShotPixels out{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4)};
        std::vector<std::uint8_t> rows(out.rgba.size());
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const std::size_t stride = kWidth * 4;
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * stride),
                        stride, out.rgba.begin() + static_cast<std::ptrdiff_t>(y * stride));
        }
        return out;
    }

    ShotPixels drawWithSoftware() {
        ShotPixels shot;
        std::string error;
        EXPECT_TRUE(renderShot(*m_engine, shot, &error, kWidth, kHeight)) << error;
        return shot;
    }

    struct Difference {
        double offShare = 0;  // pixels off by more than a few levels in some channel
        double mean = 0;      // per channel
    };
    static Difference compare(const ShotPixels& a, const ShotPixels& b) {
        Difference d;
        std::size_t off = 0;
        double total = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int diff = std::abs(a.rgba[i + c] - b.rgba[i + c]);
                worst = std::max(worst, diff);
                total += diff;
            }
            off += worst > 24 ? 1 : 0;
        }
        d.offShare = static_cast<double>(off) / static_cast<double>(a.rgba.size() / 4);
        d.mean = total / static_cast<double>(a.rgba.size() / 4 * 3);
        return d;
    }

    Sprite* add(Node* parent, const char* picture, Vec2 at) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(at);
        parent->addChild(s);
        return s;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_target = 0;
    GLuint m_framebuffer = 0;
    std::unique_ptr<GlOnly> m_gl;
};

TEST_F(Gles2RendererTest, DrawsWhatTheSoftwareRendererDraws) {
    writePng("ground.png", 600, 400, {40, 120, 200, 255});
    writePng("glass.png", 120, 80, {250, 200, 20, 128});
    writePng("solid.png", 90, 90, {200, 30, 60, 255});
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    add(layer, "ground.png", {400, 300});
    add(layer, "glass.png", {300, 250});
    add(layer, "solid.png", {700, 500})->setOpacity(100);  // opaque, drawn faded: it blends
    Sprite* turned = add(layer, "solid.png", {500, 420});
    turned->setRotation(30);
    turned->setScale(1.5f, 0.75f);
    Label* label = Label::create("Fretbloom", kFont, 48);
    label->setPosition(512, 680);
    layer->addChild(label);
    run(scene);

    const ShotPixels gl = drawWithGl();
    const ShotPixels software = drawWithSoftware();
    const Difference d = compare(gl, software);
    EXPECT_LT(d.offShare, 0.005) << "mean difference " << d.mean;
    EXPECT_LT(d.mean, 1.0);
    // The faded square lets the black under it through; drawn unblended it would be solid.
    const std::size_t at = (static_cast<std::size_t>(768 - 500) * kWidth + 700) * 4;
    EXPECT_NEAR(gl.rgba[at], 200 * 100 / 255, 3);
    EXPECT_NEAR(gl.rgba[at + 1], 30 * 100 / 255, 3);
}

// Past 65,536 corners a run of one picture goes on in a second batch, whose corners start
// further into the same buffer: every sprite must still land in its place.
TEST_F(Gles2RendererTest, ARunLongerThanOneBatchLandsEverySpriteInItsPlace) {
    writePng("dot.png", 4, 4, {255, 255, 255, 255});
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int sprites = 0;
    for (int y = 0; y < 768; y += 6) {
        for (int x = 0; x < 1024; x += 6) {
            add(layer, "dot.png", {static_cast<float>(x) + 3, static_cast<float>(y) + 3});
            ++sprites;
        }
    }
    ASSERT_GT(sprites * 4, static_cast<int>(kMaxBatchVertices));
    run(scene);
    const ShotPixels gl = drawWithGl();
    EXPECT_EQ(m_gl->renderer.drawCallsLastFrame(), 2);
    const Difference d = compare(gl, drawWithSoftware());
    EXPECT_LT(d.offShare, 0.005) << "mean difference " << d.mean;
}

// A frame that an opaque picture covers is drawn without a clear: what was under it must not
// show anywhere, edges and corners included.
TEST_F(Gles2RendererTest, ACoveredFrameShowsNothingOfWhatWasThereBefore) {
    writePng("backdrop.png", 1024, 768, {10, 160, 90, 255});
    Scene* scene = Scene::create();
    add(scene, "backdrop.png", {512, 384});
    run(scene);
    const ShotPixels gl = drawWithGl({255, 0, 255, 255});
    for (std::size_t i = 0; i < gl.rgba.size(); i += 4) {
        ASSERT_EQ((std::vector<int>{gl.rgba[i], gl.rgba[i + 1], gl.rgba[i + 2]}),
                  (std::vector<int>{10, 160, 90}))
            << "pixel " << i / 4 % kWidth << "," << i / 4 / kWidth;
    }
}

// The texture holds a picture once it is drawn, and the picture lets its own pixels go; a
// label keeps its own. A shot still sees the pictures, and the next frame uploads nothing.
TEST_F(Gles2RendererTest, DrawnPicturesLetTheirPixelsGoAndShotsStillSeeThem) {
    writePng("face.png", 64, 64, {90, 60, 220, 255});
    Scene* scene = Scene::create();
    Sprite* face = add(scene, "face.png", {200, 200});
    Label* label = Label::create("hello", kFont, 30);
    label->setPosition(600, 400);
    scene->addChild(label);
    run(scene);
    const ShotPixels gl = drawWithGl();
    EXPECT_EQ(m_gl->renderer.uploads(), 2u);
    EXPECT_FALSE(face->image()->holdsPixels());
    EXPECT_TRUE(label->image().holdsPixels());

    const ShotPixels software = drawWithSoftware();
    EXPECT_FALSE(face->image()->holdsPixels()) << "a shot leaves the picture as it found it";
    EXPECT_LT(compare(gl, software).offShare, 0.005);
    drawWithGl();
    EXPECT_EQ(m_gl->renderer.uploads(), 2u);
}

}  // namespace
}  // namespace fretbloom::engine::testing
