#pragma once
// The playing time of an MP3 file, read from its frame headers alone (no decoding), so that a
// backend without a decoder ends a sound when a decoder would. An ID3v2 tag in front and a
// Xing/Info frame (an encoder's header, silent) are skipped.

#include <optional>
#include <span>
#include <string>

namespace fretbloom::engine {

// Seconds of audio in the bytes; none when they hold no MPEG audio frame.
[[nodiscard]] std::optional<double> mp3Seconds(std::span<const unsigned char> bytes);
[[nodiscard]] std::optional<double> mp3FileSeconds(const std::string& path);

}  // namespace fretbloom::engine
