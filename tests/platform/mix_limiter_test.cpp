#include "engine/platform/sdl/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace fretbloom::engine::testing {
namespace {

constexpr int kRate = 48000;
constexpr double kFull = 32767.0;

// What SDL_mixer hands the limiter: the sum of the sounds, each at the headroom share of its
// level, clipped to 16 bits. Sounds are sines of `level` full scales starting at `start` s.
struct Tone {
    double hz;
    double level;
    double start;
    double length;
};

std::vector<std::int16_t> mixed(const std::vector<Tone>& tones, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        double sum = 0;
        for (const Tone& tone : tones) {
            if (t < tone.start || t >= tone.start + tone.length) continue;
            sum += tone.level * std::sin(2 * std::numbers::pi * tone.hz * (t - tone.start));
        }
        const double s = std::clamp(sum * MixLimiter::kHeadroom * kFull, -32768.0, 32767.0);
        out[2 * f] = out[2 * f + 1] = static_cast<std::int16_t>(std::lround(s));
    }
    return out;
}

double peakIn(const std::vector<std::int16_t>& s, double from, double to) {
    double peak = 0;
    for (auto f = static_cast<std::size_t>(from * kRate); f < static_cast<std::size_t>(to * kRate);
         ++f)
        peak = std::max(peak, std::abs(static_cast<double>(s[2 * f])) / kFull);
    return peak;
}

std::vector<std::int16_t> limited(std::vector<std::int16_t> s) {
    MixLimiter limiter(kRate);
    // In the device's 256-frame pieces, as the mixer calls it.
    for (std::size_t at = 0; at < s.size() / 2; at += 256)
        limiter.process(s.data() + 2 * at, std::min<std::size_t>(256, s.size() / 2 - at), 2);
    return s;
}

TEST(MixLimiter, ALoneSoundLeavesAtTheLevelItWasMadeAt) {
    const auto in = mixed({{196, 0.89, 0, 0.5}}, 0.5);
    const auto out = limited(in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i] / kFull, in[i] / MixLimiter::kHeadroom / kFull, 2e-4) << i;
}

TEST(MixLimiter, SixStringsStruckTogetherNeverClip) {
    // A strum: six strings at -1 dBFS each, 60 ms apart, summing to over twice full scale.
    std::vector<Tone> strum;
    const double hz[] = {82.41, 110.0, 146.83, 196.0, 246.94, 329.63};
    for (int i = 0; i < 6; ++i) strum.push_back({hz[i], 0.89, 0.06 * i, 1.0});
    const auto out = limited(mixed(strum, 1.2));
    EXPECT_LE(peakIn(out, 0, 1.2), MixLimiter::kCeiling + 1e-4);
    // A clipped wave sits flat at its ceiling; a limited one passes through it.
    int flat = 0;
    for (std::size_t f = 1; f < out.size() / 2; ++f) {
        if (std::abs(out[2 * f]) >= 32700 && out[2 * f] == out[2 * f - 2]) ++flat;
    }
    EXPECT_LE(flat, 2);
    EXPECT_GT(peakIn(out, 0.4, 1.0), 0.9);  // still loud
}

TEST(MixLimiter, AQuietSoundAfterALoudOneComesBackToItsLevel) {
    const auto out = limited(mixed(
        {{110, 0.89, 0, 0.2}, {147, 0.89, 0, 0.2}, {196, 0.89, 0, 0.2}, {330, 0.25, 0.2, 1.0}},
        1.2));
    // Held down just after the pile-up, whole again a few release times later.
    EXPECT_LT(peakIn(out, 0.2, 0.25), 0.2);
    EXPECT_NEAR(peakIn(out, 1.0, 1.2), 0.25, 0.005);
}

}  // namespace
}  // namespace fretbloom::engine::testing
