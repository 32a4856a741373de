#pragma once
// The one reading of a manifest recipe, shared by the pictures and the sounds: a kind, then
// key=value words split by blanks; a value may be double-quoted to hold blanks
// ("word_plate text=\"Hello there\" colour=leaf"). Strict: an empty recipe, a word without
// '=', an empty or repeated key and an unclosed quote are refused with the reason.

#include <map>
#include <string>

namespace fretbloom::assetgen {

inline bool splitRecipe(const std::string& text, std::string& kind,
                        std::map<std::string, std::string>& args, std::string& error) {
    kind.clear();
    args.clear();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && blank(text[i])) ++i;
    };
    const auto word = [&] {
        std::string w;
        while (i < text.size() && !blank(text[i]) && text[i] != '=') w += text[i++];
        return w;
    };
    skip();
    kind = word();
    if (kind.empty()) {
        error =
            i < text.size() ? "recipe must start with its kind: '" + text + "'" : "empty recipe";
        return false;
    }
    for (skip(); i < text.size(); skip()) {
        const std::string key = word();
        if (i >= text.size() || text[i] != '=') {
            error = "expected key=value, found '" + key + "' in '" + text + "'";
            return false;
        }
        if (key.empty()) {
            error = "an argument without a name in '" + text + "'";
            return false;
        }
        ++i;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote in argument '" + key + "'";
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < text.size() && !blank(text[i])) {
                error = "no blank after the quoted value of '" + key + "'";
                return false;
            }
        } else {
            while (i < text.size() && !blank(text[i])) value += text[i++];
        }
        if (!args.emplace(key, value).second) {
            error = "repeated argument '" + key + "' in '" + text + "'";
            return false;
        }
    }
    return true;
}

}  // namespace fretbloom::assetgen
