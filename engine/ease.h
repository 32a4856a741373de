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

}  // namespace fretbloom::engine
