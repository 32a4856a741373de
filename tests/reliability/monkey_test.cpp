// The monkey's promise that a seed replays its failure exactly: the same seed gives the same
// run, event for event and line for line, and another seed another run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/reliability/monkey.h"
#include "tests/temp_dir.h"

namespace fbrel {
namespace {

std::string traceOf(std::uint64_t seed, const std::optional<ScreenId>& from,
                    const fbtest::TempDir& dir, MonkeyResult& result) {
    MonkeyConfig config;
    config.seed = seed;
    config.from = from;
    config.events = 3000;
    config.resourcesDir = FB_RESOURCES_DIR;
    config.tracePath = (dir.path() / ("trace-" + std::to_string(seed))).string();
    result = runMonkey(config);
    std::ifstream in(config.tracePath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MonkeyReplay : public ::testing::TestWithParam<std::optional<ScreenId>> {};

TEST_P(MonkeyReplay, ASeedGivesTheSameRunEveryTimeAndAnotherSeedAnother) {
    const fbtest::TempDir dir("monkey");
    MonkeyResult first, again, other;
    const std::string a = traceOf(77, GetParam(), dir, first);
    const std::string b = traceOf(77, GetParam(), dir, again);
    const std::string c = traceOf(78, GetParam(), dir, other);
    ASSERT_TRUE(first.ok) << first.failure;
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_EQ(first.sessions, again.sessions);
    EXPECT_NE(a, c);
}

INSTANTIATE_TEST_SUITE_P(FromLaunchAndFromTheShop, MonkeyReplay,
                         ::testing::Values(std::nullopt, ScreenId::GuitarShop),
                         [](const auto& test) { return startName(test.param); });

}  // namespace
}  // namespace fbrel
