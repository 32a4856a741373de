/*
 * Synthesises the interface and tool sounds from a few building blocks: enveloped sines that ring
 * or glide, filtered noise and a plucked string. makeUiSound looks the kind up in one table, seeds
 * a Noise, runs the maker, then forces the exact length and fades the ends. Most makers start from
 * a silent buffer and mix layers into it at sample offsets. The Noise is passed by reference and
 * advances with each draw, so the order of the noisy layers is part of the result: swapping two of
 * them changes the output for the same seed.
 */
#include "sound/ui_sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "sound/pluck.h"

namespace fretbloom::sound {

namespace {

double timeOf(int i) {
    return static_cast<double>(i) / kSampleRate;
}

// Exponential decay with a short linear attack, so that even a tick has no step.
double envelope(double t, double attack, double tau) {
    // Both pieces equal 1 at t = attack, so the curve has no jump. With attack 0.003 and tau 0.04
    // it is 0.5 at 1.5 ms, 1 at 3 ms and about 0.37 at 43 ms.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A soft bell: a few partials, the upper ones fading sooner.
Buffer bell(double hz, double seconds, double tau) {
    // The third and fourth ratios are slightly off whole numbers, which gives a struck-metal
    // colour instead of a plain harmonic tone. The levels add up to 1.52, so a bell can exceed 1
    // before it is levelled.
    static constexpr double kRatios[] = {1.0, 2.0, 3.01, 4.2};
    static constexpr double kLevels[] = {1.0, 0.35, 0.12, 0.05};
    Buffer b(samplesFor(seconds));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            const double f = hz * kRatios[k];
            // Ratios rise with k, so once one partial is too high the rest are as well. A 1975.53
            // Hz bell keeps its third partial (5946 Hz) and loses its fourth (8297 Hz).
            if (f > 7000) break;
            // Dividing tau by 1 + k shortens the upper partials: a tau of 0.12 gives 0.12, 0.06,
            // 0.04 and 0.03 s.
            v += kLevels[k] * std::sin(2 * kPi * f * t) * envelope(t, 0.003, tau / (1 + k));
        }
        b[i] = static_cast<float>(v);
    }
    return b;
}

// Sine whose pitch glides exponentially from `from` to `to` over `glide` seconds.
Buffer glide(double from, double to, double glideSeconds, double seconds, double tau) {
    Buffer b(samplesFor(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        // Stops at 1, so the pitch holds at `to` once the glide is over while the envelope goes on
        // decaying.
        const double u = std::min(1.0, t / glideSeconds);
        // Equal times cover equal musical intervals: 260 to 1050 Hz passes about 522 Hz halfway,
        // not 655.
        const double f = from * std::pow(to / from, u);
        // The phase is summed sample by sample because the frequency changes; sin(2 * kPi * f * t)
        // with a moving f would give the wrong pitch.
        phase += 2 * kPi * f / kSampleRate;
        b[i] = static_cast<float>(std::sin(phase) * envelope(t, 0.004, tau));
    }
    return b;
}

// Band-limited noise, the raw stuff of hisses, rubs and ticks.
Buffer bandNoise(double seconds, double hz, double q, double lowPassHz, Noise& noise) {
    Buffer b(samplesFor(seconds));
    Biquad band = Biquad::bandPass(hz, q);
    Biquad low = Biquad::lowPass(lowPassHz, 0.707);
    for (float& s : b) s = static_cast<float>(low.process(band.process(noise.white())));
    return b;
}

// Slow random wobble in [0, 1], for the grain of tissue and bristles.
Buffer grain(double seconds, double hz, Noise& noise) {
    Buffer b(samplesFor(seconds));
    OnePoleLowPass smooth(hz);
    OnePoleLowPass smooth2(hz);
    for (float& s : b) {
        // Smoothing twice leaves only a small swing around zero, so it is amplified by 6 and
        // centred on 0.5; the clamp keeps the result usable as a gain.
        s = static_cast<float>(
            std::clamp(0.5 + 6.0 * smooth2.process(smooth.process(noise.white())), 0.0, 1.0));
    }
    return b;
}

// The 12 ms length is fixed whatever the sound's own length. It suits a tau of up to about 3 ms,
// where the envelope has dropped to roughly 0.03 by the end; a much longer tau would be cut off
// audibly.
Buffer tick(Noise& noise, double hz, double tau) {
    Buffer b = bandNoise(0.012, hz, 1.2, 5000, noise);
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<float>(b[i] * envelope(timeOf(static_cast<int>(i)), 0.001, tau));
    }
    return b;
}

// A noise tick gives the contact, and a short tone falling from 1250 to 1100 Hz gives it body.
Buffer click(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    mixInto(out, tick(noise, 2200, 0.0015), 0, 1.0);
    mixInto(out, glide(1250, 1100, 0.02, 0.06, 0.012), 0, 0.8);
    return out;
}

// The bell enters at 12 ms, just as the tick's buffer ends, so the contact, the rising tone and
// the shine are heard in turn.
Buffer glossy(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    mixInto(out, tick(noise, 2600, 0.0012), 0, 0.7);
    mixInto(out, glide(900, 1400, 0.018, 0.12, 0.03), 0, 0.8);
    mixInto(out, bell(1760, 0.12, 0.04), samplesFor(0.012), 0.25);
    return out;
}

// The quiet second glide runs exactly an octave above the first and dies sooner, so it brightens
// the strike without colouring the tail.
Buffer button(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    mixInto(out, tick(noise, 1500, 0.002), 0, 0.5);
    mixInto(out, glide(620, 470, 0.05, 0.16, 0.04), 0, 1.0);
    mixInto(out, glide(1240, 940, 0.05, 0.08, 0.015), 0, 0.2);
    return out;
}

// The noise parameter is there only to fit the Maker signature.
Buffer pop(double seconds, Noise& /*noise*/) {
    Buffer out(samplesFor(seconds));
    mixInto(out, glide(260, 1050, 0.05, 0.14, 0.03), 0, 1.0);
    return out;
}

Buffer coin(double seconds, Noise& /*noise*/) {
    Buffer out(samplesFor(seconds));
    const Buffer first = bell(987.77, 0.09, 0.06);  // B5
    mixInto(out, first, 0, 0.8);
    // Starting at 0.07 s and lasting `seconds` - 0.07, this note ends together with the buffer.
    Buffer second = bell(1318.51, seconds - 0.07, 0.12);  // E6, a fourth above
    mixInto(out, second, samplesFor(0.07), 1.0);
    // Cut the first note as the second starts, like a coin's two quick chimes.
    for (int i = samplesFor(0.07); i < samplesFor(0.09) && i < static_cast<int>(out.size()); ++i) {
        // The first note was mixed in at 0.8, so subtracting 0.8 * u of it leaves 0.8 * (1 - u): a
        // linear fade from 70 to 90 ms. The gain here must match the one in the mix, and `first`
        // must last to 0.09 s for the index to stay in range.
        const double u = (i - samplesFor(0.07)) / static_cast<double>(samplesFor(0.02));
        out[i] = static_cast<float>(out[i] - 0.8 * first[i] * u);
    }
    return out;
}

Buffer sweep(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    // G major pentatonic upwards, matching the guitars' key.
    static constexpr double kNotes[] = {783.99,  880.0,  987.77,  1174.66, 1318.51,
                                        1567.98, 1760.0, 1975.53, 2349.32};
    // Keeps the run of nine notes within 60% of the sound, leaving time to ring. Below 0.675 s the
    // step shrinks: 0.5 s gives about 0.033 s a note.
    const double step = std::min(0.045, (seconds * 0.6) / 9);
    for (int k = 0; k < 9; ++k) {
        mixInto(out, bell(kNotes[k], seconds, 0.12 + 0.02 * k), samplesFor(k * step), 0.45);
    }
    // A soft rising breath under the bells.
    Buffer air(out.size());
    Biquad low = Biquad::lowPass(3500, 0.707);
    double centre = 600;
    Biquad band = Biquad::bandPass(centre, 2.0);
    for (std::size_t i = 0; i < air.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        // Moving the filter once per 64 samples saves work, and the sweep is slow enough for such
        // steps. The centre climbs from 600 to 3000 Hz by 70% of the length, passing about 1342 Hz
        // at 35%.
        if (i % 64 == 0) {
            centre = 600 * std::pow(5.0, std::min(1.0, t / (seconds * 0.7)));
            band.retune(Biquad::bandPass(centre, 2.0));
        }
        const double env = std::sin(kPi * std::min(1.0, t / seconds));
        air[i] = static_cast<float>(low.process(band.process(noise.white())) * env);
    }
    mixInto(out, air, 0, 0.35);
    return out;
}

// A fainter, higher blip follows the main one at 70 ms, like a second small splash.
Buffer drop(double seconds, Noise& /*noise*/) {
    Buffer out(samplesFor(seconds));
    mixInto(out, glide(450, 1500, 0.03, 0.12, 0.028), 0, 1.0);
    mixInto(out, glide(700, 1700, 0.02, 0.08, 0.018), samplesFor(0.07), 0.3);
    return out;
}

// Strokes of filtered noise shaped by `strokes` humps, with a grainy texture.
Buffer strokes(double seconds, int count, double hz, double q, double lowHz, double grainHz,
               Noise& noise) {
    // The hiss draws all its noise before the grain does; keep this order, or the same seed sounds
    // different.
    Buffer out = bandNoise(seconds, hz, q, lowHz, noise);
    const Buffer g = grain(seconds, grainHz, noise);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = timeOf(static_cast<int>(i)) / seconds;
        // The fraction restarts for each stroke: two strokes in 0.4 s fall silent at 0, 0.2 and
        // 0.4 s. The sine stays non-negative over this range, which the fractional power needs,
        // and the power narrows each hump.
        const double hump = std::pow(std::sin(kPi * std::fmod(u * count, 1.0)), 1.5);
        // Grain varies the gain between 0.35 and 1, so a stroke gets rough without dropping out.
        out[i] = static_cast<float>(out[i] * hump * (0.35 + 0.65 * g[i]));
    }
    return out;
}

