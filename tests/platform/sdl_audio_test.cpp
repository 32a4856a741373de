#include "engine/platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio.h"
#include "engine/layer.h"
#include "sdl_fixture.h"

namespace fretbloom::engine::testing {
namespace {

class SdlAudioTest : public SdlFixture {
  protected:
    // SDL reads the driver when the audio subsystem starts, so it is chosen per test.
    void openWith(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        makeEngine(1024, 768, &m_audio);
        m_opened = m_audio.open();
    }
    void TearDown() override {
        m_audio.close();
        SdlFixture::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }

    SdlAudio m_audio;
    bool m_opened = false;
};

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsOnSilentlyAndSaysSoOnce) {
    writeWav("beep.wav", 200);
    openWith("fretbloom-no-such-driver");
    EXPECT_FALSE(m_opened);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int plays = 0;
    int lastId = 0;
    layer->schedule(
        [&] {
            lastId = m_engine->audio().playEffect("beep.wav");
            ++plays;
        },
        0.0f, -1, 0.0f, "beep");
    run(scene);
    for (int i = 0; i < 59; ++i) m_engine->frame();
    m_engine->audio().pauseAllEffects();
    m_engine->audio().resumeAllEffects();
    m_engine->audio().stopAllEffects();

    EXPECT_EQ(m_engine->frameCount(), 60u);
    EXPECT_EQ(plays, 60);
    EXPECT_FALSE(m_engine->audio().isPlaying(lastId));
    EXPECT_EQ(countInTrace("no audio device"), 1) << traceText();
    EXPECT_EQ(countInTrace("cannot decode"), 0) << traceText();
}

class DeviceTest : public SdlAudioTest {
  protected:
    void SetUp() override {
        SdlAudioTest::SetUp();
        writeWav("long.wav", 3000);
        openWith("dummy");
        ASSERT_TRUE(m_opened) << traceText();
    }

    // Looping, so that a sound is still playing however slowly the test runs (the dummy
    // driver plays in real time).
    bool play(int id) { return m_audio.play(id, path("long.wav"), true, 1.0f, 0.0f, 1.0f); }
};

TEST_F(DeviceTest, OpensAt48kHzWithThirtyTwoChannelsAndMp3Decoding) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(frequency, 48000);
    EXPECT_GE(m_audio.channels(), 32);
    EXPECT_NE(Mix_Init(0) & MIX_INIT_MP3, 0);
}

TEST_F(DeviceTest, AStaleIdStopsNothing) {
    ASSERT_TRUE(play(1));
    ASSERT_TRUE(play(2));
    EXPECT_TRUE(m_audio.isPlaying(1));
    m_audio.stop(1);
    EXPECT_FALSE(m_audio.isPlaying(1));
    EXPECT_TRUE(m_audio.isPlaying(2));
    // Id 3 takes the channel that id 1 left; stopping 1 again must not touch it.
    ASSERT_TRUE(play(3));
    m_audio.stop(1);
    EXPECT_TRUE(m_audio.isPlaying(3));
    EXPECT_FALSE(m_audio.isPlaying(1));
    m_audio.stop(99);  // never played
    EXPECT_TRUE(m_audio.isPlaying(2));
}

TEST_F(DeviceTest, MoreSoundsThanChannelsAllPlay) {
    for (int id = 1; id <= 40; ++id) ASSERT_TRUE(play(id)) << id;
    EXPECT_GE(m_audio.channels(), 40);
    for (int id = 1; id <= 40; ++id) EXPECT_TRUE(m_audio.isPlaying(id)) << id;
    m_audio.stopAll();
    for (int id = 1; id <= 40; ++id) EXPECT_FALSE(m_audio.isPlaying(id)) << id;
}

// Runs straight after the device opened, when SDL's tick count may still read 0.
TEST_F(DeviceTest, PauseAndResumeAllKeepTheSoundsThatWerePlaying) {
    ASSERT_TRUE(play(1));
    ASSERT_TRUE(play(2));
    m_audio.stop(2);
    m_audio.pauseAll();
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_FALSE(m_audio.isPlaying(1));
    ASSERT_TRUE(play(3));  // a sound started while the others are held plays at once
    EXPECT_TRUE(m_audio.isPlaying(3));
    m_audio.resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(m_audio.isPlaying(1));
    EXPECT_FALSE(m_audio.isPlaying(2));
}

