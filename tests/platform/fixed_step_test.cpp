#include "engine/platform/sdl/fixed_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fretbloom::engine {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// Wall time of n ticks, rounded up to whole nanoseconds.
constexpr std::int64_t tick(int n) {
    return (kSecond * n + 59) / 60;
}

// Slices one second of wall time into `frames` presented frames that add up exactly.
int ticksOverOneSecond(int frames) {
    FixedStep step;
    int total = 0;
    std::int64_t given = 0;
    for (int i = 1; i <= frames; ++i) {
        const std::int64_t upTo = kSecond * i / frames;
        total += step.advance(upTo - given);
        given = upTo;
    }
    return total;
}

TEST(FixedStep, OneSecondIsSixtyTicksAtAnyRefreshRate) {
    for (int hz : {30, 59, 60, 61, 75, 120, 144, 240, 1000, 7919}) {
        EXPECT_EQ(ticksOverOneSecond(hz), 60) << hz << " frames a second";
    }
}

TEST(FixedStep, TenMinutesOfOddFramesLoseNoTick) {
    FixedStep step;
    std::int64_t total = 0;
    // 144 Hz frames are 6944444.4 ns: whole-nanosecond slices of 6944444 or 6944445 must
    // not drift.
    std::int64_t given = 0;
    for (std::int64_t i = 1; i <= std::int64_t{144} * 600; ++i) {
        const std::int64_t upTo = kSecond * i / 144;
        total += step.advance(upTo - given);
        given = upTo;
    }
    EXPECT_EQ(given, 600 * kSecond);
    EXPECT_EQ(total, 36000);
}

TEST(FixedStep, FramesShorterThanATickRunNoneUntilOneIsDue) {
    FixedStep step;
    EXPECT_EQ(step.advance(8'000'000), 0);
    EXPECT_EQ(step.advance(8'000'000), 0);
    EXPECT_EQ(step.advance(700'000), 1);  // 16.7 ms in all
    EXPECT_EQ(step.advance(0), 0);
}

TEST(FixedStep, AStallRunsAtMostFiveTicksAndDropsTheRest) {
    struct Case {
        std::int64_t stall;
        int ticks;
    };
    const std::vector<Case> cases = {
        {tick(4) - 1, 3}, {tick(4), 4}, {tick(5), 5},
        {tick(6), 5},     {kSecond, 5}, {kSecond * 3600, 5},
    };
    for (const Case& c : cases) {
        FixedStep step;
        EXPECT_EQ(step.advance(c.stall), c.ticks) << c.stall;
        // Dropped time is gone: the next ordinary frame runs one tick, not a backlog.
        EXPECT_LE(step.advance(kSecond / 60), 1) << c.stall;
    }
}

TEST(FixedStep, WaitingUntilTheNextTickRunsExactlyOne) {
    FixedStep step;
    step.advance(5'000'000);
    const std::int64_t wait = step.nanosUntilNextTick();
    EXPECT_GT(wait, 11'000'000);
    EXPECT_LT(wait, 12'000'000);
    EXPECT_EQ(step.advance(wait - 1), 0);
    EXPECT_EQ(step.advance(1), 1);
}

TEST(FixedStep, RestartForgetsTheTimeGatheredAndStartsMidTick) {
    FixedStep step;
    step.advance(16'000'000);
    step.restart();
    EXPECT_EQ(step.advance(8'000'000), 0);
    EXPECT_EQ(step.advance(400'000), 1);
}

TEST(FixedStep, FramesPacedAtSixtyWithJitterRunOneTickEach) {
    FixedStep step;
    step.restart();
    // Presents 16.67 ms apart, each up to 5 ms early or late.
    const std::int64_t jitter[] = {0, 5'000'000, -5'000'000, 3'000'000, -4'000'000, 4'000'000};
    std::int64_t given = 0;
    for (int i = 1; i <= 600; ++i) {
        const std::int64_t at = tick(i) + jitter[i % 6];
        ASSERT_EQ(step.advance(at - given), 1) << "frame " << i;
        given = at;
    }
}

}  // namespace
}  // namespace fretbloom::engine
