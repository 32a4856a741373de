/*
 * Writes one of a fixed set of particle presets to a property-list file. A preset is looked up by
 * name in a table that is built once and shared, then copied, completed with the texture and an
 * emission rate, and turned into a list of keys with typed values. The output file is opened after
 * that list is complete, so an unknown style touches no file. Failures come back as false with a
 * reason in the error string.
 */
#include "tools/assetgen/particles.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "engine/particle_config.h"

namespace fretbloom::assetgen {

namespace {

using engine::Color4F;
using engine::ParticleConfig;

struct Style {
    ParticleConfig config;
    // Picks the blend destination written to the file: 1 when set, 771 otherwise. Of the presets
    // here only "sparks" sets it.
    bool additive = false;
};

// The table is a local static, so it is built on the first call and the reference stays valid
// until the program ends. Designated initialisers must follow the field order of ParticleConfig,
// and a field left out, such as the rotation of "sparks", takes that struct's default.
const std::map<std::string, Style>& styles() {
    // Bursts for small celebrations: short, bright, falling back under gravity.
    static const std::map<std::string, Style> all = {
        {"stars",
         {{.maxParticles = 40,
           .duration = 0.6f,
           .lifespan = 1.0f,
           .lifespanVariance = 0.3f,
           .speed = 260,
           .speedVariance = 80,
           .angle = 90,
           .angleVariance = 180,
           .gravity = {0, -320},
           .sourceVariance = {10, 10},
           .startColor = {1, 0.84f, 0.31f, 1},
           .startColorVariance = {0, 0.1f, 0.3f, 0},
           .finishColor = {1, 0.55f, 0.24f, 0},
           .finishColorVariance = {0, 0.1f, 0.1f, 0},
           .startSize = 38,
           .startSizeVariance = 12,
           .finishSize = 14,
           .finishSizeVariance = 6,
           .rotationStart = 0,
           .rotationStartVariance = 180,
           .rotationEnd = 360,
           .rotationEndVariance = 90},
          false}},
        {"notes",
         {{.maxParticles = 30,
           .duration = 0.3f,
           .lifespan = 1.4f,
           .lifespanVariance = 0.3f,
           .speed = 150,
           .speedVariance = 40,
           .angle = 90,
           .angleVariance = 40,
           .gravity = {0, 40},
           .sourceVariance = {30, 10},
           .startColor = {0.6f, 0.5f, 0.8f, 1},
           .startColorVariance = {0.4f, 0.4f, 0.3f, 0},
           .finishColor = {0.9f, 0.6f, 0.9f, 0},
           .finishColorVariance = {0.1f, 0.2f, 0.1f, 0},
           .startSize = 40,
           .startSizeVariance = 10,
           .finishSize = 30,
           .finishSizeVariance = 6,
           .rotationStart = -15,
           .rotationStartVariance = 20,
           .rotationEnd = 15,
           .rotationEndVariance = 20},
          false}},
        {"confetti",
         {{.maxParticles = 120,
           .duration = 0.5f,
           .lifespan = 1.6f,
           .lifespanVariance = 0.4f,
           .speed = 360,
           .speedVariance = 100,
           .angle = 90,
           .angleVariance = 60,
           .gravity = {0, -520},
           .sourceVariance = {200, 20},
           .startColor = {0.7f, 0.6f, 0.6f, 1},
           .startColorVariance = {0.3f, 0.4f, 0.4f, 0},
           .finishColor = {0.7f, 0.6f, 0.6f, 0.2f},
           .finishColorVariance = {0.3f, 0.4f, 0.4f, 0},
           .startSize = 20,
           .startSizeVariance = 6,
           .finishSize = 16,
           .finishSizeVariance = 4,
           .rotationStart = 0,
           .rotationStartVariance = 180,
           .rotationEnd = 720,
           .rotationEndVariance = 360},
          false}},
        {"sparks",
         {{.maxParticles = 60,
           .duration = 0.5f,
           .lifespan = 0.8f,
           .lifespanVariance = 0.2f,
           .speed = 210,
           .speedVariance = 60,
           .angle = 90,
           .angleVariance = 180,
           .gravity = {0, -220},
           .sourceVariance = {8, 8},
           .startColor = {1, 0.55f, 0.25f, 1},
           .startColorVariance = {0.1f, 0.35f, 0.2f, 0},
           .finishColor = {1, 0.85f, 0.3f, 0},
           .finishColorVariance = {0, 0.1f, 0.1f, 0},
           .startSize = 30,
           .startSizeVariance = 8,
           .finishSize = 4,
           .finishSizeVariance = 2},
          true}},
    };
    return all;
}

std::string real(double v) {
    char buf[32];
    // Four significant digits hide the noise of a float widened to double: 0.84f prints as 0.84.
    // From 10000 up the result switches to exponent form, so 12000 becomes 1.2e+04.
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

}  // namespace

bool isParticleStyle(const std::string& style) {
    return styles().count(style) != 0;
}

bool writeParticles(const std::string& style, const std::string& texture,
                    const std::string& outPath, std::string& error) {
    auto it = styles().find(style);
    if (it == styles().end()) {
        error = "unknown particle style '" + style + "'";
        return false;
    }
    // A copy, because the table entry is const and shared with later calls.
    ParticleConfig c = it->second.config;
    c.texture = texture;
    // Spreads the preset's particles over its duration: "stars" gives 40 / 0.6 = 66.67 and
    // "sparks" 60 / 0.5 = 120. A preset needs a duration above zero, and the rate must be set
    // before the loop below reads c.
    c.emissionRate = static_cast<float>(c.maxParticles) / c.duration;
    std::vector<std::pair<std::string, std::string>> keys;  // name, typed value
    keys.emplace_back(engine::kParticleTextureKey, "<string>" + c.texture + "</string>");
    for (const engine::ParticleKey& k : engine::kParticleKeys) {
        const double v = k.get(c);
        // The getter's value is held as a double, so integer keys are rounded to the nearest whole
        // number instead of being cut off.
        keys.emplace_back(k.name, k.integer
                                      ? "<integer>" + std::to_string(std::lround(v)) + "</integer>"
                                      : "<real>" + real(v) + "</real>");
    }
    // Editor keys the engine ignores, written so that the files open in the usual tools.
    keys.emplace_back("emitterType", "<integer>0</integer>");
    keys.emplace_back("blendFuncSource", "<integer>770</integer>");
    keys.emplace_back("blendFuncDestination",
                      it->second.additive ? "<integer>1</integer>" : "<integer>771</integer>");

    // Binary mode keeps "\n" as it is on every platform, so the same input gives the same bytes.
    // The folder of outPath must exist, as opening a stream doesn't create it.
    std::ofstream out(outPath, std::ios::binary);
    if (!out) {
        error = "cannot write " + outPath;
        return false;
    }
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) out << "\t<key>" << k << "</key>\n\t" << v << "\n";
    out << "</dict>\n</plist>\n";
    // Stream errors stick, so one test after the last write replaces one per write. A partly
    // written file stays on disk.
    if (!out.good()) {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

}  // namespace fretbloom::assetgen
