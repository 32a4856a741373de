// Pitch of the synthesised strings, measured on the samples that go to the encoder with a
// YIN estimator that searches the whole guitar range, so a wrong loop length, an octave
// slip or a detuning allpass all show.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "sound/guitars.h"
#include "sound/render.h"

namespace fretbloom::sound {
namespace {

// YIN (de Cheveigne and Kawahara): first dip of the cumulative mean normalised
// difference below the threshold, refined by a parabola.
double estimateF0(const Buffer& x, double fromSeconds, double lengthSeconds) {
    const int minLag = kSampleRate / 1200;
    const int maxLag = kSampleRate / 50;
    const int start = samplesFor(fromSeconds);
    const int window = samplesFor(lengthSeconds);
    if (static_cast<int>(x.size()) < start + window + maxLag + 2) return 0.0;
    std::vector<double> d(maxLag + 2, 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int j = 0; j < window; ++j) {
            const double diff = x[start + j] - x[start + j + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    std::vector<double> cmnd(maxLag + 2, 1.0);
    double running = 0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        running += d[lag];
        cmnd[lag] = running > 0 ? d[lag] * lag / running : 1.0;
    }
    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (cmnd[lag] < 0.15) {
            while (lag + 1 <= maxLag && cmnd[lag + 1] < cmnd[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0) return 0.0;
    const double a = cmnd[best - 1], b = cmnd[best], c = cmnd[best + 1];
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return kSampleRate / (best + shift);
}

Buffer render(const std::string& recipe, double seconds) {
    Rendered r;
    std::string error;
    EXPECT_TRUE(renderSound(recipe, seconds, r, error)) << recipe << ": " << error;
    return r.samples;
}

struct ChordCase {
    int set;
    const char* chord;
    double hz[kStrings];  // written out from the voicings in chords.md
};

void PrintTo(const ChordCase& c, std::ostream* os) {
    *os << "set " << c.set << " (" << c.chord << ")";
}

class ChordSetPitch : public ::testing::TestWithParam<ChordCase> {};

TEST_P(ChordSetPitch, EveryStringSoundsWithinOnePercentOfItsNote) {
    const ChordCase& c = GetParam();
    for (int s = 1; s <= kStrings; ++s) {
        const std::string recipe =
            "pluck set=" + std::to_string(c.set) + " string=" + std::to_string(s);
        const double f0 = estimateF0(render(recipe, 2.5), 0.3, 0.25);
        const double target = c.hz[s - 1];
        EXPECT_NEAR(f0, target, 0.01 * target) << c.chord << " string " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ChordSetPitch,
    ::testing::Values(ChordCase{1, "G 320003", {98.00, 123.47, 146.83, 196.00, 246.94, 392.00}},
                      ChordCase{2, "C/E 032010", {82.41, 130.81, 164.81, 196.00, 261.63, 329.63}},
                      ChordCase{3, "D/F# 200232", {92.50, 110.00, 146.83, 220.00, 293.66, 369.99}},
                      ChordCase{4, "Em 022000", {82.41, 123.47, 164.81, 196.00, 246.94, 329.63}},
                      ChordCase{5, "Am/E 002210", {82.41, 110.00, 164.81, 220.00, 261.63, 329.63}},
                      ChordCase{6, "E 022100", {82.41, 123.47, 164.81, 207.65, 246.94, 329.63}}));

struct GuitarCase {
    int guitar;
    double hz[kMelodyNotes];  // G major pentatonic in the guitar's octave
};

void PrintTo(const GuitarCase& c, std::ostream* os) {
    *os << "guitar " << c.guitar;
}

class MelodyPitch : public ::testing::TestWithParam<GuitarCase> {};

TEST_P(MelodyPitch, EveryNoteIsInTune) {
    const GuitarCase& c = GetParam();
    for (int k = 1; k <= kMelodyNotes; ++k) {
        const std::string recipe =
            "melody guitar=" + std::to_string(c.guitar) + " note=" + std::to_string(k);
        const double f0 = estimateF0(render(recipe, 2.0), 0.15, 0.25);
        EXPECT_NEAR(f0, c.hz[k - 1], 0.01 * c.hz[k - 1]) << "guitar " << c.guitar << " note " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guitars, MelodyPitch,
    ::testing::Values(GuitarCase{1, {196.00, 220.00, 246.94, 293.66, 329.63, 392.00}},
                      GuitarCase{2, {196.00, 220.00, 246.94, 293.66, 329.63, 392.00}},
                      GuitarCase{3, {392.00, 440.00, 493.88, 587.33, 659.26, 783.99}},
                      GuitarCase{4, {98.00, 110.00, 123.47, 146.83, 164.81, 196.00}}));

// Energy of the third quarter against the first (the last one holds the fade).
double tailRatioDb(const Buffer& x) {
    const std::size_t q = x.size() / 4;
    double head = 0, tail = 0;
    for (std::size_t i = 0; i < q; ++i) head += static_cast<double>(x[i]) * x[i];
    for (std::size_t i = 2 * q; i < 3 * q; ++i) tail += static_cast<double>(x[i]) * x[i];
    return 10 * std::log10(tail / head);
}

TEST(StringDecay, LowStringsRingLongerThanTheTopString) {
    // A loop gain computed for the wrong period or a lost T60 table would flatten this.
    const double low = tailRatioDb(render("pluck set=2 string=1", 2.5));
    const double top = tailRatioDb(render("pluck set=2 string=6", 2.5));
    EXPECT_GT(low, top + 10.0);
    // Still audibly ringing after a second and a quarter, not a dead thud.
    EXPECT_GT(low, -40.0);
}

struct Character {
    double brightnessHz;  // RMS frequency of the first 0.3 s
    double ringDb;        // level from 1.0 to 1.2 s against the first 0.2 s
};

Character characterOf(const Buffer& x) {
    auto energy = [&](double from, double to) {
        double e = 0;
        for (int i = samplesFor(from); i < samplesFor(to); ++i)
            e += static_cast<double>(x[i]) * x[i];
        return e / (samplesFor(to) - samplesFor(from));
    };
    double slope = 0, level = 0;
    for (int i = 1; i < samplesFor(0.3); ++i) {
        const double d = x[i] - x[i - 1];
        slope += d * d;
        level += static_cast<double>(x[i]) * x[i];
    }
    return {std::sqrt(slope / level) * kSampleRate / (2 * kPi),
            10 * std::log10(energy(1.0, 1.2) / energy(0.0, 0.2))};
}

TEST(GuitarTimbre, TheFourGuitarsSoundApart) {
    // Same note (G3) where the registers meet, so only the instrument differs.
    const Character acoustic = characterOf(render("melody guitar=1 note=1", 2.0));
    const Character electric = characterOf(render("melody guitar=2 note=1", 2.0));
    const Character small = characterOf(render("melody guitar=3 note=1", 2.0));
    const Character rock = characterOf(render("melody guitar=4 note=6", 2.0));
    EXPECT_GT(electric.brightnessHz, 1.5 * acoustic.brightnessHz)
        << electric.brightnessHz << " Hz against " << acoustic.brightnessHz << " Hz";
    EXPECT_LT(small.ringDb, acoustic.ringDb - 10.0);
    EXPECT_GT(rock.ringDb, acoustic.ringDb + 6.0);
}

}  // namespace
}  // namespace fretbloom::sound
