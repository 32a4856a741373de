#pragma once
// Plucked string after Jaffe and Smith's extended Karplus-Strong: a filtered noise burst,
// shaped by a pick-position comb, circulates in a delay loop with a one-zero damping filter
// and a first-order allpass that trims the loop to the exact pitch; a few resonators then
// give it a wooden body. Pure functions of their inputs.

#include <cstdint>
#include <vector>

#include "sound/dsp.h"

namespace fretbloom::sound {

struct BodyMode {
    double hz;
    double q;
    double gain;
};

struct StringModel {
    double hz = 110.0;
    double t60 = 3.0;            // seconds for the fundamental to fall by 60 dB
    double pickPosition = 0.15;  // fraction of the string from the bridge
    double damping = 0.3;        // one-zero coefficient: 0 keeps every partial, 0.5 darkest
    double pluckHz = 4000.0;     // corner of the excitation's low-pass: soft or hard pluck
    std::vector<BodyMode> body;
    double secondPolarisation = 0.0;  // share of the second, slower plane of motion
    double drive = 0.0;               // soft clipping amount, 0 for clean
    double toneHz = 9000.0;           // final low-pass
    double tailSeconds = 0.35;        // fade at the end of the file
};

// Loop tuning for a given pitch, kept apart so that the exactness of the tuning can be
// checked on its own.
struct LoopTuning {
    int delay;       // whole samples in the delay line
    double allpass;  // allpass coefficient
    double gain;     // loop gain for the wanted decay
};

[[nodiscard]] LoopTuning tuneLoop(double hz, double damping, double t60);

[[nodiscard]] Buffer pluckString(const StringModel& model, double seconds, std::uint64_t seed);

}  // namespace fretbloom::sound