TEST_F(DeviceTest, AnUndecodableSoundIsSilentAndLoggedOnceByName) {
    writeFile("broken.mp3", "this is no sound at all");
    const int first = m_engine->audio().playEffect("broken.mp3");
    const int second = m_engine->audio().playEffect("broken.mp3");
    EXPECT_NE(first, second);
    EXPECT_FALSE(m_engine->audio().isPlaying(first));
    EXPECT_FALSE(m_engine->audio().isPlaying(second));
    EXPECT_EQ(countInTrace("cannot decode"), 1) << traceText();
    EXPECT_EQ(countInTrace("broken.mp3\" ("), 1) << traceText();
    // A good file still plays afterwards.
    const int good = m_engine->audio().playEffect("long.wav", true);
    EXPECT_TRUE(m_engine->audio().isPlaying(good));
}

TEST_F(DeviceTest, PreloadedSoundsPlayAndAFailedPreloadIsSaidOnceAtItsPlay) {
    writeFile("broken.mp3", "this is no sound at all");
    m_engine->audio().preloadEffects({"long.wav", "broken.mp3", "long.wav", "broken.mp3"});
    m_engine->audio().preloadEffects({"not-there.mp3"});  // left for its play to report
    EXPECT_EQ(countInTrace("not-there.mp3"), 0) << traceText();
    const int good = m_engine->audio().playEffect("long.wav", true);
    const int bad = m_engine->audio().playEffect("broken.mp3");
    m_engine->audio().playEffect("broken.mp3");
    EXPECT_TRUE(m_engine->audio().isPlaying(good));
    EXPECT_FALSE(m_engine->audio().isPlaying(bad));
    EXPECT_EQ(countInTrace("cannot decode"), 1) << traceText();
    m_engine->audio().playEffect("not-there.mp3");
    EXPECT_EQ(countInTrace("asset missing \"not-there.mp3\""), 1) << traceText();
}

// A screen change keeps the new screen's sounds and lets the others go, but never one that
// is still playing; a sound let go plays again, decoded afresh.
TEST_F(DeviceTest, AScreenChangeLetsGoOfOtherSoundsButNotOfOneThatPlays) {
    for (const char* f : {"a.wav", "b.wav", "c.wav"}) writeWav(f, 200);
    for (const char* f : {"a.wav", "b.wav", "c.wav", "long.wav"}) m_audio.preload(path(f));
    ASSERT_TRUE(play(1));  // waits for long.wav's decoding, and plays on
    ASSERT_TRUE(m_audio.play(2, path("c.wav"), false, 1.0f, 0.0f, 1.0f));
    m_audio.stop(2);
    ASSERT_EQ(m_audio.cachedFiles(), 4u);
    m_audio.keep({path("a.wav")});
    EXPECT_EQ(m_audio.cachedFiles(), 2u) << "a.wav kept, long.wav playing";
    EXPECT_TRUE(m_audio.isPlaying(1));
    EXPECT_TRUE(m_audio.play(3, path("b.wav"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_audio.cachedFiles(), 3u);
}

TEST_F(DeviceTest, ClosingWhileTheLoaderIsBusyStopsItCleanly) {
    for (int i = 0; i < 20; ++i) {
        writeWav("s" + std::to_string(i) + ".wav", 2000);
        m_audio.preload(path("s" + std::to_string(i) + ".wav"));
    }
    m_audio.close();
    EXPECT_FALSE(m_audio.isOpen());
    // Opened again, it decodes afresh and plays.
    openWith("dummy");
    ASSERT_TRUE(m_opened);
    m_audio.preload(path("s3.wav"));
    EXPECT_TRUE(m_audio.play(1, path("s3.wav"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(m_audio.isPlaying(1));
}

}  // namespace
}  // namespace fretbloom::engine::testing
