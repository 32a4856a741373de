#pragma once
// The last stage of the desktop mix. SDL_mixer adds its channels with hard clipping, so six
// strings struck together would clip; each channel is therefore mixed at kHeadroom of its gain
// and this limiter gives the level back, pulling loud sums down to its ceiling smoothly: a
// lone sound leaves it as it came, a chord's pile-up never clips. Runs on the audio thread;
// it keeps only its own envelope.

#include <cstddef>
#include <cstdint>

namespace fretbloom::engine {

class MixLimiter {
  public:
    // The share of its gain a channel is mixed at; process() makes it up.
    static constexpr float kHeadroom = 1.0f / 3.0f;
    static constexpr float kCeiling = 0.98f;

    MixLimiter(int sampleRate, float releaseSeconds = 0.15f);

    // Interleaved 16-bit frames, in place: makes up the headroom, then limits. Instant
    // attack, so no sample leaves above the ceiling; the gain recovers over the release.
    void process(std::int16_t* samples, std::size_t frames, int channels);

  private:
    float m_release;       // the envelope's fall per sample
    float m_envelope = 0;  // the made-up level being held down, in full scales
};

}  // namespace fretbloom::engine
