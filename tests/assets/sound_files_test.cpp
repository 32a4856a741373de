// The sound files the build wrote: every sound row of the manifest is there, decodes (with
// sox, a decoder of its own, not our encoder's library), lasts its manifest length and keeps
// to the level rule of its family: peaks at -1 dBFS at most, RMS within 1 dB.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/mp3_length.h"
#include "sound/process.h"
#include "tests/assets/asset_support.h"

#ifndef FB_RESOURCES_DIR
#error "FB_RESOURCES_DIR must name the generated resources"
#endif

namespace fretbloom::sound {
namespace {

namespace fs = std::filesystem;

struct SoundRow {
    int line;
    std::string name;
    double seconds;
    std::string family;  // the recipe's kind decides: strings, ui or voice
};

std::vector<SoundRow> soundRows() {
    std::vector<SoundRow> rows;
    for (const assetgen::Row& r : assetgen::testing::manifestRows()) {
        if (r.kind != assetgen::AssetKind::Sound) continue;
        const std::string& kind = r.recipe.drawing;
        const std::string family = kind == "pluck" || kind == "melody" ? "strings" : kind;
        rows.push_back({r.line, r.name, r.seconds, family});
    }
    return rows;
}

struct Decoded {
    std::vector<float> samples;
    std::string error;
};

Decoded decode(const fs::path& mp3) {
    Decoded d;
    TempDir dir;
    const fs::path raw = dir.path() / "decoded.f32";
    if (!runProgram({"sox", mp3.string(), "-t", "raw", "-e", "floating-point", "-b", "32", "-c",
                     "1", "-r", "44100", raw.string()},
                    dir.path() / "sox.log", d.error)) {
        return d;
    }
    std::ifstream f(raw, std::ios::binary);
    f.seekg(0, std::ios::end);
    d.samples.resize(static_cast<std::size_t>(f.tellg()) / sizeof(float));
    f.seekg(0);
    f.read(reinterpret_cast<char*>(d.samples.data()),
           static_cast<std::streamsize>(d.samples.size() * sizeof(float)));
    return d;
}

double db(double v) {
    return 20 * std::log10(std::max(v, 1e-10));
}

// RMS from the first to the last sample within 50 dB of the peak: the encoder's silent
// padding and trailing silence do not count.
double soundingRmsDb(const std::vector<float>& x, double peak) {
    const double floor = peak * std::pow(10.0, -50.0 / 20);
    std::size_t first = 0, last = x.size() - 1;
    while (first < last && std::abs(x[first]) < floor) ++first;
    while (last > first && std::abs(x[last]) < floor) --last;
    double energy = 0;
    for (std::size_t i = first; i <= last; ++i) energy += static_cast<double>(x[i]) * x[i];
    return db(std::sqrt(energy / static_cast<double>(last - first + 1)));
}

TEST(SoundFiles, EverySoundRowDecodesAtItsLengthAndEachFamilyKeepsItsLevels) {
    const std::vector<SoundRow> rows = soundRows();
    ASSERT_FALSE(rows.empty()) << "no sound rows in the manifest";
    std::map<std::string, std::pair<double, double>> rmsRange;  // family -> (min, max)
    std::map<std::string, std::string> loudest, quietest;
    for (const SoundRow& row : rows) {
        SCOPED_TRACE("manifest line " + std::to_string(row.line) + ": " + row.name);
        const fs::path file = fs::path(FB_RESOURCES_DIR) / row.name;
        ASSERT_TRUE(fs::exists(file)) << file;
        const Decoded d = decode(file);
        ASSERT_TRUE(d.error.empty()) << d.error;
        ASSERT_FALSE(d.samples.empty());
        const double seconds = static_cast<double>(d.samples.size()) / 44100;
        // MP3 frames and the encoder's delay add a few tens of milliseconds, never less.
        EXPECT_GE(seconds, row.seconds - 0.005);
        EXPECT_LE(seconds, row.seconds + 0.08);
        // What a backend without a decoder (headless) reads from the frame headers alone.
        const auto headed = engine::mp3FileSeconds(file.string());
        ASSERT_TRUE(headed);
        EXPECT_NEAR(*headed, seconds, 1152.0 / 44100);
        double peak = 0;
        for (const float s : d.samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
        EXPECT_LE(db(peak), -1.0);
        EXPECT_GT(db(peak), -30.0) << "nearly silent";
        const double rms = soundingRmsDb(d.samples, peak);
        auto [it, fresh] = rmsRange.try_emplace(row.family, rms, rms);
        if (fresh || rms < it->second.first) quietest[row.family] = row.name;
        if (fresh || rms > it->second.second) loudest[row.family] = row.name;
        it->second.first = std::min(it->second.first, rms);
        it->second.second = std::max(it->second.second, rms);
    }
    EXPECT_EQ(rmsRange.size(), 3u) << "expected strings, ui and voice rows";
    for (const auto& [family, range] : rmsRange) {
        EXPECT_LE(range.second - range.first, 1.0)
            << family << ": " << quietest[family] << " at " << range.first << " dB, "
            << loudest[family] << " at " << range.second << " dB";
    }
}

}  // namespace
}  // namespace fretbloom::sound
