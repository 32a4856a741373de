/*
 * Supplies the sample arithmetic of sound synthesis: hashing text to a number, drawing noise,
 * filtering, fading and mixing. The filters take one sample per call and remember earlier ones, so
 * samples must arrive in order and each independent signal needs its own filter object. Fading and
 * mixing change whole buffers in place.
 */
#include "sound/dsp.h"

#include <algorithm>
#include <cmath>

namespace fretbloom::sound {

std::uint64_t hashText(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Noise::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Noise::white() {
    // The top 53 bits fit a double exactly: 0 maps to -1, and the largest value lands just below
    // 1.
    return static_cast<double>(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// Dividing by a0 once here spares process() that division on every sample; a0 must not be zero.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}

Biquad Biquad::lowPass(double hz, double q) {
    const double w = 2 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cw = std::cos(w);
    return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
}

Biquad Biquad::highPass(double hz, double q) {
    const double w = 2 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cw = std::cos(w);
    return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
}

Biquad Biquad::bandPass(double hz, double q) {
    const double w = 2 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cw = std::cos(w);
    return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
}

Biquad Biquad::peak(double hz, double q, double gainDb) {
    // Numerator and denominator each contribute a factor of a at the centre, so a is the square
    // root of the wanted gain: 6 dB gives a = 1.41 and a peak of about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cw = std::cos(w);
    return {1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a};
}

double Biquad::process(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older sample moves first; the other order would lose it.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

void Biquad::retune(const Biquad& design) {
    m_b0 = design.m_b0;
    m_b1 = design.m_b1;
    m_b2 = design.m_b2;
    m_a1 = design.m_a1;
    m_a2 = design.m_a2;
}

OnePoleLowPass::OnePoleLowPass(double hz) : m_a(std::exp(-2 * kPi * hz / kSampleRate)) {}

double OnePoleLowPass::process(double x) {
    m_y = (1 - m_a) * x + m_a * m_y;
    return m_y;
}

DcBlocker::DcBlocker(double hz) : m_r(std::exp(-2 * kPi * hz / kSampleRate)) {}

double DcBlocker::process(double x) {
    // A constant input cancels in x - m_x1, leaving only a remainder that shrinks by m_r each
    // sample.
    const double y = x - m_x1 + m_r * m_y1;
    m_x1 = x;
    m_y1 = y;
    return y;
}

void fadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const int n = static_cast<int>(buffer.size());
    const int in = std::min(n, samplesFor(fadeInSeconds));
    const int out = std::min(n, samplesFor(fadeOutSeconds));
    for (int i = 0; i < in; ++i) {
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    }
    for (int i = 0; i < out; ++i) {
        // Reaches exactly zero on the last sample.
        const double g = 0.5 + 0.5 * std::cos(kPi * (i + 1) / out);
        buffer[n - out + i] *= static_cast<float>(g);
    }
}

void mixInto(Buffer& target, const Buffer& source, int at, double gain) {
    // A negative `at` skips the start of the source: at -3, source[3] lands on target[0]. Without
    // any overlap, end is not above begin and nothing is mixed.
    const long begin = std::max(0L, -static_cast<long>(at));
    const long end =
        std::min(static_cast<long>(source.size()), static_cast<long>(target.size()) - at);
    for (long i = begin; i < end; ++i) target[at + i] += static_cast<float>(gain * source[i]);
}

}  // namespace fretbloom::sound
