/*
 * Hand-built byte strings go through mp3Seconds, and the length that comes back is held against
 * frames times samples per frame over the sampling rate. The helpers each make one kind of piece,
 * the table joins pieces into streams, and one parameterised test checks every row. A negative
 * expected length stands for an empty optional.
 */
#include "engine/mp3_length.h"

#include <gtest/gtest.h>

#include <string>

#include "mp3_bytes.h"

namespace fretbloom::engine {
namespace {

using testing::mp3Frames;

// About 26 ms, so 39 frames come to roughly 1.019 s.
constexpr double kFrame = 1152.0 / 44100.0;

std::optional<double> secondsOf(const std::string& bytes) {
    return mp3Seconds({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// A 10-byte ID3v2 header whose syncsafe size says `size` bytes follow.
std::string id3(int size) {
    std::string tag = "ID3\x04";
    // The zero bytes are appended one by one because a literal would end at its first zero.
    tag += '\0';
    tag += '\0';
    // Seven bits go in each byte, high part first: 300 becomes 0, 0, 2, 44, as 2 * 128 + 44 = 300.
    for (int shift : {21, 14, 7, 0}) tag += static_cast<char>((size >> shift) & 0x7F);
    // The 0xFF body looks like frame sync, so a reader has to jump by the tag's size instead of
    // searching through it.
    return tag + std::string(static_cast<std::size_t>(size), '\xFF');
}

// The first frame carrying an encoder's "Info" tag after the stereo side information.
std::string infoFrame() {
    std::string f = mp3Frames(1);
    // Four header bytes plus 32 of side information put the tag at offset 36; replacing in place
    // keeps the frame at 417 bytes.
    f.replace(4 + 32, 4, "Info");
    return f;
}

// MPEG-2 layer III, 64 kbit/s, 22.05 kHz, mono: 576 samples in 72 * 64000 / 22050 = 208 bytes.
std::string mpeg2Frames(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        std::string f(208, '\0');
        f[0] = '\xFF';
        f[1] = '\xF3';
        f[2] = '\x80';
        f[3] = '\xC0';
        out += f;
    }
    return out;
}

struct LengthCase {
    const char* what;
    std::string bytes;
    double seconds;  // < 0: no audio at all
};

class Mp3Length : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Mp3Length, IsTheSamplesOfItsFramesOverTheRate) {
    const LengthCase& c = GetParam();
    const auto got = secondsOf(c.bytes);
    if (c.seconds < 0) {
        EXPECT_FALSE(got) << c.what;
        return;
    }
    ASSERT_TRUE(got) << c.what;
    EXPECT_NEAR(*got, c.seconds, 1e-9) << c.what;
}

// The padded row puts 418-byte frames before 417-byte ones, so a fixed step would lose the sync.
// The cut row keeps 1667 bytes: three whole frames and 416 bytes of a fourth.
INSTANTIATE_TEST_SUITE_P(
    Streams, Mp3Length,
    ::testing::Values(
        LengthCase{"one frame", mp3Frames(1), kFrame},
        LengthCase{"one second and a bit", mp3Frames(39), 39 * kFrame},
        LengthCase{"padded frames are a byte longer", mp3Frames(10, true) + mp3Frames(5),
                   15 * kFrame},
        LengthCase{"an ID3 tag in front, sync bytes inside it", id3(300) + mp3Frames(20),
                   20 * kFrame},
        LengthCase{"the encoder's Info frame holds no sound", infoFrame() + mp3Frames(20),
                   20 * kFrame},
        LengthCase{"MPEG-2 halves the samples a frame", mpeg2Frames(10), 10 * 576 / 22050.0},
        LengthCase{"junk in front is stepped over", std::string(7, 'j') + mp3Frames(3), 3 * kFrame},
        LengthCase{"a cut last frame does not count", mp3Frames(4).substr(0, 4 * 417 - 1),
                   3 * kFrame},
        LengthCase{"no frame at all", std::string("this is no sound at all"), -1},
        LengthCase{"nothing", std::string(), -1}),
    [](const auto& c) { return "Case" + std::to_string(c.index); });

}  // namespace
}  // namespace fretbloom::engine
