/*
 * Turns the tab-separated asset manifest into checked rows and stops at the first row that breaks
 * a rule. Each line is split into four columns, the extension of the name fixes the kind, and the
 * kind decides how the size column is read, so it has to be set before the size check. The recipe
 * text is split last, and a reason from any of these steps comes back prefixed with the file name
 * and line number.
 */
#include "tools/assetgen/manifest.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/assetgen/recipe_syntax.h"

namespace fretbloom::assetgen {

std::string Recipe::get(const std::string& key, const std::string& fallback) const {
    // A key that is present with an empty value returns that empty value; the fallback is for
    // absent keys.
    auto it = args.find(key);
    return it == args.end() ? fallback : it->second;
}

bool parseRecipe(const std::string& text, Recipe& out, std::string& error) {
    // Clears what an earlier parse left in out, so that old arguments can't mix with the new ones.
    out = Recipe{};
    return splitRecipe(text, out.drawing, out.args, error);
}

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cols;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            cols.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last column has no tab after it, so it is pushed here. A line with n tabs gives n + 1
    // columns, empty ones included.
    cols.push_back(cur);
    return cols;
}

std::string extensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool parseInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // The digit test above has ruled out signs and spaces; from_chars still fails on a value too
    // big for an int, such as 99999999999.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size();
}

// "" when fine, else the reason.
std::string checkSize(Row& row) {
    switch (row.kind) {
        case AssetKind::Picture: {
            // "640x480" gives 640 and 480. In "640x480x2" the second part is "480x2", which
            // parseInt refuses.
            auto x = row.size.find('x');
            if (x == std::string::npos || !parseInt(row.size.substr(0, x), row.width) ||
                !parseInt(row.size.substr(x + 1), row.height))
                return "bad size '" + row.size + "' (pictures need WxH)";
            if (row.width < 1 || row.height < 1 || row.width > 4096 || row.height > 4096)
                return "bad size '" + row.size + "' (1 to 4096 points each way)";
            return "";
        }
        case AssetKind::Sound: {
            const std::string& s = row.size;
            if (s.size() < 2 || s.back() != 's')
                return "bad size '" + s + "' (sounds need seconds, e.g. 2.5s)";
            try {
                size_t used = 0;
                row.seconds = std::stod(s.substr(0, s.size() - 1), &used);
                // "2.5s" leaves "2.5" and used = 3, a full match. "2.5xs" also stops at 3 but has
                // 4 characters, and the throw sends it to the same message as text that stod can't
                // read.
                if (used != s.size() - 1) throw std::invalid_argument(s);
            } catch (...) {
                return "bad size '" + s + "' (sounds need seconds, e.g. 2.5s)";
            }
            if (row.seconds <= 0 || row.seconds > 30)
                return "bad size '" + s + "' (0 to 30 seconds)";
            return "";
        }
        case AssetKind::Font:
        case AssetKind::Particles:
            return row.size == "-" ? ""
                                   : "bad size '" + row.size + "' (fonts and particles take '-')";
    }
    return "";
}

}  // namespace

std::optional<std::vector<Row>> readManifest(const std::string& path, std::string& error) {
    std::ifstream in(path);
    const std::string file = std::filesystem::path(path).filename().string();
    if (!in) {
        error = file + ":0: cannot read " + path;
        return std::nullopt;
    }
    std::vector<Row> rows;
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Files with CRLF line ends leave a '\r' here, which would end up in the last column and
        // make a blank line look like a row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cols = splitTabs(line);
        if (cols.size() != 4)
            return fail("expected 4 tab-separated columns, found " + std::to_string(cols.size()));
        Row row;
        row.line = number;
        row.name = cols[0];
        row.size = cols[1];
        row.recipeText = cols[2];
        row.shows = cols[3];
        if (row.name.empty()) return fail("empty name");
        if (!seen.insert(row.name).second) return fail("duplicate name '" + row.name + "'");
        const std::string ext = extensionOf(row.name);
        if (ext == "png")
            row.kind = AssetKind::Picture;
        else if (ext == "mp3")
            row.kind = AssetKind::Sound;
        else if (ext == "ttf" || ext == "otf")
            row.kind = AssetKind::Font;
        else if (ext == "plist")
            row.kind = AssetKind::Particles;
        else
            return fail("unknown kind of file '" + row.name + "'");
        if (auto why = checkSize(row); !why.empty()) return fail(why);
        std::string recipeError;
        if (!parseRecipe(row.recipeText, row.recipe, recipeError)) return fail(recipeError);
        rows.push_back(std::move(row));
    }
    // A manifest without rows gives an empty vector, which callers can tell from the nullopt of a
    // failure.
    return rows;
}

}  // namespace fretbloom::assetgen
