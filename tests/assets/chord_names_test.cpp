// The chord panel's names (from sound/chords.md, which the panel picture prints): each of the
// 40 buttons names a chord of the family its number plays on the chords screen.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "game/play/play_layout.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

namespace fs = std::filesystem;

using Table = std::vector<std::vector<std::string>>;

// The rows of the markdown table whose header starts with `header`.
Table readTable(const fs::path& file, const std::string& header) {
    std::ifstream in(file);
    Table rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(header, 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        std::stringstream ss(line.substr(1));
        for (std::string cell; std::getline(ss, cell, '|');) {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        if (!cells.empty() && !cells[0].empty() && cells[0][0] != '-') rows.push_back(cells);
    }
    return rows;
}

// The set a button plays on the chords screen: its files are ChordsSnd[6 (set - 1) + string].
int setOfButton(int n) {
    return play::chordSoundBase(n) / 6 + 1;
}

struct Family {
    std::string root;
    bool minor = false;
};

// "Am/E" -> A minor, "D/F#" -> D major, "Gmaj7" -> G major.
Family familyOf(const std::string& chord) {
    Family f;
    size_t i = 1;
    f.root = chord.substr(0, 1);
    if (chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b')) f.root += chord[i++];
    f.minor = chord.compare(i, 1, "m") == 0 && chord.compare(i, 3, "maj") != 0;
    return f;
}

const fs::path kChords = fs::path(FB_SOURCE_DIR) / "tools/assetgen/sound/chords.md";

TEST(ChordNames, FamilyOfANameIsItsRootAndTriad) {
    EXPECT_EQ(familyOf("Am/E").root, "A");
    EXPECT_TRUE(familyOf("Am/E").minor);
    EXPECT_FALSE(familyOf("Gmaj7").minor);
    EXPECT_EQ(familyOf("F#m").root, "F#");
    EXPECT_FALSE(familyOf("D/F#").minor);
}

TEST(ChordNames, EveryButtonNamesAChordOfTheSetItPlays) {
    std::map<int, Family> sets;
    for (const auto& row : readTable(kChords, "| Set | Files | Chord |"))
        sets[std::stoi(row[0])] = familyOf(row[2]);
    ASSERT_EQ(sets.size(), 6u) << "six chord sets in " << kChords;
    const Table buttons = readTable(kChords, "| Button | Set | Name |");
    ASSERT_EQ(buttons.size(), static_cast<size_t>(play::kChordButtons));
    std::map<std::string, int> seen;
    for (const auto& row : buttons) {
        const int n = std::stoi(row[0]);
        const int set = std::stoi(row[1]);
        EXPECT_EQ(set, setOfButton(n))
            << "button " << n << " plays another set on the chords screen";
        const Family want = sets[setOfButton(n)], got = familyOf(row[2]);
        EXPECT_EQ(got.root, want.root) << "button " << n << " \"" << row[2] << "\"";
        EXPECT_EQ(got.minor, want.minor) << "button " << n << " \"" << row[2] << "\"";
        EXPECT_EQ(seen[row[2]]++, 0) << "two buttons named " << row[2];
    }
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
