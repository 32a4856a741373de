/*
 * Exercises the engine's services: random numbers, the registry of static methods, sound, the
 * picture cache, labels and particle files. Engine tests act through eng() or a create call, run
 * frames of 1/60 s with advance(), then look at the result, at what the fixture's backend
 * recorded, or at the text of trace(). Tests that need files write small ones into the fixture's
 * directory first, so each decides what can be read. Where find is compared with rfind, equality
 * means a line occurs at most once; both are npos when it is absent, so its presence needs a check
 * of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>

#include <stb_image_write.h>

#include "engine/bridge.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "fixture.h"
#include "mp3_bytes.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

TEST(RandomNumbers, TheSameSeedGivesTheSameNumbers) {
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(1, 6);
        EXPECT_EQ(x, b.range(1, 6));
        differs = differs || x != c.range(1, 6);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomNumbers, KnownValuesPinTheGeneratorAcrossCompilers) {
    Random r(1);
    const std::uint32_t first = r.next();
    Random again(1);
    EXPECT_EQ(again.next(), first);
    // Computed once from the PCG32 reference and written down.
    Random ref(42, 54);
    // 42 is the starting state and 54 the stream; a change to seeding, step or output shows up
    // here.
    EXPECT_EQ(ref.next(), 0xa15c02b7u);
    EXPECT_EQ(ref.next(), 0x7b47f409u);
}

TEST(RandomNumbers, RangeIsClosedAndCoversBothEnds) {
    Random r(7);
    std::set<int> seen;
    // 3 to 8 is six values. The seed is fixed, so the 2000 draws are the same on each run and the
    // count of six cannot fail by chance.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.range(5, 5), 5);
    const int swapped = r.range(9, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 9);
}

TEST(Bridge, AFailedLookupFindsNothing) {
    StaticMethodRegistry reg;
    int calls = 0;
    reg.registerMethod("a/B", "showMore", "()V", [&] { ++calls; });
    // Each of these lookups is off in one part, first the signature, then the class, and that is
    // enough to miss. A lookup alone runs nothing: calls reaches 1 only through the call below.
    EXPECT_FALSE(reg.lookup("a/B", "showMore", "(I)V"));
    EXPECT_FALSE(reg.lookup("a/C", "showMore", "()V"));
    auto m = reg.lookup("a/B", "showMore", "()V");
    ASSERT_TRUE(m);
    (*m)();
    EXPECT_EQ(calls, 1);
}

class Sounds : public testing::FilesTest {
  protected:
    Sounds() : FilesTest("sounds") {
        write("a.mp3", testing::mp3Frames(100));
        write("b.mp3", testing::mp3Frames(100));
        // 23 frames of 1152 samples at 44.1 kHz: 0.6008 s, so 37 ticks.
        write("short.mp3", testing::mp3Frames(23));
        write("junk.mp3", "this is no sound at all");
    }
};

// Screens preload their sounds each time they are entered: a run of thousands of screen changes
// must not keep a record of every time.
TEST_F(Sounds, APreloadAskedAgainAndAgainIsRecordedOnce) {
    for (int i = 0; i < 1000; ++i) eng().audio().preloadEffects({"a.mp3", "b.mp3"});
    ASSERT_EQ(backend.preloaded().size(), 2u);
    EXPECT_TRUE(backend.preloaded()[0].ends_with("/a.mp3"));
    EXPECT_TRUE(backend.preloaded()[1].ends_with("/b.mp3"));
}

TEST_F(Sounds, IdsAreNeverReusedAndAStaleIdStopsNothing) {
    Audio& audio = eng().audio();
    const int a = audio.playEffect("a.mp3");
    audio.stopEffect(a);
    const int b = audio.playEffect("b.mp3");
    EXPECT_NE(a, b);
    // a was stopped already and b plays now; had b taken over a's id, this would stop b.
    audio.stopEffect(a);
    EXPECT_TRUE(audio.isPlaying(b));
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isPlaying(b));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isPlaying(b));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isPlaying(b));
}

TEST_F(Sounds, AnEffectEndsAfterItsLengthPausedTimeAsideAndALoopNeverEnds) {
    Audio& audio = eng().audio();
    const int once = audio.playEffect("short.mp3");
    const int loop = audio.playEffect("short.mp3", true);
    // Of the 37 ticks 20 run before the pause and 16 after it, 36 in all, so the sound still
    // plays; the 37th ends it. Had the 100 paused frames counted, it would be over at once.
    advance(20);
    audio.pauseAllEffects();
    advance(100);  // paused time does not count
    EXPECT_FALSE(audio.isPlaying(once));
    audio.resumeAllEffects();
    advance(16);
    EXPECT_TRUE(audio.isPlaying(once));
    advance(1);
    EXPECT_FALSE(audio.isPlaying(once));
    advance(600);
    EXPECT_TRUE(audio.isPlaying(loop));
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
}

TEST_F(Sounds, AFileWithNoSoundInItIsMissingOnceAndTracedSilent) {
    // Both plays leave a silent line with their id, while the missing file is reported once for
    // its name.
    const int id = eng().audio().playEffect("junk.mp3");
    const int again = eng().audio().playEffect("junk.mp3");
    EXPECT_FALSE(eng().audio().isPlaying(id));
    const std::string t = trace();
    EXPECT_NE(t.find("sound silent id=" + std::to_string(id)), std::string::npos) << t;
    EXPECT_NE(t.find("sound silent id=" + std::to_string(again)), std::string::npos) << t;
    EXPECT_NE(t.find("asset missing \"junk.mp3\""), std::string::npos) << t;
    EXPECT_EQ(t.find("asset missing"), t.rfind("asset missing")) << t;
    eng().audio().playEffect("short.mp3");
    EXPECT_EQ(trace().find("asset missing"), trace().rfind("asset missing"));
}

TEST_F(Sounds, AMissingFileIsSilentAndReportedOnce) {
    const int id1 = eng().audio().playEffect("nope.mp3");
    const int id2 = eng().audio().playEffect("nope.mp3");
    EXPECT_NE(id1, id2);
    EXPECT_FALSE(eng().audio().isPlaying(id1));
    const std::string t = trace();
    EXPECT_EQ(t.find("asset missing \"nope.mp3\""), t.rfind("asset missing \"nope.mp3\""));
    EXPECT_NE(t.find("sound play \"nope.mp3\" id="), std::string::npos);
}

class Assets : public EngineTest {};

TEST_F(Assets, AnUnreadablePictureIsAMagentaPlaceholderReportedOnce) {
    Sprite* a = Sprite::create("ghost.png");
    Sprite* b = Sprite::create("ghost.png");
    EXPECT_EQ(a->contentSize(), Size(64, 64));
    EXPECT_TRUE(eng().images().isPlaceholder(a->image()));
    // Both sprites hold the same Image object, so the second request neither makes nor reports a
    // new one.
    EXPECT_EQ(b->image(), a->image());
    const auto& px = a->image()->pixels();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 255);
    const std::string t = trace();
    EXPECT_NE(t.find("asset missing \"ghost.png\""), std::string::npos);
    EXPECT_EQ(t.find("asset missing \"ghost.png\""), t.rfind("asset missing \"ghost.png\""));
}

TEST_F(Assets, AnUnreadablePlistIsAPlaceholderBurstThatEndsReportedOnce) {
    // Three emitters ask for the same plist and cause one report. The placeholder bursts remove
    // themselves from the scene within 120 ticks, 2 s, so a missing file leaves no node behind.
    for (int i = 0; i < 3; ++i) scene->addChild(ParticleSystem::create("nothing.plist"));
    const std::string t = trace();
    EXPECT_NE(t.find("asset missing \"nothing.plist\""), std::string::npos);
    EXPECT_EQ(t.find("asset missing"), t.rfind("asset missing"));
    advance(120);
    EXPECT_TRUE(scene->children().empty());
}

// A 3 x 2 picture: red, green, blue over white, black, half-clear grey.
std::string wholePng() {
    const std::uint8_t px[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                               255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
    std::string out;
    // The writer may hand over the file in several pieces, so the callback appends each to out.
    // The closing 12 is the length of a row in bytes: 3 pixels of 4.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, 3, 2, 4, px, 12);
    return out;
}

// The same pixels as a JPEG: the decoder reads it whatever the file is called.
std::string jpegOfWholePng() {
    const std::uint8_t px[] = {255, 0,   0,   0, 255, 0, 0,   0,   255,
                               255, 255, 255, 0, 0,   0, 128, 128, 128};
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, 3, 2, 3, px, 90);
    return out;
}

// Small picture files made on the spot: a whole one and the ways a file can be bad.
class Pictures : public testing::FilesTest {
  protected:
    Pictures() : FilesTest("pictures") {}
};

TEST_F(Pictures, AWholeFileIsDecodedAtItsOwnSize) {
    write("whole.png", wholePng());
    Sprite* s = Sprite::create("whole.png");
    EXPECT_EQ(s->contentSize(), Size(3, 2));
    const auto& px = s->image()->pixels();
    // 3 x 2 pixels of 4 bytes. Pixel 3 opens the second row, and byte 5 * 4 + 3 = 23 is the alpha
    // of the last pixel, the half-clear grey.
    ASSERT_EQ(px.size(), 24u);
    EXPECT_EQ(px[3 * 4 + 1], 255);  // white, second row
    EXPECT_EQ(px[5 * 4 + 3], 128);
    EXPECT_EQ(trace(), "");
}

// A backend that keeps a picture in a texture lets the picture's own pixels go; a shot asks
// for them again and gets the file's, or magenta at the same size once the file has changed.
// An image made in memory (a label's) has nowhere to get them from and keeps them.
TEST_F(Pictures, LetGoPixelsComeBackFromTheFileOrAsMagentaAtTheSameSize) {
    write("whole.png", wholePng());
    const Image* picture = eng().images().get("whole.png");
    // A copy, not a reference: it has to outlast the release below to be compared with what comes
    // back.
    const std::vector<std::uint8_t> first = picture->pixels();
    picture->releasePixels();
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_FALSE(picture->opaque()) << "worked out before they went";
    EXPECT_EQ(picture->pixels(), first);
    EXPECT_TRUE(picture->holdsPixels());

    picture->releasePixels();
    write("whole.png", "no longer a picture");
    // The file is still there but holds plain text now. The magenta must be 3 x 2 and not the 64 x
    // 64 of the usual placeholder, so that the size already given out for the picture stays true.
    const std::vector<std::uint8_t>& again = picture->pixels();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ((std::vector<int>{again[0], again[1], again[2], again[3]}),
              (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(picture->width(), 3);
    EXPECT_NE(trace().find("whole.png\" cannot be read again"), std::string::npos) << trace();

    const Image made(1, 1, {1, 2, 3, 4});
    made.releasePixels();
    EXPECT_TRUE(made.holdsPixels());
    EXPECT_EQ(made.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// At a screen change the backend hears which sounds the new screen preloaded, so that it
// may let go of the old screen's.
TEST_F(Sounds, AtAScreenChangeTheBackendKeepsTheNewScreensPreloadsOnly) {
    for (const char* f : {"old.wav", "new.wav", "later.wav"}) write(f, "RIFF");
    // Preloads before the scene is handed over, so the sounds count for the screen that is coming
    // and not for the one still showing.
    auto screen = [this](const char* sound) {
        Scene* made = Scene::create();
        eng().audio().preloadEffects({sound});
        return made;
    };
    eng().director().replaceScene(screen("old.wav"));
    advance(1);
    eng().director().replaceSceneWithFade(screen("new.wav"), 0.5f);
    advance(1);
    EXPECT_EQ(backend.keptSounds(), std::vector<std::string>{(dir() / "old.wav").string()})
        << "the old screen still fades out";
    // Asked for in the middle of the fade, later.wav counts for the new screen as well. The fade
    // lasts 30 ticks, and the 31 run by the next check bring the change to its end.
    eng().audio().preloadEffects({"later.wav"});
    advance(30);
    EXPECT_EQ(backend.keptSounds(), (std::vector<std::string>{(dir() / "new.wav").string(),
                                                              (dir() / "later.wav").string()}));
}

// At a screen change the cache keeps only what the scenes still alive draw; the rest goes, and
// its texture with it.
class PicturesAtAScreenChange : public Pictures {
  protected:
    // The pictures enter the cache here, when the sprites are made, not when the scene is first
    // shown.
    Scene* screen(std::initializer_list<const char*> pictures) {
        Scene* made = Scene::create();
        for (const char* p : pictures) made->addChild(Sprite::create(p));
        return made;
    }
    // Asking loads a picture the cache has let go, which changes held(), so the count has to be
    // checked before idOf is called for a picture that may be gone. The id tells a kept picture
    // from one decoded again.
    [[nodiscard]] std::uint64_t idOf(const char* picture) {
        return eng().images().get(picture)->id();
    }
};

TEST_F(PicturesAtAScreenChange, OnlyWhatTheNewScreenUsesStays) {
    for (const char* p : {"a.png", "b.png", "shared.png", "late.png"}) write(p, wholePng());
    eng().director().replaceScene(screen({"a.png", "shared.png"}));
    advance(1);
    const std::uint64_t shared = idOf("shared.png");
    EXPECT_EQ(eng().images().held(), 2u);  // the first screen's scene left: only its own stay

    Scene* next = screen({"b.png", "shared.png"});
    eng().director().replaceScene(next);
    advance(1);
    EXPECT_EQ(eng().images().held(), 2u);
    EXPECT_EQ(idOf("shared.png"), shared);
    const std::uint64_t b = idOf("b.png");

    // A picture the screen takes up later, and one it drops, count by what it draws then.
    auto* sprite = static_cast<Sprite*>(next->children().front().get());
    // The sprite is the first one screen() added, b.png's, so from here on no sprite draws b.png.
    sprite->setPicture("late.png");
    eng().director().replaceSceneWithFade(screen({"shared.png"}), 0.5f);
    advance(1);
    // b.png is still among the three, with shared.png and late.png: a picture goes in the course
    // of a screen change, not when its last sprite lets go of it.
    EXPECT_EQ(eng().images().held(), 3u) << "the old screen is still drawn while it fades";
    advance(30);
    EXPECT_EQ(eng().images().held(), 1u);
    EXPECT_EQ(idOf("shared.png"), shared);
    EXPECT_NE(idOf("b.png"), b) << "decoded afresh";
}

// Half-way through a fade the old screen is drawn no more: the textures of the pictures only it
// drew go then, before the new screen's are made, and what the new screen draws stays.
TEST_F(PicturesAtAScreenChange, HalfWayThroughAFadeTheOldScreensOwnTexturesGo) {
    for (const char* p : {"a.png", "b.png", "shared.png"}) write(p, wholePng());
    eng().director().replaceScene(screen({"a.png", "shared.png"}));
    advance(1);
    const std::uint64_t a = idOf("a.png");
    const std::uint64_t shared = idOf("shared.png");
    eng().director().replaceSceneWithFade(screen({"b.png", "shared.png"}), 0.5f);
    advance(1);
    const std::uint64_t b = idOf("b.png");
    backend.forgotten.clear();

    // The first frame takes up the change, so after 14 more the fade is one step short of its
    // half; the next step, 15 of 30, lets the texture of a.png go.
    advance(14);  // the first half of 30 ticks, less one
    EXPECT_TRUE(backend.forgotten.empty()) << "the old screen is still drawn";
    advance(1);
    EXPECT_EQ(backend.forgotten, std::vector<std::uint64_t>{a});

    advance(15);
    for (const std::uint64_t kept : {shared, b}) {
        EXPECT_EQ(std::count(backend.forgotten.begin(), backend.forgotten.end(), kept), 0);
    }
}

TEST_F(PicturesAtAScreenChange, AMissingPictureIsReportedOnceAcrossScreens) {
    // Three screens in turn ask for the same absent file. The report must not come again even if
    // the cache lets the placeholder go between them.
    eng().director().replaceScene(screen({"gone.png"}));
    advance(1);
    eng().director().replaceScene(screen({"gone.png"}));
    advance(1);
    eng().director().replaceScene(screen({"gone.png"}));
    advance(1);
    EXPECT_EQ(trace().find("asset missing"), trace().rfind("asset missing")) << trace();
    EXPECT_NE(trace().find("asset missing \"gone.png\""), std::string::npos) << trace();
}

struct BadPicture {
    const char* what;
    std::string bytes;
    // True when the declared size alone turns the file away, which the trace tells with the words
    // "not decoded"; false when the contents are at fault.
    bool refusedForSize;
};

class BadPictures : public Pictures, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, AreThePlaceholderReportedWhenFirstAskedFor) {
    write("bad.png", GetParam().bytes);
    Sprite* s = Sprite::create("bad.png");
    // Nothing is drawn yet: the trace tells at once.
    EXPECT_EQ(trace().find("asset missing \"bad.png\""), trace().find("asset missing"));
    EXPECT_NE(trace().find("asset missing \"bad.png\""), std::string::npos);
    EXPECT_EQ(trace().find("not decoded") != std::string::npos, GetParam().refusedForSize);
    EXPECT_TRUE(eng().images().isPlaceholder(s->image()));
    EXPECT_EQ(s->contentSize(), Size(64, 64));
    EXPECT_EQ(s->image()->pixels().size(), 64u * 64u * 4u);
}

// Writes both numbers high byte first: 4097 is 0x1001 and becomes 00 00 10 01. The width starts at
// byte 8 + 4 + 4 = 16 and the height at 20, so png needs at least 24 bytes. The rest stays as it
// was, the chunk's checksum included, so the header promises more pixels than the file has.
std::string withDeclaredSize(std::string png, std::uint32_t w, std::uint32_t h) {
    // IHDR's width and height follow the 8-byte signature and the chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<std::size_t>(i)] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        png[20 + static_cast<std::size_t>(i)] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
    }
    return png;
}

// The sizes mark the limit: 4097 on one side is refused for its size, while 4096 x 4096 is not and
// fails only for want of pixels. 40 bytes cover the signature, 8, the whole IHDR chunk, 25, and 7
// of the next chunk. A JPEG counts as bad too, though the decoder could read it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPictures,
    ::testing::Values(BadPicture{"cut in half", wholePng().substr(0, wholePng().size() / 2), false},
                      BadPicture{"cut after the header", wholePng().substr(0, 40), false},
                      BadPicture{"no pixels at all", "", false},
                      BadPicture{"not a picture", "GIF? no, just text", false},
                      BadPicture{"a JPEG under a picture name", jpegOfWholePng(), false},
                      BadPicture{"16384 a side", withDeclaredSize(wholePng(), 16384, 16384), true},
                      BadPicture{"one side too long", withDeclaredSize(wholePng(), 4097, 1), true},
                      BadPicture{"declared larger than its pixels",
                                 withDeclaredSize(wholePng(), 4096, 4096), false}),
    [](const auto& test) {
        std::string name = test.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The decoder reserves what a chunk's length says before it looks for the data: a file of a
// hundred bytes claiming two gigabytes would cost them.
TEST_F(Pictures, AChunkLongerThanTheFileIsNotReadAtAll) {
    std::string png = wholePng();
    const std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A chunk's length stands in the four bytes before its type, high byte first: 0x7ffffff0 is
    // 2147483632.
    png.replace(idat - 4, 4, std::string("\x7f\xff\xff\xf0", 4));
    write("claims.png", png);
    Sprite* s = Sprite::create("claims.png");
    EXPECT_TRUE(eng().images().isPlaceholder(s->image()));
    EXPECT_NE(trace().find("picture \"claims.png\" is not a whole PNG file; left unread"),
              std::string::npos)
        << trace();
    EXPECT_NE(trace().find("asset missing \"claims.png\""), std::string::npos);
}

class Text : public EngineTest {
  protected:
    Text() : EngineTest({"/usr/share/fonts/truetype/dejavu", "", 1}) {}
};

TEST_F(Text, ALabelIsAsLargeAsItsTextAndWrapsInsideItsBox) {
    Label* one = Label::create("Hello", "DejaVuSans.ttf", 40);
    EXPECT_GT(one->contentSize().width, 80);
    EXPECT_LT(one->contentSize().width, 140);
    EXPECT_GT(one->contentSize().height, 40);
    // Width 100 fixes the box; height 0 leaves it open, so it grows with the wrapped lines, past
    // the height of the single line at size 40.
    Label* boxed = Label::create("one two three four five six", "DejaVuSans.ttf", 20, {100, 0},
                                 TextHAlign::Center);
    EXPECT_EQ(boxed->contentSize().width, 100);
    EXPECT_GT(boxed->contentSize().height, one->contentSize().height);
    // Ink only where the text is: the middle of a centred line has coverage, the corners none.
    const Image& img = boxed->image();
    int inked = 0;
    // Byte 3 of each pixel is its alpha, hence the start at 3 and the step of 4; pixels()[3] below
    // is the top left corner.
    for (std::size_t i = 3; i < img.pixels().size(); i += 4) inked += img.pixels()[i] > 0;
    EXPECT_GT(inked, 50);
    EXPECT_EQ(img.pixels()[3], 0);
    EXPECT_EQ(trace().find("asset missing"), std::string::npos);
}

TEST_F(Text, ChangingTheTextMakesTheImageAgainOnlyThen) {
    Label* l = Label::create("12", "DejaVuSans.ttf", 30);
    // The number rises when the image is made again. Asking for the image twice or setting the
    // same text must leave it alone.
    const auto gen = l->image().generation();
    EXPECT_EQ(l->image().generation(), gen);
    l->setString("12");
    EXPECT_EQ(l->image().generation(), gen);
    l->setString("123");
    EXPECT_GT(l->image().generation(), gen);
}

TEST_F(Text, AMissingFontStillLaysTextOutAndIsReported) {
    Label* l = Label::create("abc", "none.ttf", 20);
    EXPECT_GT(l->contentSize().width, 0);
    EXPECT_NE(trace().find("asset missing \"none.ttf\""), std::string::npos);
}

class Emitters : public testing::FilesTest {
  protected:
    // The emitter runs for 0.5 s and its last particles live 0.5 s more, 60 ticks in all, which
    // the test of the burst's end relies on.
    Emitters() : FilesTest("particles") {
        write("burst.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>textureFileName</key><string>star.png</string>
<key>maxParticles</key><integer>20</integer>
<key>duration</key><real>0.5</real>
<key>particleLifespan</key><real>0.5</real>
<key>speed</key><real>120</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
<key>gravityy</key><real>-200</real>
<key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>2</real>
<key>unknownKey</key><string>ignored</string>
</dict></plist>)");
    }
};

TEST_F(Emitters, ReadsTheKeysItKnowsAndIgnoresTheRest) {
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig((dir() / "burst.plist").string(), c));
    EXPECT_EQ(c.texture, "star.png");
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    // The file spells the key gravityy, all in lower case; it fills the y part of gravity.
    EXPECT_FLOAT_EQ(c.gravity.y, -200);
    EXPECT_FLOAT_EQ(c.finishSize, 2);
}

// Keys a bad file can carry; each ends inside a range that no memory or drawing is hurt by.
struct BadParticleNumber {
    // Keys that a case leaves out take their defaults, so the rows show those as well: 100
    // particles, a lifespan of 1 s and a start size of 32.
    const char* keys;
    int maxParticles;
    float emissionRate;
    float startSize;
};

class BadParticleNumbers : public testing::FilesTest,
                           public ::testing::WithParamInterface<BadParticleNumber> {
  protected:
    BadParticleNumbers() : FilesTest("bad-particles") {}
};

TEST_P(BadParticleNumbers, AreHeldToASaneRangeAndTheEmitterStaysSmall) {
    write("bad.plist", std::string("<plist><dict>") + GetParam().keys + "</dict></plist>");
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig((dir() / "bad.plist").string(), c));
    EXPECT_EQ(c.maxParticles, GetParam().maxParticles);
    EXPECT_FLOAT_EQ(c.emissionRate, GetParam().emissionRate);
    EXPECT_FLOAT_EQ(c.startSize, GetParam().startSize);
    ParticleSystem* p = ParticleSystem::create("bad.plist");
    scene->addChild(p);
    advance(60);
    EXPECT_LE(p->particleCount(), c.maxParticles);
}

// Infinite and huge values go to the nearest end of the range, while nan and text give the
// default: -inf becomes 1 particle, nan leaves 100. A lifespan of 1e-9 is held at 0.01, so 5
// particles give a rate of 5 / 0.01 = 500. 1e500 is beyond a double and ends at 600000 just as
// 1e30 does.
INSTANTIATE_TEST_SUITE_P(
    Table, BadParticleNumbers,
    ::testing::Values(
        // No emissionRate: it comes from maxParticles / lifespan, both held first.
        BadParticleNumber{"<key>maxParticles</key><integer>10000000</integer>", 10000, 10000, 32},
        BadParticleNumber{"<key>maxParticles</key><real>1e10</real>", 10000, 10000, 32},
        BadParticleNumber{"<key>maxParticles</key><real>nan</real>", 100, 100, 32},
        BadParticleNumber{"<key>maxParticles</key><real>-inf</real>", 1, 1, 32},
        BadParticleNumber{"<key>maxParticles</key><integer>5</integer>"
                          "<key>particleLifespan</key><real>1e-9</real>",
                          5, 500, 32},
        BadParticleNumber{"<key>emissionRate</key><real>1e30</real>", 100, 600000, 32},
        BadParticleNumber{"<key>emissionRate</key><real>1e500</real>"
                          "<key>startParticleSize</key><real>3e6</real>",
                          100, 600000, 2048},
        BadParticleNumber{"<key>startParticleSize</key><string>huge</string>", 100, 100, 32}));

TEST_F(Emitters, ABurstFreesItselfOnceItsParticlesAreGoneAndLeavesTheGameStreamAlone) {
    // A copy of the game's generator in its present state. If the emitter drew from the game's
    // stream, the two would give different numbers at the end.
    Random probe = eng().random();
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    scene->addChild(p);
    advance(10);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LE(p->particleCount(), 20);
    // 70 ticks by now, past the 60 of emission and last particle; the emitter has left the scene,
    // so p is not to be used any more.
    advance(60);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(eng().random().next(), probe.next());
}

}  // namespace
}  // namespace fretbloom::engine
