#include <gtest/gtest.h>

#include "engine/ease.h"

namespace fretbloom::engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheReferenceCurve) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, EaseValues,
    ::testing::Values(
        EaseCase{Ease::BackOut, 0.5f, 1.0877f}, EaseCase{Ease::BackIn, 0.5f, -0.0877f},
        EaseCase{Ease::ElasticOut, 0.1f, 1.25f}, EaseCase{Ease::ElasticOut, 0.5f, 1.015625f},
        EaseCase{Ease::BounceOut, 0.5f, 0.765625f}, EaseCase{Ease::SineIn, 0.5f, 0.2928932f},
        EaseCase{Ease::SineOut, 0.5f, 0.7071068f}, EaseCase{Ease::SineInOut, 0.25f, 0.1464466f},
        EaseCase{Ease::CircleIn, 0.5f, 0.1339746f}, EaseCase{Ease::CircleOut, 0.5f, 0.8660254f},
        EaseCase{Ease::BackInOut, 0.25f, 0.5f * -0.0877f},
        EaseCase{Ease::BounceIn, 0.5f, 1.0f - 0.765625f},
        // Worked out by hand from the formulas of the
        // engine's contract (p = 0.3), not by this code.
        EaseCase{Ease::ElasticIn, 0.5f, -0.015625f}, EaseCase{Ease::ElasticIn, 0.8f, -0.125f},
        EaseCase{Ease::ElasticIn, 0.9f, -0.25f}, EaseCase{Ease::ElasticInOut, 0.3f, -0.015625f},
        EaseCase{Ease::ElasticInOut, 0.45f, -0.125f}, EaseCase{Ease::ElasticInOut, 0.6f, 1.0625f},
        EaseCase{Ease::ElasticInOut, 0.8f, 0.9921875f},
        EaseCase{Ease::CircleInOut, 0.25f, 0.0669873f},
        EaseCase{Ease::CircleInOut, 0.75f, 0.9330127f}, EaseCase{Ease::BounceInOut, 0.2f, 0.11375f},
        EaseCase{Ease::BounceInOut, 0.4f, 0.34875f}, EaseCase{Ease::BounceInOut, 0.7f, 0.955f},
        EaseCase{Ease::BounceInOut, 0.9f, 0.97f}));

// The ends are exact by definition; a curve whose own formula does not meet them jumps there
// on the first or last tick. Just inside the ends (closer than the circles' steep ends need)
// every curve must already be there.
TEST(Ease, EveryCurveRunsIntoItsEndsWithoutAJump) {
    for (int e = 0; e <= static_cast<int>(Ease::CircleInOut); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(applyEase(ease, 1e-6f), 0.0f, 2e-3f) << e;
        EXPECT_NEAR(applyEase(ease, 1.0f - 1e-6f), 1.0f, 2e-3f) << e;
        EXPECT_EQ(applyEase(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(applyEase(ease, 1.0f), 1.0f) << e;
    }
}

// A looping action eases from a table: it must hold each tick's value bit for bit, for the
// right curve, period and length, and no table is made for an action too long for one.
TEST(Ease, ATableHoldsEachTicksValueOfItsOwnCurve) {
    for (int e = 0; e <= static_cast<int>(Ease::CircleInOut); ++e) {
        const auto ease = static_cast<Ease>(e);
        for (const float period : {0.3f, 0.45f}) {
            for (const int ticks : {1, 45, 60, 3600}) {
                const float* table = easeTable(ease, period, ticks);
                ASSERT_NE(table, nullptr) << e << " " << ticks;
                for (int i = 0; i <= ticks; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(ticks);
                    ASSERT_EQ(table[i], applyEase(ease, t, period))
                        << "curve " << e << " period " << period << " tick " << i << "/" << ticks;
                }
            }
        }
    }
    EXPECT_EQ(easeTable(Ease::SineInOut, 0.3f, 3601), nullptr);
    EXPECT_EQ(easeTable(Ease::SineInOut, 0.3f, 0), nullptr);
}

TEST(Ease, BackOutOvershootsToAboutOnePointOne) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, applyEase(Ease::BackOut, static_cast<float>(i) / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

}  // namespace
}  // namespace fretbloom::engine
