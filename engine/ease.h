#pragma once
// Easing curves on [0, 1], exact at both ends. One table, plain functions.

namespace fretbloom::engine {

enum class Ease {
    Linear,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    SineIn,
    SineOut,
    SineInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
};

// period is used by the elastic curves only.
[[nodiscard]] float applyEase(Ease ease, float t, float period = 0.3f);

// The curve at each tick of an action `ticks` long: entry i is applyEase(ease, i / ticks,
// period), bit for bit, for i from 0 to ticks. A looping action then eases without calling
// sin or pow again. Null for an action too long to be worth a table. Tables are kept per
// thread and live as long as it.
[[nodiscard]] const float* easeTable(Ease ease, float period, int ticks);

}  // namespace fretbloom::engine
