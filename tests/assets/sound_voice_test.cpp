// The voice-overs: whichever engine a machine has, every voice row's words fit its manifest
// length (a longer voice would run into the sound the screen plays next) and are really
// there; the voice is raised for a friendlier tone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/levels.h"
#include "sound/process.h"
#include "sound/voice.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::sound {
namespace {

void expectEveryVoiceRowFits(SpeechEngine engine) {
    int voices = 0;
    for (const assetgen::Row& r : assetgen::testing::manifestRows()) {
        if (r.kind != assetgen::AssetKind::Sound || r.recipe.drawing != "voice") continue;
        ++voices;
        SCOPED_TRACE("manifest line " + std::to_string(r.line) + ": " + r.name);
        Buffer speech;
        std::string error;
        ASSERT_TRUE(speak(r.recipe.get("text"), engine, speech, error)) << error;
        const double seconds = static_cast<double>(speech.size()) / kSampleRate;
        EXPECT_LE(seconds, r.seconds);
        // A few words take well over half a second; an empty or cut voice does not.
        EXPECT_GT(seconds, 0.5);
        EXPECT_GT(measureLevels(speech).rmsDb, -40.0);
    }
    EXPECT_GT(voices, 10);
}

// The build speaks every row with Festival and fails on a voice that runs long; machines
// without Festival fall back to espeak-ng, which the build here never tries.
TEST(Voices, TheEspeakFallbackFitsEveryVoiceRow) {
    if (!haveProgram("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
    expectEveryVoiceRowFits(SpeechEngine::Espeak);
}

// Median pitch of the voiced 40 ms frames, by normalised autocorrelation over 80-400 Hz.
double medianPitch(const Buffer& x) {
    const int frame = samplesFor(0.04);
    const int minLag = kSampleRate / 400;
    const int maxLag = kSampleRate / 80;
    double loudest = 0;
    for (const float s : x) loudest = std::max(loudest, static_cast<double>(std::abs(s)));
    std::vector<double> pitches;
    for (int at = 0; at + frame + maxLag < static_cast<int>(x.size()); at += frame / 2) {
        double energy = 0;
        for (int i = 0; i < frame; ++i) energy += static_cast<double>(x[at + i]) * x[at + i];
        if (std::sqrt(energy / frame) < 0.03 * loudest) continue;
        double best = 0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double cross = 0, other = 0;
            for (int i = 0; i < frame; ++i) {
                cross += static_cast<double>(x[at + i]) * x[at + i + lag];
                other += static_cast<double>(x[at + i + lag]) * x[at + i + lag];
            }
            const double r = cross / std::sqrt(energy * other + 1e-12);
            if (r > best) best = r, bestLag = lag;
        }
        if (best > 0.7) pitches.push_back(static_cast<double>(kSampleRate) / bestLag);
    }
    if (pitches.size() < 10) return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

TEST(Voices, FestivalIsRaisedAFewSemitones) {
    if (!haveProgram("text2wave")) GTEST_SKIP() << "festival is not installed";
    Buffer speech;
    std::string error;
    ASSERT_TRUE(speak("Hello there, well done", SpeechEngine::Festival, speech, error)) << error;
    // The HTS voice speaks near 178 Hz: unshifted, lowered or an octave off all fall outside.
    const double hz = medianPitch(speech);
    EXPECT_GT(hz, 192.0);
    EXPECT_LT(hz, 240.0);
}

}  // namespace
}  // namespace fretbloom::sound
