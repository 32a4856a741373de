#pragma once
// Loudness rules of the sound set: every file of a family gets the same RMS, measured over
// its sounding part, and no peak above the ceiling. The sounding part runs from the first to
// the last sample within 50 dB of the peak, so leading or trailing silence (an encoder's
// padding, say) does not change the figure.

#include "sound/dsp.h"

namespace fretbloom::sound {

enum class Family { Strings, Ui, Voices };

struct Levels {
    double peakDb = -200.0;
    double rmsDb = -200.0;
};

inline constexpr double kSoundingRangeDb = 50.0;
// Below the -1 dBFS rule, so that the encoder's small overshoot stays inside it.
inline constexpr double kPeakCeilingDb = -2.0;
// What the decoded file may reach, still inside the rule.
inline constexpr double kDecodedPeakCeilingDb = -1.3;

[[nodiscard]] Levels measureLevels(const Buffer& buffer);
[[nodiscard]] double targetRmsDb(Family family);

// Brings the buffer to its family's RMS; a smooth look-ahead limiter holds the peaks.
void normalise(Buffer& buffer, Family family);

}  // namespace fretbloom::sound
