#pragma once
// The short interface and tool sounds, each a small synthesis recipe: soft, under half a
// second for the taps, nothing sharp above a few kilohertz.

#include <cstdint>
#include <string>
#include <vector>

#include "sound/dsp.h"

namespace fretbloom::sound {

[[nodiscard]] const std::vector<std::string>& uiKinds();

// False for a kind that uiKinds() does not list.
[[nodiscard]] bool makeUiSound(const std::string& kind, double seconds, std::uint64_t seed,
                               Buffer& out);

}  // namespace fretbloom::sound
