// Every asset the game's code names is a manifest row: the scan reads the string literals of
// game/ (whatever is there today) and expands "%d" families against the manifest.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

namespace fs = std::filesystem;

struct Literal {
    // Path relative to the scanned root, used in the failure message.
    std::string file;
    std::string name;
};

// The text must be longer than the extension, so a bare ".png", as code might append to a name, is
// not taken for an asset.
bool endsWithAssetExtension(std::string_view s) {
    for (std::string_view ext : {".png", ".mp3", ".ttf", ".otf", ".plist"}) {
        if (s.size() > ext.size() && s.substr(s.size() - ext.size()) == ext) return true;
    }
    return false;
}

// The string literals of a source text that name an asset file. Hand-written rather than a
// <regex>, whose code trips GCC's uninitialised-use warning at -O2.
std::vector<std::string> assetNamesIn(std::string_view text) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string_view::npos) {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '"' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
        // The loop above steps over a backslash together with the character after it, so it can
        // run past the end of the text; the bounds test comes first for that reason. A newline
        // before the closing quote means this was no ordinary literal.
        if (j < text.size() && text[j] == '"' &&
            endsWithAssetExtension(text.substr(i + 1, j - i - 1))) {
            names.emplace_back(text.substr(i + 1, j - i - 1));
            // Continues behind the closing quote so that it is not taken for the start of another
            // literal.
            i = j + 1;
        } else {
            // Moves past the opening quote only. The closing quote is then tried as an opening
            // one, so a lone quote character in the source cannot shift the pairing for the rest
            // of the file.
            i += 1;
        }
    }
    return names;
}

std::vector<Literal> assetLiterals(const fs::path& root) {
    std::vector<Literal> found;
    // A missing folder gives an empty list; the directory iterator would throw.
    if (!fs::exists(root)) return found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (std::string& name : assetNamesIn(text))
            found.push_back({e.path().lexically_relative(root).string(), std::move(name)});
    }
    return found;
}

// The cast is needed because std::isdigit is undefined for negative values, which a plain char can
// hold.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Whether `text` is the family `name` ("Guitar%d_String%d.png") with whole numbers in place
// of each %d (or %02d, %i).
bool matchesFamily(std::string_view text, std::string_view name) {
    // Pattern and text must run out together, so "x.pngx" does not match "x.png".
    if (name.empty()) return text.empty();
    if (name[0] == '%') {
        // Skips a width such as the "02" of "%02d". The width is not enforced: "%02d" also matches
        // a single digit.
        std::size_t j = 1;
        while (j < name.size() && isDigit(name[j])) ++j;
        if (j < name.size() && (name[j] == 'd' || name[j] == 'i')) {
            // Tries one digit, then two and so on, until the rest fits. For "Note_%d0.png" and
            // "Note_10.png" the number must take only the "1"; taking "10" would leave no "0" to
            // match. At least one digit is required.
            for (std::size_t k = 1; k <= text.size() && isDigit(text[k - 1]); ++k) {
                if (matchesFamily(text.substr(k), name.substr(j + 1))) return true;
            }
            return false;
        }
    }
    // Ordinary characters must be equal one by one. A '%' that starts no number pattern is
    // compared here like any other character.
    return !text.empty() && text[0] == name[0] && matchesFamily(text.substr(1), name.substr(1));
}

bool inManifest(const std::string& name) {
    if (name.find('%') == std::string::npos) return row(name) != nullptr;
    // One matching row is enough for a family; this does not check that each number the game may
    // use has its row.
    for (const Row& r : manifestRows())
        if (matchesFamily(r.name, name)) return true;
    return false;
}

TEST(GameNames, LiteralsNamingAssetsAreFoundWhateverSurroundsThem) {
    const std::string text = R"src(a("x.png"); b("say \"hi\".mp3", "no.pngx", "two.ttf");
        c("line
        .png"); d("%d.plist");)src";
    // Names come back as written in the source, with their backslashes. "no.pngx" and the literal
    // broken across two lines are left out.
    EXPECT_EQ(assetNamesIn(text),
              (std::vector<std::string>{"x.png", R"(say \"hi\".mp3)", "two.ttf", "%d.plist"}));
}

TEST(GameNames, FamilyPatternsMatchOnlyTheirOwnRows) {
    EXPECT_TRUE(matchesFamily("Guitar3_String6.png", "Guitar%d_String%d.png"));
    EXPECT_TRUE(matchesFamily("Guitar12_String6.png", "Guitar%d_String%d.png"));
    EXPECT_TRUE(matchesFamily("PaymentDoneBtn_01.png", "PaymentDoneBtn_0%d.png"));
    // Passes only because the matcher can give a digit back to the fixed "0" that follows the
    // number.
    EXPECT_TRUE(matchesFamily("Note_10.png", "Note_%d0.png"));
    EXPECT_FALSE(matchesFamily("Guitar3_String.png", "Guitar%d_String%d.png"));
    EXPECT_FALSE(matchesFamily("Guitar3_String6.pngx", "Guitar%d_String%d.png"));
    // The dot stands for itself and not for any character, as it would in a regular expression.
    EXPECT_FALSE(matchesFamily("notes (6)xplist", "notes (6).plist"));
    EXPECT_TRUE(inManifest("notes (6).plist"));
    EXPECT_FALSE(inManifest("notes 6.plist"));
}

TEST(GameNames, EveryAssetNamedInTheGameIsAManifestRow) {
    // manifestRows() is empty when the manifest cannot be read; stopping here avoids reporting
    // every name in the game as missing.
    ASSERT_FALSE(manifestRows().empty());
    // A set lists a name used several times in one file once, in sorted order, and lets one run
    // report all missing names together.
    std::set<std::string> missing;
    for (const Literal& l : assetLiterals(fs::path(FB_SOURCE_DIR) / "game"))
        if (!inManifest(l.name)) missing.insert("\"" + l.name + "\" in game/" + l.file);
    std::string list;
    for (const std::string& m : missing) list += "  " + m + "\n";
    EXPECT_TRUE(missing.empty()) << "names the manifest does not build:\n" << list;
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
