#include "tools/assetgen/particles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace fretbloom::assetgen {

namespace {

struct Colour4 {
    double r, g, b, a;
};

struct Style {
    int maxParticles;
    double duration, lifespan, lifespanVar, speed, speedVar, angle, angleVar, gravityX, gravityY;
    double sourceVarX, sourceVarY;
    Colour4 start, startVar, finish, finishVar;
    double startSize, startSizeVar, finishSize, finishSizeVar;
    double rotStart, rotStartVar, rotEnd, rotEndVar;
    bool additive;
};

const std::map<std::string, Style>& styles() {
    // Bursts for small celebrations: short, bright, falling back under gravity.
    static const std::map<std::string, Style> all = {
        {"stars",
         {40,
          0.6,
          1.0,
          0.3,
          260,
          80,
          90,
          180,
          0,
          -320,
          10,
          10,
          {1, 0.84, 0.31, 1},
          {0, 0.1, 0.3, 0},
          {1, 0.55, 0.24, 0},
          {0, 0.1, 0.1, 0},
          38,
          12,
          14,
          6,
          0,
          180,
          360,
          90,
          false}},
        {"notes",
         {30,
          0.3,
          1.4,
          0.3,
          150,
          40,
          90,
          40,
          0,
          40,
          30,
          10,
          {0.6, 0.5, 0.8, 1},
          {0.4, 0.4, 0.3, 0},
          {0.9, 0.6, 0.9, 0},
          {0.1, 0.2, 0.1, 0},
          40,
          10,
          30,
          6,
          -15,
          20,
          15,
          20,
          false}},
        {"confetti",
         {120,
          0.5,
          1.6,
          0.4,
          360,
          100,
          90,
          60,
          0,
          -520,
          200,
          20,
          {0.7, 0.6, 0.6, 1},
          {0.3, 0.4, 0.4, 0},
          {0.7, 0.6, 0.6, 0.2},
          {0.3, 0.4, 0.4, 0},
          20,
          6,
          16,
          4,
          0,
          180,
          720,
          360,
          false}},
        {"sparks",
         {60,
          0.5,
          0.8,
          0.2,
          210,
          60,
          90,
          180,
          0,
          -220,
          8,
          8,
          {1, 0.55, 0.25, 1},
          {0.1, 0.35, 0.2, 0},
          {1, 0.85, 0.3, 0},
          {0, 0.1, 0.1, 0},
          30,
          8,
          4,
          2,
          0,
          0,
          0,
          0,
          true}},
    };
    return all;
}

std::string real(double v) {
    char buf[32];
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
    const Style& s = it->second;
    std::vector<std::pair<std::string, std::string>> keys;  // value already typed: "real:x" etc.
    auto realKey = [&](const std::string& k, double v) {
        keys.emplace_back(k, "<real>" + real(v) + "</real>");
    };
    auto intKey = [&](const std::string& k, int v) {
        keys.emplace_back(k, "<integer>" + std::to_string(v) + "</integer>");
    };
    auto colour = [&](const std::string& prefix, const Colour4& c) {
        realKey(prefix + "Red", c.r);
        realKey(prefix + "Green", c.g);
        realKey(prefix + "Blue", c.b);
        realKey(prefix + "Alpha", c.a);
    };
    keys.emplace_back("textureFileName", "<string>" + texture + "</string>");
    intKey("maxParticles", s.maxParticles);
    realKey("duration", s.duration);
    intKey("emitterType", 0);
    realKey("particleLifespan", s.lifespan);
    realKey("particleLifespanVariance", s.lifespanVar);
    realKey("speed", s.speed);
    realKey("speedVariance", s.speedVar);
    realKey("angle", s.angle);
    realKey("angleVariance", s.angleVar);
    realKey("gravityx", s.gravityX);
    realKey("gravityy", s.gravityY);
    realKey("sourcePositionVariancex", s.sourceVarX);
    realKey("sourcePositionVariancey", s.sourceVarY);
    colour("startColor", s.start);
    colour("startColorVariance", s.startVar);
    colour("finishColor", s.finish);
    colour("finishColorVariance", s.finishVar);
    realKey("startParticleSize", s.startSize);
    realKey("startParticleSizeVariance", s.startSizeVar);
    realKey("finishParticleSize", s.finishSize);
    realKey("finishParticleSizeVariance", s.finishSizeVar);
    realKey("rotationStart", s.rotStart);
    realKey("rotationStartVariance", s.rotStartVar);
    realKey("rotationEnd", s.rotEnd);
    realKey("rotationEndVariance", s.rotEndVar);
    realKey("emissionRate", s.maxParticles / s.duration);
    intKey("blendFuncSource", 770);
    intKey("blendFuncDestination", s.additive ? 1 : 771);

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
    if (!out.good()) {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

}  // namespace fretbloom::assetgen
