#pragma once
// A sound recipe as the manifest writes it: a kind, then key=value words; a value may be
// double-quoted to hold blanks ("pluck set=1 string=3", "voice text=\"Well done!\"").

#include <map>
#include <string>

namespace fretbloom::sound {

struct Recipe {
    std::string kind;
    std::map<std::string, std::string> args;
};

// False with a message for an empty recipe, a word without '=', a repeated key or an
// unclosed quote.
[[nodiscard]] bool parseRecipe(const std::string& text, Recipe& out, std::string& error);

// Reads a whole number argument within [lo, hi].
[[nodiscard]] bool intArg(const Recipe& r, const std::string& key, int lo, int hi, int& out,
                          std::string& error);

}  // namespace fretbloom::sound
