// Every asset the game's code names is a manifest row: the scan reads the string literals of
// game/ (whatever is there today) and expands "%d" families against the manifest.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

namespace fs = std::filesystem;

struct Literal {
    std::string file;
    std::string name;
};

std::vector<Literal> assetLiterals(const fs::path& root) {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*\.(?:png|mp3|ttf|otf|plist))")re");
    std::vector<Literal> found;
    if (!fs::exists(root)) return found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
             it != std::sregex_iterator(); ++it)
            found.push_back({e.path().lexically_relative(root).string(), (*it)[1].str()});
    }
    return found;
}

// "Guitar%d_String%d.png" matches rows with whole numbers in place of each %d (or %02d ...).
std::regex familyPattern(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%') {
            size_t j = i + 1;
            while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
            if (j < name.size() && (name[j] == 'd' || name[j] == 'i')) {
                re += "[0-9]+";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(name[i]) != std::string::npos) re += '\\';
        re += name[i];
    }
    return std::regex(re);
}

bool inManifest(const std::string& name) {
    if (name.find('%') == std::string::npos) return row(name) != nullptr;
    const std::regex pattern = familyPattern(name);
    for (const Row& r : manifestRows())
        if (std::regex_match(r.name, pattern)) return true;
    return false;
}

TEST(GameNames, FamilyPatternsMatchOnlyTheirOwnRows) {
    EXPECT_TRUE(std::regex_match("Guitar3_String6.png", familyPattern("Guitar%d_String%d.png")));
    EXPECT_TRUE(std::regex_match("PaymentDoneBtn_01.png", familyPattern("PaymentDoneBtn_0%d.png")));
    EXPECT_FALSE(std::regex_match("Guitar3_String.png", familyPattern("Guitar%d_String%d.png")));
    EXPECT_FALSE(std::regex_match("notes (6)xplist", familyPattern("notes (6).plist")));
    EXPECT_TRUE(inManifest("notes (6).plist"));
    EXPECT_FALSE(inManifest("notes 6.plist"));
}

TEST(GameNames, EveryAssetNamedInTheGameIsAManifestRow) {
    ASSERT_FALSE(manifestRows().empty());
    std::set<std::string> missing;
    for (const Literal& l : assetLiterals(fs::path(FB_SOURCE_DIR) / "game"))
        if (!inManifest(l.name)) missing.insert("\"" + l.name + "\" in game/" + l.file);
    std::string list;
    for (const std::string& m : missing) list += "  " + m + "\n";
    EXPECT_TRUE(missing.empty()) << "names the manifest does not build:\n" << list;
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
