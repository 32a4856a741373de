#pragma once
// Hand-made MP3 streams for tests: frame headers with silent bodies, which is all a reader
// of lengths looks at.

#include <string>

namespace fretbloom::engine::testing {

// `frames` MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo: 1152 samples and 417
// bytes each (418 with the padding bit).
inline std::string mp3Frames(int frames, bool padded = false) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        std::string frame(padded ? 418 : 417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = padded ? '\x92' : '\x90';
        frame[3] = '\x00';
        out += frame;
    }
    return out;
}

}  // namespace fretbloom::engine::testing