Buffer rub(double seconds, Noise& noise) {
    return strokes(seconds, 2, 1400, 0.8, 3200, 90, noise);
}

Buffer paint(double seconds, Noise& noise) {
    return strokes(seconds, 1, 700, 0.7, 2400, 60, noise);
}

Buffer spray(double seconds, Noise& noise) {
    Buffer out = bandNoise(seconds, 2200, 1.2, 3500, noise);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        // Opens over 20 ms, then decays with a tau of half the length. About 0.14 is still left at
        // the end, which the closing fade in makeUiSound takes to zero.
        const double env = std::min(1.0, t / 0.02) * std::exp(-t / (seconds * 0.5));
        out[i] = static_cast<float>(out[i] * env);
    }
    return out;
}

Buffer glue(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    // A squeezed tube: a resonant band that rises and wobbles.
    Biquad band = Biquad::bandPass(300, 7.0);
    Biquad low = Biquad::lowPass(1800, 0.707);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        if (i % 32 == 0) {
            const double u = t / seconds;
            // The centre rises from 280 to 700 Hz and swings 60 Hz either way 17 times a second;
            // at the midpoint it moves between 430 and 550 Hz.
            band.retune(Biquad::bandPass(280 + 420 * u + 60 * std::sin(2 * kPi * 17 * t), 7.0));
        }
        const double env = std::sin(kPi * std::min(1.0, t / seconds));
        out[i] = static_cast<float>(low.process(band.process(noise.white())) * env * 2.5);
    }
    // Two small bubbles.
    mixInto(out, glide(380, 900, 0.03, 0.06, 0.015), samplesFor(seconds * 0.35), 0.35);
    mixInto(out, glide(450, 1000, 0.03, 0.06, 0.015), samplesFor(seconds * 0.7), 0.3);
    return out;
}

