#pragma once
// The sound half of the asset generator: one manifest recipe in, one MP3 file out.
// Recipes: "pluck set=N string=S", "melody guitar=G note=K", "ui kind=K" (see uiKinds())
// and "voice text=\"Words to speak\"". The file lasts `seconds`.
// Thread-safe: a call writes only `outPath` and files in its own temp directory. The output
// depends on the recipe and `seconds` alone, so two runs give the same bytes.

#include <string>

// False with a message (unknown recipe, bad argument, a speech or encoding failure); no
// partial file is left at `outPath` then.
[[nodiscard]] bool generateSound(const std::string& recipe, double seconds,
                                 const std::string& outPath, std::string& error);

namespace fretbloom::sound {
using ::generateSound;
}  // namespace fretbloom::sound
