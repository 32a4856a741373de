// The generator as the build runs it: bad rows stop it with their line number and leave no
// stamp; good runs give the same bytes every time.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

namespace fs = std::filesystem;

// Writes manifests into temporary folders, runs the generator on them and inspects its exit
// status, its output text and the files on disk. Each manifest begins with kGoodRows; the
// parameterized test appends one bad row and expects a failure that leaves neither a picture nor a
// stamp, while the two plain tests run the good rows alone. Those two compare the bytes of a pair
// of runs and check the list in the stamp. kGoodRows ties them together: its line count fixes the
// line number looked for, and its names fix the files and the count expected.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads to the end of the stream. A file that cannot be opened gives an empty string, not an
    // error, so callers have to tell the two apart themselves.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* kGoodRows =
    "# a comment line\n"
    "word.png\t200x64\tword_plate text=\"Hello\" colour=leaf\ta word\n"
    "button.png\t88x88\tround_button icon=play colour=sky\ta button\n"
    "dot.png\t52x36\tmelody_dot lit=1\ta lit dot\n"
    "spark.png\t32x32\tparticle_texture shape=spark\ta spark\n"
    "burst.plist\t-\tsparks texture=spark.png\ta burst\n"
    "Heavitas_0.ttf\t-\tfont src=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf "
    "licence=/usr/share/doc/fonts-comfortaa/copyright\ta font\n";

struct BadRow {
    // Also becomes the test's name, so it must stay unique once spaces and punctuation have turned
    // into underscores.
    const char* what;
    const char* row;      // appended after the good rows, so it is on line 8
    const char* message;  // part of the reason
};

class BadManifest : public ::testing::TestWithParam<BadRow> {};

TEST_P(BadManifest, StopsWithTheRowsLineNumberAndLeavesNoStamp) {
    TempDir dir("bad");
    writeFile(dir.path() / "manifest.tsv", std::string(kGoodRows) + GetParam().row + "\n");
    const fs::path out = dir.path() / "out", stamp = out / ".stamp";
    fs::create_directories(out);
    // Planted before the run, so the last check proves that a failing run removes a stamp and does
    // not merely skip writing one. The folder has to exist first, as ofstream does not create it.
    writeFile(stamp, "from an earlier run\n");
    const RunResult r =
        runGenerator("--manifest \"" + (dir.path() / "manifest.tsv").string() + "\" --out \"" +
                     out.string() + "\" --stamp \"" + stamp.string() + "\"");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("manifest.tsv:8:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    // word.png belongs to the first good row, so its absence shows that valid rows ahead of the
    // bad one were not written out either.
    EXPECT_FALSE(fs::exists(out / "word.png")) << "a failed run must not write part of the set";
    // An old stamp must not survive a run that did not finish.
    EXPECT_FALSE(fs::exists(stamp));
}

// Some faults are easy to miss by eye: 1Ox10 holds a capital letter O. The size format also
// depends on the kind of file: 2.5 lacks the s that 0.3s has, and 10x10 is refused for a font.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadManifest,
    ::testing::Values(
        BadRow{"unknown drawing", "x.png\t10x10\tno_such_drawing a=1\tx",
               "unknown drawing 'no_such_drawing'"},
        BadRow{"size without x", "x.png\t100\tdimmer\tx", "bad size '100'"},
        BadRow{"zero size", "x.png\t0x10\tdimmer\tx", "bad size '0x10'"},
        BadRow{"letters in size", "x.png\t1Ox10\tdimmer\tx", "bad size '1Ox10'"},
        BadRow{"sound without seconds", "x.mp3\t2.5\tui kind=click\tx", "bad size '2.5'"},
        BadRow{"picture size on a font", "y.ttf\t10x10\tfont src=a licence=b\tx", "bad size"},
        BadRow{"three columns", "x.png\t10x10\tdimmer", "expected 4 tab-separated columns"},
        BadRow{"duplicate name", "word.png\t10x10\tdimmer\tx", "duplicate name 'word.png'"},
        BadRow{"unknown extension", "x.gif\t10x10\tdimmer\tx", "unknown kind of file"},
        BadRow{"particle texture not a row", "p.plist\t-\tstars texture=none.png\tx",
               "particle texture 'none.png'"},
        BadRow{"unknown colour", "x.png\t64x64\tround_button icon=play colour=mauve\tx",
               "unknown colour 'mauve'"},
        BadRow{"unclosed quote", "x.png\t64x64\tword_plate text=\"Hi\tx", "unclosed quote"},
        BadRow{"a number that is not one", "x.png\t150x150\tstart_timer frame=x\tx",
               "frame=x is not a whole number"},
        BadRow{"a misspelt key", "x.png\t150x150\tstart_timer fram=2\tx",
               "takes no argument 'fram'"},
        BadRow{"a repeated key", "x.png\t150x150\tstart_timer frame=1 frame=2\tx",
               "repeated argument 'frame'"},
        BadRow{"a word without a value", "x.png\t150x150\tstart_timer frame\tx",
               "expected key=value"},
        BadRow{"a misspelt particle key", "p.plist\t-\tsparks texture=spark.png txture=a\tx",
               "unknown argument 'txture'"},
        BadRow{"a misspelt sound key", "x.mp3\t0.3s\tui kind=click knd=pop\tx",
               "unknown argument 'knd'"}),
    [](const ::testing::TestParamInfo<BadRow>& row) {
        // GoogleTest accepts only letters, digits and underscores here, so "size without x"
        // becomes size_without_x.
        std::string n = row.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Generator, TwoRunsGiveTheSameBytes) {
    TempDir dir("twice");
    writeFile(dir.path() / "manifest.tsv", kGoodRows);
    const std::string m = "--manifest \"" + (dir.path() / "manifest.tsv").string() + "\"";
    // The runs differ in their job count, so output that depended on how work is split would show
    // up. Separate folders keep the second run from finding the first one's files.
    const RunResult a = runGenerator(m + " --jobs 3 --out \"" + (dir.path() / "a").string() + "\"");
    const RunResult b = runGenerator(m + " --jobs 1 --out \"" + (dir.path() / "b").string() + "\"");
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    for (const char* name : {"word.png", "button.png", "dot.png", "spark.png", "burst.plist",
                             "Heavitas_0.ttf", "Heavitas_0.ttf.copyright"}) {
        const std::string first = readFile(dir.path() / "a" / name);
        // Without this check, a file missing from both folders would read as empty twice and
        // compare as equal.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, readFile(dir.path() / "b" / name)) << name << " differs between runs";
    }
    // Nothing but the set itself is left in the output folder.
    for (const auto& e : fs::directory_iterator(dir.path() / "a"))
        EXPECT_NE(e.path().filename().string().rfind(".partial", 0), 0u) << e.path();
}

TEST(Generator, WritesTheStampOnlyAfterEveryFile) {
    TempDir dir("stamp");
    writeFile(dir.path() / "manifest.tsv", kGoodRows);
    const fs::path out = dir.path() / "out", stamp = out / ".stamp";
    const RunResult r =
        runGenerator("--manifest \"" + (dir.path() / "manifest.tsv").string() + "\" --out \"" +
                     out.string() + "\" --stamp \"" + stamp.string() + "\"");
    ASSERT_EQ(r.status, 0) << r.output;
    // The stamp is read as one file name per line, relative to the output folder. If it is
    // missing, the loop body does not run and the count stays 0, which fails the last check.
    std::istringstream listed(readFile(stamp));
    int count = 0;
    for (std::string name; std::getline(listed, name); ++count)
        EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_EQ(count, 7);  // six rows, and the font's licence beside it
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