Buffer screw(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    // A ratchet: even clicks, every second one a little stronger, on a woody knock.
    const double rate = 15.0;
    // Stops 30 ms before the end so that the last click, whose longest layer is 25 ms, fits whole.
    // A 0.5 s sound gets eight, the last at about 0.467 s.
    for (int k = 0; k * (1.0 / rate) < seconds - 0.03; ++k) {
        const int at = samplesFor(k / rate);
        mixInto(out, tick(noise, 1800, 0.0025), at, k % 2 == 0 ? 1.0 : 0.7);
        mixInto(out, glide(520, 480, 0.01, 0.025, 0.006), at, 0.35);
    }
    return out;
}

Buffer pickup(double seconds, Noise& noise) {
    Buffer out(samplesFor(seconds));
    mixInto(out, tick(noise, 1200, 0.003), 0, 0.4);
    mixInto(out, glide(520, 700, 0.04, 0.08, 0.03), 0, 0.8);
    // Starts a fifth above the first glide, 780 against 520 Hz, and fills the time left after its
    // 60 ms offset.
    mixInto(out, glide(780, 1040, 0.04, seconds - 0.06, 0.05), samplesFor(0.06), 0.8);
    return out;
}

Buffer complete(double seconds, Noise& /*noise*/) {
    Buffer out(samplesFor(seconds));
    // G B D G: a bright "ta-da" in the guitars' key.
    static constexpr double kNotes[] = {783.99, 987.77, 1174.66, 1567.98};
    // Sounds shorter than 0.48 s tighten the rhythm: 0.3 s gives a step of 0.05 s, so the last
    // note starts at the midpoint.
    const double step = std::min(0.08, seconds / 6);
    for (int k = 0; k < 4; ++k) {
        // The final note rings about twice as long and is mixed louder, so the phrase lands on it.
        const double tau = k == 3 ? 0.25 : 0.12;
        mixInto(out, bell(kNotes[k], seconds, tau), samplesFor(k * step), k == 3 ? 0.8 : 0.6);
    }
    return out;
}

