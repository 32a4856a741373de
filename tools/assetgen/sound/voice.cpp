/*
 * Makes speech samples by running external programs and passing files between them in a temp
 * directory. The speech engine reads the words from a text file and writes a WAV, sox reshapes
 * that into raw mono floats at kSampleRate, and the floats are read back, trimmed and faded. The
 * directory object lives for the whole of speak, since each step reads what the one before it left
 * there. The first step that fails sets `error` and stops the chain.
 */
#include "sound/voice.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "sound/process.h"

namespace fretbloom::sound {

namespace fs = std::filesystem;

namespace {

// Runs just the engine it is given: a missing Festival is an error here, not a reason to try
// espeak-ng. The choice between them belongs to preferredEngine.
bool synthesise(const std::string& text, SpeechEngine engine, const fs::path& dir, fs::path& wav,
                std::string& error) {
    const fs::path textFile = dir / "text.txt";
    {
        // The words go through a file rather than the command line, so quotes or a leading dash in
        // them are not taken for options. The scope closes the file before the engine opens it.
        std::ofstream f(textFile);
        f << text << '\n';
        if (!f) {
            error = "cannot write " + textFile.string();
            return false;
        }
    }
    wav = dir / "speech.wav";
    if (engine == SpeechEngine::Festival) {
        if (!haveProgram("text2wave")) {
            error = "festival (text2wave) is not installed";
            return false;
        }
        return runProgram({"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-scale", "0.5",
                           "-o", wav.string(), textFile.string()},
                          dir / "festival.log", error);
    }
    if (!haveProgram("espeak-ng")) {
        error = "neither festival (text2wave) nor espeak-ng is installed";
        return false;
    }
    // About Festival's pace, so that the words fit the same manifest lengths.
    return runProgram({"espeak-ng", "-v", "en-us", "-s", "175", "-p", "55", "-w", wav.string(),
                       "-f", textFile.string()},
                      dir / "espeak.log", error);
}

// Expects headerless 32-bit floats in the machine's own byte order, as the sox call in speak
// writes them. An empty file yields an empty buffer and still returns true; speak turns that into
// an error.
bool readFloats(const fs::path& file, Buffer& out, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = "cannot read " + file.string();
        return false;
    }
    f.seekg(0, std::ios::end);
    const auto bytes = static_cast<std::size_t>(f.tellg());
    f.seekg(0);
    // Whole samples only: 4003 bytes would give 1000 floats, the odd 3 bytes being dropped.
    out.resize(bytes / sizeof(float));
    f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 4));
    return true;
}

// Cuts leading and trailing silence, leaving a little air around the words.
void trim(Buffer& b) {
    float peak = 0;
    for (const float s : b) peak = std::max(peak, std::abs(s));
    // Pure silence has no words to find and is left at its full length.
    if (peak <= 0) return;
    // Relative to the peak, so quiet and loud engines are cut alike. The peak itself lies above
    // the floor, so both searches below find a sample.
    const float floor = peak * 0.006f;  // -45 dB
    const auto first =
        std::find_if(b.begin(), b.end(), [&](float s) { return std::abs(s) > floor; });
    // Searching backwards, rend() - last is the index just past the last loud sample: with 10
    // samples and the last loud one at index 6, it is 7.
    const auto last =
        std::find_if(b.rbegin(), b.rend(), [&](float s) { return std::abs(s) > floor; });
    // Keeps 20 ms before the words and 80 ms after them, where soft endings lie under the floor;
    // both ends are held within the buffer.
    const long begin = std::max(0L, static_cast<long>(first - b.begin()) - samplesFor(0.02));
    const long end = std::min(static_cast<long>(b.size()),
                              static_cast<long>(b.rend() - last) + samplesFor(0.08));
    b = Buffer(b.begin() + begin, b.begin() + end);
}

}  // namespace

// Decided once per process and remembered, so installing an engine during a run has no effect on
// it.
SpeechEngine preferredEngine() {
    // Festival without its HTS voice would fail every line, so that counts as missing too.
    static const SpeechEngine engine =
        haveProgram("text2wave") &&
                fs::exists("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts")
            ? SpeechEngine::Festival
            : SpeechEngine::Espeak;
    return engine;
}

bool speak(const std::string& text, Buffer& out, std::string& error) {
    return speak(text, preferredEngine(), out, error);
}

bool speak(const std::string& text, SpeechEngine engine, Buffer& out, std::string& error) {
    TempDir dir;
    if (!dir.ok()) {
        error = "cannot make a temp directory";
        return false;
    }
    fs::path wav;
    if (!synthesise(text, engine, dir.path(), wav, error)) return false;
    if (!haveProgram("sox")) {
        error = "sox is not installed";
        return false;
    }
    // The effects run in the order given: a 70 Hz high-pass removes rumble, 250 cents raise the
    // pitch by two and a half semitones (about 1.16 times), and a tempo of 0.96 slows the speech
    // by some 4% without lowering it again. The output format must stay in step with readFloats.
    const fs::path raw = dir.path() / "speech.f32";
    // -R: sox's own random numbers (dither) seeded the same way every run.
    if (!runProgram({"sox",
                     "-R",
                     "-D",
                     "-q",
                     wav.string(),
                     "-t",
                     "raw",
                     "-e",
                     "floating-point",
                     "-b",
                     "32",
                     "-c",
                     "1",
                     "-r",
                     std::to_string(kSampleRate),
                     raw.string(),
                     "highpass",
                     "70",
                     "pitch",
                     "250",
                     "tempo",
                     "-s",
                     "0.96",
                     "rate",
                     "-v",
                     std::to_string(kSampleRate)},
                    dir.path() / "sox.log", error)) {
        return false;
    }
    if (!readFloats(raw, out, error)) return false;
    if (out.empty()) {
        error = "the speech came out empty";
        return false;
    }
    trim(out);
    // Done after trimming, so the fades of 10 and 50 ms fall in the 20 and 80 ms of air that trim
    // leaves where the recording has it, not on the words.
    fadeEnds(out, 0.01, 0.05);
    return true;
}

}  // namespace fretbloom::sound
