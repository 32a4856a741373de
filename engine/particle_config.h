#pragma once
// The particle-file keys the engine reads, each with the range its number is held to, in one
// table that the reader, the asset generator and the tests share. Header only: the generator
// uses it without linking the engine.

#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/types.h"

namespace fretbloom::engine {

struct ParticleConfig {
    std::string texture{};
    int maxParticles = 100;
    float duration = -1;  // seconds, -1 forever
    float lifespan = 1, lifespanVariance = 0;
    float speed = 100, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity;
    Vec2 sourceVariance;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    float startSize = 32, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float emissionRate = 0;  // per second; derived from maxParticles / lifespan when absent
};

inline constexpr const char* kParticleTextureKey = "textureFileName";

// One numeric key. A value outside [low, high] is held to the nearer end, so that no file can
// ask for unbounded memory or geometry; one that is not a number keeps the default.
struct ParticleKey {
    const char* name;
    bool integer;  // written as <integer>, else <real>
    double low, high;
    double (*get)(const ParticleConfig&);
    void (*set)(ParticleConfig&, double);
};

namespace particle_keys {

template <auto Field>
constexpr ParticleKey key(const char* name, double low, double high) {
    using T = std::remove_cvref_t<decltype(std::declval<ParticleConfig&>().*Field)>;
    return {name,
            std::is_integral_v<T>,
            low,
            high,
            [](const ParticleConfig& c) { return static_cast<double>(c.*Field); },
            [](ParticleConfig& c, double v) { c.*Field = static_cast<T>(v); }};
}

// A component of a point or colour member (gravityx, startColorRed, ...).
template <auto Field, auto Part>
constexpr ParticleKey key(const char* name, double low, double high) {
    return {name,
            false,
            low,
            high,
            [](const ParticleConfig& c) { return static_cast<double>((c.*Field).*Part); },
            [](ParticleConfig& c, double v) { (c.*Field).*Part = static_cast<float>(v); }};
}

using C = ParticleConfig;
inline constexpr double kDay = 86400;     // seconds
inline constexpr double kFar = 1e5;       // points, points a second
inline constexpr double kTurns = 36000;   // degrees
inline constexpr double kBiggest = 2048;  // points: twice the width of the screen
inline constexpr double kMostParticles = 10000;

inline constexpr std::array kAll = {
    key<&C::maxParticles>("maxParticles", 1, kMostParticles),
    key<&C::duration>("duration", -1, kDay),
    key<&C::lifespan>("particleLifespan", 0, kDay),
    key<&C::lifespanVariance>("particleLifespanVariance", -kDay, kDay),
    key<&C::speed>("speed", -kFar, kFar),
    key<&C::speedVariance>("speedVariance", -kFar, kFar),
    key<&C::angle>("angle", -kTurns, kTurns),
    key<&C::angleVariance>("angleVariance", -kTurns, kTurns),
    key<&C::gravity, &Vec2::x>("gravityx", -kFar, kFar),
    key<&C::gravity, &Vec2::y>("gravityy", -kFar, kFar),
    key<&C::sourceVariance, &Vec2::x>("sourcePositionVariancex", -kFar, kFar),
    key<&C::sourceVariance, &Vec2::y>("sourcePositionVariancey", -kFar, kFar),
    key<&C::startColor, &Color4F::r>("startColorRed", 0, 1),
    key<&C::startColor, &Color4F::g>("startColorGreen", 0, 1),
    key<&C::startColor, &Color4F::b>("startColorBlue", 0, 1),
    key<&C::startColor, &Color4F::a>("startColorAlpha", 0, 1),
    key<&C::startColorVariance, &Color4F::r>("startColorVarianceRed", -1, 1),
    key<&C::startColorVariance, &Color4F::g>("startColorVarianceGreen", -1, 1),
    key<&C::startColorVariance, &Color4F::b>("startColorVarianceBlue", -1, 1),
    key<&C::startColorVariance, &Color4F::a>("startColorVarianceAlpha", -1, 1),
    key<&C::finishColor, &Color4F::r>("finishColorRed", 0, 1),
    key<&C::finishColor, &Color4F::g>("finishColorGreen", 0, 1),
    key<&C::finishColor, &Color4F::b>("finishColorBlue", 0, 1),
    key<&C::finishColor, &Color4F::a>("finishColorAlpha", 0, 1),
    key<&C::finishColorVariance, &Color4F::r>("finishColorVarianceRed", -1, 1),
    key<&C::finishColorVariance, &Color4F::g>("finishColorVarianceGreen", -1, 1),
    key<&C::finishColorVariance, &Color4F::b>("finishColorVarianceBlue", -1, 1),
    key<&C::finishColorVariance, &Color4F::a>("finishColorVarianceAlpha", -1, 1),
    key<&C::startSize>("startParticleSize", 0, kBiggest),
    key<&C::startSizeVariance>("startParticleSizeVariance", -kBiggest, kBiggest),
    key<&C::finishSize>("finishParticleSize", -1, kBiggest),  // -1: the start size
    key<&C::finishSizeVariance>("finishParticleSizeVariance", -kBiggest, kBiggest),
    key<&C::rotationStart>("rotationStart", -kTurns, kTurns),
    key<&C::rotationStartVariance>("rotationStartVariance", -kTurns, kTurns),
    key<&C::rotationEnd>("rotationEnd", -kTurns, kTurns),
    key<&C::rotationEndVariance>("rotationEndVariance", -kTurns, kTurns),
    key<&C::emissionRate>("emissionRate", 0, kMostParticles * 60),
};

}  // namespace particle_keys

inline constexpr const auto& kParticleKeys = particle_keys::kAll;

}  // namespace fretbloom::engine
