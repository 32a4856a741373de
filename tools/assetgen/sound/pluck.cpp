#include "sound/pluck.h"

#include <algorithm>
#include <cmath>

namespace fretbloom::sound {

LoopTuning tuneLoop(double hz, double damping, double t60) {
    const double period = kSampleRate / hz;
    const double w = 2 * kPi * hz / kSampleRate;
    const double re = 1 - damping + damping * std::cos(w);
    const double im = damping * std::sin(w);
    const double dampDelay = std::atan2(im, re) / w;
    // Keep the allpass delay within [0.5, 1.5): away from 0 its phase stays near linear.
    const int delay = std::max(2, static_cast<int>(std::floor(period - dampDelay - 0.5)));
    const double frac = period - dampDelay - delay;
    const double allpass = std::sin(w * (1 - frac) / 2) / std::sin(w * (1 + frac) / 2);
    const double perPeriod = std::pow(10.0, -3.0 / (hz * t60));
    const double gain = std::min(0.99999, perPeriod / std::hypot(re, im));
    return {delay, allpass, gain};
}

namespace {

Buffer excitation(const StringModel& m, int length, std::uint64_t seed) {
    Noise noise(seed);
    OnePoleLowPass soft(m.pluckHz);
    Buffer burst(length);
    for (float& s : burst) s = static_cast<float>(soft.process(noise.white()));
    // A pick at distance beta from the bridge cancels every partial with a node there.
    const int notch = std::max(1, static_cast<int>(std::lround(m.pickPosition * length)));
    Buffer combed(length);
    for (int i = 0; i < length; ++i) {
        combed[i] = burst[i] - (i >= notch ? burst[i - notch] : 0.0f);
    }
    double mean = 0;
    for (const float s : combed) mean += s;
    mean /= length;
    for (float& s : combed) s = static_cast<float>(s - mean);
    return combed;
}

}  // namespace

namespace {

// One pass of the delay loop over the whole file, fed with the burst.
void runLoop(const LoopTuning& t, double damping, const Buffer& burst, double gain, Buffer& out) {
    std::vector<double> line(t.delay, 0.0);
    std::size_t pos = 0;
    double dampPrev = 0, apIn = 0, apOut = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double v = line[pos];
        const double damped = (1 - damping) * v + damping * dampPrev;
        dampPrev = v;
        const double ap = t.allpass * damped + apIn - t.allpass * apOut;
        apIn = damped;
        apOut = ap;
        const double input = i < burst.size() ? burst[i] : 0.0;
        const double y = t.gain * ap + input;
        line[pos] = y;
        pos = (pos + 1) % line.size();
        out[i] += static_cast<float>(gain * y);
    }
}

}  // namespace

Buffer pluckString(const StringModel& m, double seconds, std::uint64_t seed) {
    const Buffer burst = excitation(m, static_cast<int>(std::lround(kSampleRate / m.hz)), seed);
    Buffer out(samplesFor(seconds), 0.0f);
    runLoop(tuneLoop(m.hz, m.damping, m.t60), m.damping, burst, 1.0 - m.secondPolarisation, out);
    if (m.secondPolarisation > 0) {
        // The string also swings parallel to the top: a hair sharper and slower to fade, it
        // gives the slow shimmer and the long after-ring of a real string.
        const LoopTuning other = tuneLoop(m.hz * 1.0006, m.damping, m.t60 * 1.4);
        runLoop(other, m.damping, burst, m.secondPolarisation, out);
    }

    DcBlocker dc(30.0);
    std::vector<Biquad> modes;
    for (const BodyMode& b : m.body) modes.push_back(Biquad::bandPass(b.hz, b.q));
    for (float& s : out) {
        const double x = dc.process(s);
        double y = x;
        for (std::size_t k = 0; k < modes.size(); ++k) y += m.body[k].gain * modes[k].process(x);
        s = static_cast<float>(y);
    }

    if (m.drive > 0) {
        float peak = 0;
        for (const float s : out) peak = std::max(peak, std::abs(s));
        const double scale = peak > 0 ? 1.0 / peak : 1.0;
        const double norm = std::tanh(m.drive);
        for (float& s : out) s = static_cast<float>(std::tanh(m.drive * s * scale) / norm);
    }

    Biquad tone = Biquad::lowPass(m.toneHz, 0.707);
    for (float& s : out) s = static_cast<float>(tone.process(s));
    fadeEnds(out, 0.0015, m.tailSeconds);
    return out;
}

}  // namespace fretbloom::sound
