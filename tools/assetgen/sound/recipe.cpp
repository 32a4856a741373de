/*
 * Splits a sound recipe into its kind and arguments, then converts single arguments to
 * range-checked whole numbers on request.
 */
#include "sound/recipe.h"

#include <charconv>

#include "recipe_syntax.h"

namespace fretbloom::sound {

bool parseRecipe(const std::string& text, Recipe& out, std::string& error) {
    out = Recipe{};
    if (assetgen::splitRecipe(text, out.kind, out.args, error)) return true;
    error = "sound recipe: " + error;
    return false;
}

bool intArg(const Recipe& r, const std::string& key, int lo, int hi, int& out, std::string& error) {
    const auto it = r.args.find(key);
    if (it == r.args.end()) {
        error = r.kind + ": missing " + key + "=";
        return false;
    }
    const std::string& v = it->second;
    // Parsing stops at the first character that is no digit, so "12x" yields 12 but fails the end
    // check. A number outside lo to hi is refused too, yet stays in `out`.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || end != v.data() + v.size() || out < lo || out > hi) {
        error = r.kind + ": " + key + "=" + v + " is not a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    return true;
}

}  // namespace fretbloom::sound
