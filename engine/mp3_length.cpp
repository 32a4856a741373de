/*
 * Works out how long an MP3 plays by walking its frame headers and adding up their samples.
 * mp3Seconds skips a leading ID3 tag, then uses parseHeader to find each frame and its length,
 * which leads to the next. The first accepted frame fixes the sample rate for the rest.
 */
#include "engine/mp3_length.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/file_util.h"

namespace fretbloom::engine {

namespace {

struct FrameHeader {
    int bytes = 0;
    int samples = 0;
    int sampleRate = 0;
    int sideInfo = 0;  // bytes between the header and a Xing/Info tag
};

// Version bits: 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1 (1 reserved). Layer bits: 1 III, 2 II, 3 I.
std::optional<FrameHeader> parseHeader(const unsigned char* p) {
    // A frame starts with eleven set bits: the whole first byte and the top three of the second.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (p[1] >> 3) & 3;
    const int layer = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    const bool mono = (p[3] >> 6) == 3;
    // Besides reserved values, this refuses bitrate index 0, which names no bitrate, so the frame
    // length could not be computed.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    // kbit/s by [MPEG 1?][layer I, II, III][index].
    static constexpr int kBitrates[2][3][15] = {
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};
    const bool mpeg1 = version == 3;
    const int layerNumber = 4 - layer;  // 1, 2 or 3
    FrameHeader h;
    // The table holds MPEG 1 rates; MPEG 2 halves them and MPEG 2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    h.sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kBitrates[mpeg1 ? 1 : 0][layerNumber - 1][bitrateIndex] * 1000;
    if (layerNumber == 1) {
        h.samples = 384;
        h.bytes = (12 * bitrate / h.sampleRate + padding) * 4;
    } else if (layerNumber == 2 || mpeg1) {
        h.samples = 1152;
        // At 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, or 418 with
        // padding. The division must round down, or the next header would be missed.
        h.bytes = 144 * bitrate / h.sampleRate + padding;
    } else {
        h.samples = 576;
        h.bytes = 72 * bitrate / h.sampleRate + padding;
    }
    h.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return h;
}

std::size_t id3Size(std::span<const unsigned char> b) {
    if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
    // A "syncsafe" size: seven bits a byte; a footer adds ten bytes more.
    const std::size_t size = (std::size_t{b[6]} & 0x7F) << 21 | (std::size_t{b[7]} & 0x7F) << 14 |
                             (std::size_t{b[8]} & 0x7F) << 7 | (std::size_t{b[9]} & 0x7F);
    // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so audio starts at 267, or 277 with a footer.
    // A size past the end of the file makes the caller's loop end at once.
    return 10 + size + ((b[5] & 0x10) != 0 ? 10 : 0);
}

}  // namespace

std::optional<double> mp3Seconds(std::span<const unsigned char> bytes) {
    std::size_t at = id3Size(bytes);
    std::uint64_t samples = 0;
    int rate = 0;
    bool first = true;
    while (at + 4 <= bytes.size()) {
        const auto h = parseHeader(bytes.data() + at);
        // A frame must fit, and (after the first) keep the sample rate; anything else is not
        // audio (junk, a trailing tag) and is stepped over a byte at a time.
        if (!h || at + static_cast<std::size_t>(h->bytes) > bytes.size() || h->bytes < 4 ||
            (rate != 0 && h->sampleRate != rate)) {
            ++at;
            continue;
        }
        const std::size_t tag = at + 4 + static_cast<std::size_t>(h->sideInfo);
        // Only the first frame can be an encoder's header. The tag must lie inside the frame,
        // which also keeps the comparisons within the buffer.
        const bool encoderInfo = first && tag + 4 <= at + static_cast<std::size_t>(h->bytes) &&
                                 (std::memcmp(bytes.data() + tag, "Xing", 4) == 0 ||
                                  std::memcmp(bytes.data() + tag, "Info", 4) == 0);
        if (!encoderInfo) samples += static_cast<std::uint64_t>(h->samples);
        // Taken from an encoder's header as well, so a file holding nothing else gives 0 seconds
        // rather than none.
        rate = h->sampleRate;
        first = false;
        at += static_cast<std::size_t>(h->bytes);
    }
    if (rate == 0) return std::nullopt;
    return static_cast<double>(samples) / rate;
}

std::optional<double> mp3FileSeconds(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes)) return std::nullopt;
    return mp3Seconds(bytes);
}

}  // namespace fretbloom::engine
