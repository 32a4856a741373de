#pragma once
// Voice-overs: Festival's HTS voice (espeak-ng when Festival is missing), raised in pitch
// with sox for a friendly tone, trimmed of silence and faded at both ends.

#include <string>

#include "sound/dsp.h"

namespace fretbloom::sound {

enum class SpeechEngine { Festival, Espeak };

// The engine a machine uses: Festival when it and its HTS voice are installed, else
// espeak-ng.
[[nodiscard]] SpeechEngine preferredEngine();

// Speaks `text` into `out` at kSampleRate. Returns false with a message when the engine or
// sox is missing or fails.
[[nodiscard]] bool speak(const std::string& text, Buffer& out, std::string& error);
[[nodiscard]] bool speak(const std::string& text, SpeechEngine engine, Buffer& out,
                         std::string& error);

}  // namespace fretbloom::sound
