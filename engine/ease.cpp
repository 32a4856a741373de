/*
 * Offers the same curves in two ways: applyEase computes one value, and easeTable stores a value
 * for each tick by calling applyEase. The in and out forms mirror each other, and most in-out
 * forms join the two at half time. Callers need applyEase as a fallback, since easeTable can
 * return null.
 */
#include "engine/ease.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace fretbloom::engine {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

// Negative until t reaches about 0.63, with a low near -0.1 at t = 0.42, so the eased value first
// moves backwards.
float backIn(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
float backOut(float t) {
    const float u = t - 1;
    return u * u * ((kBack + 1) * u + kBack) + 1;
}
// A sine of period p fading around 1. At t = 1 it is still slightly off (about 1.0005 for p =
// 0.3), which is why applyEase sets the ends itself.
float elasticOut(float t, float p) {
    return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
float elasticIn(float t, float p) {
    return -std::pow(2.0f, 10.0f * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}
// Four parabolas of equal steepness. The first reaches 1 at t = 1/2.75, as 7.5625 is 2.75 squared;
// the others dip to 0.75, 0.9375 and 0.984375 and come back to 1.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}
float circleIn(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float circleOut(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}

// The two halves of an in curve and its out curve, joined at t = 0.5.
template <class In, class Out>
float joined(float t, In in, Out out) {
    if (t < 0.5f) return 0.5f * in(t * 2);
    return 0.5f + 0.5f * out(t * 2 - 1);
}
}  // namespace

float applyEase(Ease ease, float t, float period) {
    // These two tests also keep the square roots of the circle curves from negative arguments.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The elastic curves divide by the period, so zero or less falls back to the default.
    const float p = period > 0 ? period : 0.3f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::BackIn:
            return backIn(t);
        case Ease::BackOut:
            return backOut(t);
        case Ease::BackInOut:
            return joined(t, backIn, backOut);
        case Ease::ElasticIn:
            return elasticIn(t, p);
        case Ease::ElasticOut:
            return elasticOut(t, p);
        case Ease::ElasticInOut:
            return joined(
                t, [p](float u) { return elasticIn(u, p); },
                [p](float u) { return elasticOut(u, p); });
        case Ease::BounceIn:
            return bounceIn(t);
        case Ease::BounceOut:
            return bounceOut(t);
        case Ease::BounceInOut:
            return joined(t, bounceIn, bounceOut);
        case Ease::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Ease::SineOut:
            return std::sin(t * kPi / 2);
        case Ease::SineInOut:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::CircleIn:
            return circleIn(t);
        case Ease::CircleOut:
            return circleOut(t);
        case Ease::CircleInOut:
            return joined(t, circleIn, circleOut);
    }
    return t;
}

const float* easeTable(Ease ease, float period, int ticks) {
    // A minute of ticks, and a few hundred distinct curves: what screens use, many times over.
    constexpr int kLongest = 3600;
    constexpr std::size_t kMostTables = 512;
    // The upper limit also keeps ticks within the low 16 bits of the key below.
    if (ticks <= 0 || ticks > kLongest) return nullptr;
    thread_local std::unordered_map<std::uint64_t, std::unique_ptr<float[]>> tables;
    // The period is keyed by its raw bits, so even a curve that ignores it gets a separate table
    // for each period.
    std::uint32_t periodBits = 0;
    std::memcpy(&periodBits, &period, sizeof periodBits);
    const std::uint64_t key = (std::uint64_t{periodBits} << 32) |
                              (static_cast<std::uint64_t>(ease) << 16) |
                              static_cast<std::uint64_t>(ticks);
    if (auto it = tables.find(key); it != tables.end()) return it->second.get();
    // When full, nothing is evicted, because callers may hold pointers into the tables; existing
    // curves are still found above.
    if (tables.size() >= kMostTables) return nullptr;
    // One entry more than ticks, to hold both ends: for 60 ticks, entry 15 is the curve at 0.25
    // and entry 60 is 1.
    auto table = std::make_unique<float[]>(static_cast<std::size_t>(ticks) + 1);
    for (int i = 0; i <= ticks; ++i) {
        table[static_cast<std::size_t>(i)] =
            applyEase(ease, static_cast<float>(i) / static_cast<float>(ticks), period);
    }
    // The array has its own heap block, so the pointer stays valid when the map grows.
    return tables.emplace(key, std::move(table)).first->second.get();
}

}  // namespace fretbloom::engine
