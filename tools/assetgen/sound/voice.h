#pragma once
// Voice-overs: Festival's HTS voice (espeak-ng when Festival is missing), raised in pitch
// with sox for a friendly tone, trimmed of silence and faded at both ends.

#include <string>

#include "sound/dsp.h"

namespace fretbloom::sound {

// Speaks `text` into `out` at kSampleRate. Returns false with a message when no speech
// program works.
[[nodiscard]] bool speak(const std::string& text, Buffer& out, std::string& error);

}  // namespace fretbloom::sound