Buffer tinkle(double seconds, Noise& /*noise*/) {
    Buffer out(samplesFor(seconds));
    mixInto(out, bell(1318.51, seconds, 0.08), 0, 0.7);
    // A fifth above the first bell and 50 ms later, while that one is still ringing.
    mixInto(out, bell(1975.53, seconds, 0.1), samplesFor(0.05), 0.6);
    return out;
}

// A card sliding out of a wallet and a soft chime: the card payment's cue.
Buffer card(double seconds, Noise& noise) {
    // The slide takes at most 0.25 s, then the buffer is extended with silence to make room for
    // the chime. The chime enters at 0.18 s, overlapping the end of a full-length slide.
    Buffer out = strokes(std::min(seconds, 0.25), 1, 2200, 1.2, 4500, 120, noise);
    out.resize(samplesFor(seconds), 0.0f);
    mixInto(out, bell(1174.66, seconds - 0.18, 0.12), samplesFor(0.18), 0.5);
    return out;
}

// The plucker catching a string: a short bright twang.
Buffer twang(double seconds, Noise& noise) {
    StringModel m;
    m.hz = 329.63;
    m.t60 = 0.5;
    m.pickPosition = 0.18;
    m.damping = 0.4;
    m.pluckHz = 3000;
    m.toneHz = 3500;
    m.tailSeconds = 0.05;
    // One draw from the shared noise seeds the string, and the tick then uses the draws that
    // follow, so both layers depend on the caller's seed.
    Buffer out = pluckString(m, seconds, noise.next());
    mixInto(out, tick(noise, 1800, 0.002), 0, 0.3);
    return out;
}

using Maker = std::function<Buffer(double, Noise&)>;

// The one place to register a kind: lookup, uiKinds() and the error text that lists the kinds all
// follow from it. The table is built on first use, and std::map keeps the names sorted, so the
// list has a stable order.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table = {
        {"button", button},     {"card", card},     {"click", click},   {"coin", coin},
        {"complete", complete}, {"drop", drop},     {"glossy", glossy}, {"glue", glue},
        {"paint", paint},       {"pickup", pickup}, {"pop", pop},       {"rub", rub},
        {"screw", screw},       {"spray", spray},   {"sweep", sweep},   {"tinkle", tinkle},
        {"twang", twang},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& uiKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> k;
        for (const auto& entry : makers()) k.push_back(entry.first);
        return k;
    }();
    return kinds;
}

bool makeUiSound(const std::string& kind, double seconds, std::uint64_t seed, Buffer& out) {
    const auto it = makers().find(kind);
    if (it == makers().end()) return false;
    // A fresh generator per call keeps a sound independent of whatever was made before it.
    Noise noise(seed);
    out = it->second(seconds, noise);
    out.resize(samplesFor(seconds), 0.0f);
    // The fade-out is capped at a quarter of the sound, so a very short one keeps its body: 0.1 s
    // fades over 25 ms, while 0.16 s and longer use the full 40 ms.
    fadeEnds(out, 0.002, std::min(0.04, seconds / 4));
    return true;
}

}  // namespace fretbloom::sound
