#include "sound/recipe.h"

#include <cctype>
#include <charconv>

namespace fretbloom::sound {

namespace {

void skipBlanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

}  // namespace

bool parseRecipe(const std::string& text, Recipe& out, std::string& error) {
    out = Recipe{};
    std::size_t i = 0;
    skipBlanks(text, i);
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
        out.kind += text[i++];
    }
    if (out.kind.empty()) {
        error = "empty sound recipe";
        return false;
    }
    if (out.kind.find('=') != std::string::npos) {
        error = "sound recipe must start with its kind: '" + text + "'";
        return false;
    }
    for (skipBlanks(text, i); i < text.size(); skipBlanks(text, i)) {
        const std::size_t eq = text.find('=', i);
        const std::size_t blank = text.find_first_of(" \t", i);
        if (eq == std::string::npos || (blank != std::string::npos && blank < eq)) {
            error = "expected key=value in '" + text + "'";
            return false;
        }
        const std::string key = text.substr(i, eq - i);
        std::string value;
        i = eq + 1;
        if (i < text.size() && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote in '" + text + "'";
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
                value += text[i++];
            }
        }
        if (key.empty() || !out.args.emplace(key, value).second) {
            error = "bad or repeated key '";
            error += key;
            error += "' in '";
            error += text;
            error += "'";
            return false;
        }
    }
    return true;
}

bool intArg(const Recipe& r, const std::string& key, int lo, int hi, int& out, std::string& error) {
    const auto it = r.args.find(key);
    if (it == r.args.end()) {
        error = r.kind + ": missing " + key + "=";
        return false;
    }
    const std::string& v = it->second;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || end != v.data() + v.size() || out < lo || out > hi) {
        error = r.kind + ": " + key + "=" + v + " is not a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    return true;
}

}  // namespace fretbloom::sound
