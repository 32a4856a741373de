/*
 * Turns a recipe string into a finished MP3 on disk. renderSound parses the text, picks a
 * synthesiser by kind and levels the samples for their family; encodeLevelled then encodes them,
 * measures the decoded result and corrects the gain until it fits; generateSound writes the bytes
 * and renames them into place. The Rendered value carries samples and family from one stage to the
 * next, so the family chosen at dispatch also sets the target for the encoded file. A stage that
 * fails fills `error` and ends the run.
 */
#include "sound/sound.h"

#include <map>
#include <set>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sound/guitars.h"
#include "sound/mp3.h"
#include "sound/recipe.h"
#include "sound/render.h"
#include "sound/ui_sounds.h"
#include "sound/voice.h"

namespace fretbloom::sound {

namespace {

// Speech has a length of its own, so `seconds` is a slot to fill: shorter speech is padded with
// silence, longer speech is refused rather than cut in mid-word. With a slot of 2 s, 1.6 s of
// speech gets 0.4 s of silence after it.
bool renderVoice(const Recipe& r, double seconds, Buffer& out, std::string& error) {
    const auto it = r.args.find("text");
    if (it == r.args.end() || it->second.empty()) {
        error = "voice: missing text=\"...\"";
        return false;
    }
    if (!speak(it->second, out, error)) return false;
    const int length = samplesFor(seconds);
    if (static_cast<int>(out.size()) > length) {
        char text[96];
        // Only the numeric tail goes through the fixed buffer; the spoken text can be of any
        // length and is joined as a std::string.
        std::snprintf(text, sizeof text, "\" takes %.2f s, longer than its %.2f s",
                      static_cast<double>(out.size()) / kSampleRate, seconds);
        error = "voice: \"" + it->second + text;
        return false;
    }
    out.resize(length, 0.0f);
    return true;
}

}  // namespace

bool renderSound(const std::string& recipe, double seconds, Rendered& out, std::string& error) {
    Recipe r;
    if (!parseRecipe(recipe, r, error)) return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. 0.02
    // itself is out, 30 is in.
    if (!(seconds > 0.02 && seconds <= kMaxSeconds)) {
        char text[64];
        std::snprintf(text, sizeof text, "sound length %g s is outside (0.02, 30]", seconds);
        error = text;
        return false;
    }
    // A misspelt argument would otherwise be dropped without a word.
    static const std::map<std::string, std::set<std::string>> kArguments = {
        {"pluck", {"set", "string"}},
        {"melody", {"guitar", "note"}},
        {"ui", {"kind"}},
        {"voice", {"text"}}};
    // An unknown kind passes through here and is reported by the last branch of the dispatch
    // below.
    if (const auto known = kArguments.find(r.kind); known != kArguments.end()) {
        for (const auto& [key, value] : r.args) {
            if (known->second.count(key) == 0) {
                error = r.kind + ": unknown argument '" + key + "' in '" + recipe + "'";
                return false;
            }
        }
    }
    // Seeding from the recipe text makes the noise repeatable: no clock or shared counter takes
    // part.
    const std::uint64_t seed = hashText(recipe);
    if (r.kind == "pluck") {
        int set = 0, string = 0;
        if (!intArg(r, "set", 1, kChordSets, set, error) ||
            !intArg(r, "string", 1, kStrings, string, error)) {
            return false;
        }
        out.samples = pluckString(chordString(set, string), seconds, seed);
        out.family = Family::Strings;
    } else if (r.kind == "melody") {
        int guitar = 0, note = 0;
        if (!intArg(r, "guitar", 1, kGuitars, guitar, error) ||
            !intArg(r, "note", 1, kMelodyNotes, note, error)) {
            return false;
        }
        out.samples = pluckString(melodyNote(guitar, note), seconds, seed);
        out.family = Family::Strings;
    } else if (r.kind == "ui") {
        const auto it = r.args.find("kind");
        if (it == r.args.end() || !makeUiSound(it->second, seconds, seed, out.samples)) {
            std::string known;
            for (const std::string& k : uiKinds()) known += (known.empty() ? "" : "|") + k;
            error = "ui: kind must be one of " + known + " in '" + recipe + "'";
            return false;
        }
        out.family = Family::Ui;
    } else if (r.kind == "voice") {
        if (!renderVoice(r, seconds, out.samples, error)) return false;
        out.family = Family::Voices;
    } else {
        error = "unknown sound recipe '" + recipe + "' (pluck, melody, ui or voice)";
        return false;
    }
    // Needs the family set by the branch above, as the target level depends on it.
    normalise(out.samples, out.family);
    return true;
}

}  // namespace fretbloom::sound

namespace {

// The encoder smears short transients and moves peaks a little, which shifts the level of
// a tick by up to a decibel; measuring the decoded file and correcting puts it back on its
// family's RMS and under the peak rule.
bool encodeLevelled(fretbloom::sound::Rendered& r, std::vector<unsigned char>& mp3,
                    std::string& error) {
    using namespace fretbloom::sound;
    // Gains build up in r.samples from pass to pass, while each pass encodes afresh, so `mp3` on
    // success is exactly the file that was measured.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!encodeMp3(r.samples, mp3, error)) return false;
        Buffer decoded;
        if (!decodeMp3(mp3, decoded, error)) return false;
        const Levels heard = measureLevels(decoded);
        // The smaller gain wins, so the peak ceiling outranks the RMS target. A sound 2 dB under
        // its RMS but 0.5 dB under the ceiling is raised by 0.5 dB, and the next pass accepts it
        // if its peak then sits within 0.1 dB below the ceiling.
        const double gainDb =
            std::min(targetRmsDb(r.family) - heard.rmsDb, kDecodedPeakCeilingDb - heard.peakDb);
        // The second test matters for a peak just over the ceiling: at 0.05 dB over, the gain of
        // -0.05 dB looks small enough, yet the file must still go round again.
        if (std::abs(gainDb) < 0.1 && heard.peakDb <= kDecodedPeakCeilingDb) return true;
        const double gain = std::pow(10.0, gainDb / 20.0);
        for (float& s : r.samples) s = static_cast<float>(s * gain);
    }
    error = "cannot bring the encoded file to its level";
    return false;
}

}  // namespace

bool generateSound(const std::string& recipe, double seconds, const std::string& outPath,
                   std::string& error) {
    namespace fs = std::filesystem;
    using namespace fretbloom::sound;
    Rendered rendered;
    std::vector<unsigned char> mp3;
    if (!renderSound(recipe, seconds, rendered, error) || !encodeLevelled(rendered, mp3, error)) {
        return false;
    }
    // Written beside the target and renamed, so that a failed run leaves no half file.
    const fs::path target(outPath);
    // The suffix is added to the whole name, "a.mp3" giving "a.mp3.part", which keeps both in one
    // directory for the rename.
    const fs::path part = fs::path(outPath + ".part");
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(mp3.data()),
                static_cast<std::streamsize>(mp3.size()));
        if (!f) {
            error = "cannot write " + part.string();
            std::error_code ec;
            fs::remove(part, ec);
            return false;
        }
    }
    // The stream's scope has ended by now, so the part file is closed before it is renamed.
    std::error_code ec;
    fs::rename(part, target, ec);
    if (ec) {
        error = "cannot rename " + part.string() + ": " + ec.message();
        // This call overwrites `ec`, so the message has to be built first.
        fs::remove(part, ec);
        return false;
    }
    return true;
}
