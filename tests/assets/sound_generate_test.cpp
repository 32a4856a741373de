// generateSound as the driver uses it: bad recipes fail cleanly, output is repeatable and
// does not depend on which thread made it, files start and end without a click.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "sound/process.h"
#include "sound/recipe.h"
#include "sound/render.h"
#include "sound/sound.h"
#include "sound/ui_sounds.h"

namespace fretbloom::sound {
namespace {

namespace fs = std::filesystem;

std::vector<char> readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class GenerateSound : public ::testing::Test {
  protected:
    TempDir m_dir;
    fs::path file(const std::string& name) const { return m_dir.path() / name; }
};

struct BadRecipe {
    const char* recipe;
    double seconds;
    const char* errorMentions;
};

void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << '\'' << c.recipe << "' " << c.seconds << " s";
}

class RejectsBadRecipe : public GenerateSound, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(RejectsBadRecipe, FailsWithAMessageAndLeavesNoFile) {
    const BadRecipe& c = GetParam();
    std::string error;
    EXPECT_FALSE(generateSound(c.recipe, c.seconds, file("out.mp3").string(), error));
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(m_dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectsBadRecipe,
    ::testing::Values(BadRecipe{"whistle tune=1", 1.0, "unknown sound recipe"},
                      BadRecipe{"", 1.0, "empty"}, BadRecipe{"pluck set=7 string=1", 2.5, "set=7"},
                      BadRecipe{"pluck set=1 string=0", 2.5, "string=0"},
                      BadRecipe{"pluck set=1", 2.5, "missing string"},
                      BadRecipe{"melody guitar=5 note=1", 2.0, "guitar=5"},
                      BadRecipe{"melody guitar=1 note=x", 2.0, "note=x"},
                      BadRecipe{"ui kind=trumpet", 0.3, "kind must be one of"},
                      BadRecipe{"ui", 0.3, "kind must be one of"},
                      BadRecipe{"voice text=\"Hello", 2.0, "unclosed quote"},
                      BadRecipe{"voice", 2.0, "missing text"},
                      BadRecipe{"pluck set=1 set=2 string=1", 2.5, "repeated"},
                      BadRecipe{"pluck set=1 string=1", 0.0, "outside"},
                      BadRecipe{"pluck set=1 string=1", 31.0, "outside"},
                      // The words need well over a tenth of a second.
                      BadRecipe{"voice text=\"Pay the total amount with cash\"", 0.1,
                                "longer than"}));

TEST(ParseRecipe, QuotedValuesKeepTheirBlanksAndPunctuation) {
    Recipe r;
    std::string error;
    ASSERT_TRUE(parseRecipe("voice text=\"Oops! That is not, the amount\" speed=2", r, error))
        << error;
    EXPECT_EQ(r.kind, "voice");
    EXPECT_EQ(r.args.at("text"), "Oops! That is not, the amount");
    EXPECT_EQ(r.args.at("speed"), "2");
}

// One recipe of each family; the voice goes through festival (or espeak-ng) and sox.
const char* const kOnePerFamily[] = {"pluck set=3 string=2", "melody guitar=4 note=6",
                                     "ui kind=screw", "ui kind=sweep", "voice text=\"Well done!\""};

TEST_F(GenerateSound, SameRecipeGivesTheSameBytesOnAnyThread) {
    std::vector<std::vector<char>> first;
    for (const char* recipe : kOnePerFamily) {
        std::string error;
        ASSERT_TRUE(generateSound(recipe, 2.0, file("a.mp3").string(), error)) << error;
        first.push_back(readBytes(file("a.mp3")));
        EXPECT_GT(first.back().size(), 1000u) << recipe;
    }
    // All at once, each on its own thread, twice over, as the driver runs them.
    const int n = static_cast<int>(std::size(kOnePerFamily));
    const std::size_t runs = std::size(kOnePerFamily) * 2;
    std::vector<std::thread> threads;
    threads.reserve(runs);
    std::vector<std::string> errors(runs);
    std::vector<int> ok(runs, 0);
    for (int i = 0; i < 2 * n; ++i) {
        threads.emplace_back([&, i] {
            ok[i] = generateSound(kOnePerFamily[i % n], 2.0,
                                  file("t" + std::to_string(i) + ".mp3").string(), errors[i]);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 2 * n; ++i) {
        ASSERT_TRUE(ok[i]) << errors[i];
        EXPECT_EQ(readBytes(file("t" + std::to_string(i) + ".mp3")), first[i % n])
            << kOnePerFamily[i % n];
    }
}

TEST_F(GenerateSound, DifferentStringsDoNotShareTheirNoise) {
    std::string error;
    Rendered a, b;
    ASSERT_TRUE(renderSound("pluck set=4 string=2", 2.5, a, error)) << error;
    ASSERT_TRUE(renderSound("pluck set=1 string=2", 2.5, b, error)) << error;
    // Same pitch (B2) in both sets, so only the seeded pluck tells them apart.
    EXPECT_NE(a.samples, b.samples);
}

TEST(RenderedEnds, EveryFamilyStartsAndStopsWithoutAClick) {
    for (const char* recipe : kOnePerFamily) {
        Rendered r;
        std::string error;
        ASSERT_TRUE(renderSound(recipe, 2.0, r, error)) << error;
        ASSERT_EQ(r.samples.size(), static_cast<std::size_t>(samplesFor(2.0))) << recipe;
        // The first sample and the last ones come from zero, a step would be a click.
        EXPECT_LT(std::abs(r.samples.front()), 1e-3f) << recipe;
        float lastPeak = 0;
        for (std::size_t i = r.samples.size() - samplesFor(0.002); i < r.samples.size(); ++i) {
            lastPeak = std::max(lastPeak, std::abs(r.samples[i]));
        }
        EXPECT_LT(lastPeak, 0.01f) << recipe;
        EXPECT_EQ(r.samples.back(), 0.0f) << recipe;
    }
}

// Share of a sound's energy above 7 kHz, through two cascaded high-pass sections.
double highShareDb(const Buffer& x) {
    Biquad a = Biquad::highPass(7000, 0.707);
    Biquad b = Biquad::highPass(7000, 0.707);
    double all = 0, high = 0;
    for (const float s : x) {
        const double h = b.process(a.process(s));
        all += static_cast<double>(s) * s;
        high += h * h;
    }
    return 10 * std::log10(high / all);
}

TEST(UiSounds, NoneHasHarshHighs) {
    // Catches hiss from a filter that loses its state while swept, or a raw noise burst.
    for (const std::string& kind : uiKinds()) {
        Rendered r;
        std::string error;
        ASSERT_TRUE(renderSound("ui kind=" + kind, 0.4, r, error)) << error;
        EXPECT_LT(highShareDb(r.samples), -25.0) << kind;
    }
}

}  // namespace
}  // namespace fretbloom::sound
