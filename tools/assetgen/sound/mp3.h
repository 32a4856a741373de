#pragma once
// MP3 encoding through libmp3lame, in memory, with a LAME info frame so that decoders that
// read it trim the encoder's delay and padding.

#include <string>
#include <vector>

#include "sound/dsp.h"

namespace fretbloom::sound {

// Mono, kSampleRate, constant bit rate. Returns false with a message on failure.
[[nodiscard]] bool encodeMp3(const Buffer& samples, std::vector<unsigned char>& out,
                             std::string& error);

// Decodes with libmp3lame's own decoder, to check what a player will hear. The encoder's
// delay is left in as leading silence.
[[nodiscard]] bool decodeMp3(const std::vector<unsigned char>& mp3, Buffer& out,
                             std::string& error);

}  // namespace fretbloom::sound
