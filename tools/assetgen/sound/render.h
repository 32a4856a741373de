#pragma once
// The samples of a recipe as they go to the encoder: synthesised, levelled for their family
// and faded. Split from generateSound so that tests can measure pitch and levels exactly.

#include <string>

#include "sound/dsp.h"
#include "sound/levels.h"

namespace fretbloom::sound {

struct Rendered {
    Buffer samples;
    Family family = Family::Ui;
};

inline constexpr double kMaxSeconds = 30.0;

[[nodiscard]] bool renderSound(const std::string& recipe, double seconds, Rendered& out,
                               std::string& error);

}  // namespace fretbloom::sound
