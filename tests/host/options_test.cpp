#include "host/options.h"

#include <gtest/gtest.h>

#include <string>

namespace fretbloom::host {
namespace {

struct OptionCase {
    std::string arg, value;
    bool taken;
};

// The desktop, the runner and the page read these alike; the page has no exceptions, so the
// edges of each range are where a reader written twice would drift.
TEST(SharedOptions, TakeTheWholeRangeAndNothingPastIt) {
    const OptionCase cases[] = {
        {"--seed", "18446744073709551615", true},
        {"--seed", "18446744073709551616", false},
        {"--seed", "0", true},
        {"--seed", "", false},
        {"--seed", "-3", false},
        {"--seed", "+3", false},
        {"--seed", "3x", false},
        {"--banner", "top", true},
        {"--banner", "bottom", true},
        {"--banner", "Top", false},
        {"--banner-scale", "1", true},
        {"--banner-scale", "0.25", true},
        {"--banner-scale", "0", false},
        {"--banner-scale", "1.01", false},
        {"--banner-scale", "nan", false},
        {"--banner-scale", "1e-40", false},
        {"--banner-scale", "0.5x", false},
        {"--banner-scale", "", false},
    };
    for (const OptionCase& c : cases) {
        HostOptions options;
        std::string error;
        EXPECT_EQ(readSharedOption(c.arg, c.value, options, error), c.taken)
            << c.arg << " '" << c.value << "'";
        EXPECT_EQ(error.empty(), c.taken) << c.arg << " '" << c.value << "': " << error;
    }
    HostOptions options;
    std::string error;
    ASSERT_TRUE(readSharedOption("--seed", "18446744073709551615", options, error));
    EXPECT_EQ(options.seed, 18446744073709551615u);
    ASSERT_TRUE(readSharedOption("--banner-scale", "0.25", options, error));
    EXPECT_FLOAT_EQ(options.bannerScale, 0.25f);
}

}  // namespace
}  // namespace fretbloom::host
