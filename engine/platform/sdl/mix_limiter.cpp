/*
 * Applies one gain per frame, driven by an envelope that jumps up to each new peak and decays
 * exponentially between them. The envelope persists across process() calls, so buffers join
 * without a step in level.
 */
#include "engine/platform/sdl/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace fretbloom::engine {

// After releaseSeconds the envelope has fallen to 1/e, about 37 percent.
MixLimiter::MixLimiter(int sampleRate, float releaseSeconds)
    : m_release(std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

void MixLimiter::process(std::int16_t* samples, std::size_t frames, int channels) {
    constexpr float kFull = 32767.0f;
    constexpr float kMakeUp = 1.0f / kHeadroom;
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * static_cast<std::size_t>(channels);
        // Channels share one gain, so a loud left side does not shift the image.
        float peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(static_cast<float>(frame[c])) * kMakeUp / kFull);
        m_envelope = std::max(peak, m_envelope * m_release);
        // A peak sample of 16384 is about 1.5 once made up, so the gain is 3 * 0.98 / 1.5 = 1.96
        // and it leaves near 32112.
        const float gain = kMakeUp * (m_envelope > kCeiling ? kCeiling / m_envelope : 1.0f);
        for (int c = 0; c < channels; ++c) {
            const float out = std::clamp(static_cast<float>(frame[c]) * gain, -kFull, kFull);
            frame[c] = static_cast<std::int16_t>(std::lround(out));
        }
    }
}

}  // namespace fretbloom::engine
