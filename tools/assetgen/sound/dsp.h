#pragma once
// Small building blocks shared by the synthesisers: filters, a seeded noise source and
// envelopes. Everything is plain value state, so each sound owns its own copies and
// several sounds can be made on different threads at once.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fretbloom::sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// FNV-1a, so that a recipe's noise is the same on every run and every machine.
[[nodiscard]] std::uint64_t hashText(std::string_view text);

// SplitMix64: tiny, fast and fully specified, unlike the standard distributions.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // Uniform in [-1, 1).
    double white();

  private:
    std::uint64_t m_state;
};

// Direct form I biquad with the usual cookbook designs.
class Biquad {
  public:
    static Biquad lowPass(double hz, double q);
    static Biquad highPass(double hz, double q);
    // Constant 0 dB peak gain band-pass.
    static Biquad bandPass(double hz, double q);
    static Biquad peak(double hz, double q, double gainDb);

    double process(double x);
    // Takes another design's coefficients but keeps this filter's state, so that a swept
    // filter glides instead of clicking.
    void retune(const Biquad& design);

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

class OnePoleLowPass {
  public:
    explicit OnePoleLowPass(double hz);
    double process(double x);

  private:
    double m_a = 0, m_y = 0;
};

class DcBlocker {
  public:
    explicit DcBlocker(double hz = 20.0);
    double process(double x);

  private:
    double m_r, m_x1 = 0, m_y1 = 0;
};

[[nodiscard]] inline int samplesFor(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}

// Raised-cosine fades at both ends, so that no file starts or stops with a click.
void fadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

// Mixes `source` into `target` from sample `at`, clipped to the target's length.
void mixInto(Buffer& target, const Buffer& source, int at, double gain);

}  // namespace fretbloom::sound
