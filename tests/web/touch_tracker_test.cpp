/*
 * Checks how the tracker turns browser pointers into numbered touches at design points: the
 * scaling, the order and reuse of ids, and what it leaves out. Except for the scaling test, the
 * tests set no view size and expect a 1024 by 768 view, where x is kept and y becomes 768 - y, so
 * a pointer at y 668 is expected at 100.
 */
#include "engine/platform/web/touch_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace fretbloom::engine {
namespace {

struct Seen {
    int id;
    float x, y;
};

// The order counts, as points are compared index by index. The size is asserted first because a
// shorter result would be read past its end.
void expectPoints(const std::vector<TouchPoint>& got, const std::vector<Seen>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].id, want[i].id) << i;
        EXPECT_NEAR(got[i].location.x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(got[i].location.y, want[i].y, 1e-3) << i;
    }
}

TEST(TouchTracker, CssPixelsOfAnyViewStretchToDesignPointsYUp) {
    struct Case {
        float width, height, x, y, wantX, wantY;
    } cases[] = {
        {1024, 768, 0, 0, 0, 768},         {1024, 768, 276, 524, 276, 244},
        {2048, 1536, 552, 1048, 276, 244}, {800, 1280, 400, 1280, 512, 0},
        {1280, 720, 1280, 360, 1024, 384},
    };
    // Each axis scales by itself: in the 800 by 1280 view, x 400 becomes 400 * 1024 / 800 = 512,
    // while y 1280 becomes 768 from the top, which is 0 once flipped.
    for (const Case& c : cases) {
        TouchTracker t;
        t.setViewSize(c.width, c.height);
        const Vec2 at = t.toDesign(c.x, c.y);
        EXPECT_FLOAT_EQ(at.x, c.wantX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(at.y, c.wantY) << c.width << "x" << c.height;
    }
}

TEST(TouchTracker, FingersThatChangeTogetherArriveFirstDownFirstWhateverTheirBrowserIds) {
    TouchTracker t;
    // The browser lists changed touches by its own identifiers, not by when they went down.
    const Pointer first{17, 100, 668};
    expectPoints(t.down({&first, 1}), {{1, 100, 100}});
    const Pointer second{3, 200, 568};
    expectPoints(t.down({&second, 1}), {{2, 200, 200}});
    // Pointer 17 went down first and holds id 1, so it must come back ahead of 3 although it is
    // listed second here.
    const Pointer both[] = {{3, 210, 558}, {17, 110, 658}};
    expectPoints(t.move(both), {{1, 110, 110}, {2, 210, 210}});
    expectPoints(t.up(both), {{1, 110, 110}, {2, 210, 210}});
    EXPECT_EQ(t.activeTouches(), 0u);
}

TEST(TouchTracker, TheMouseIsTouchZeroAndFingersTakeTheLowestFreeId) {
    TouchTracker t;
    const Pointer mouse{TouchTracker::kMouse, 0, 768};
    const Pointer a{5, 0, 768}, b{6, 0, 768}, c{7, 0, 768};
    expectPoints(t.down({&mouse, 1}), {{0, 0, 0}});
    expectPoints(t.down({&a, 1}), {{1, 0, 0}});
    expectPoints(t.down({&b, 1}), {{2, 0, 0}});
    // Finger b still holds 2, so the next finger must fill the gap at 1 rather than go on to 3.
    expectPoints(t.up({&a, 1}), {{1, 0, 0}});
    expectPoints(t.down({&c, 1}), {{1, 0, 0}});  // 1 is free again
}

TEST(TouchTracker, PointersItDoesNotKnowAreLeftOutAndARepeatedDownIsIgnored) {
    TouchTracker t;
    const Pointer known{1, 10, 758};
    const Pointer stranger{9, 50, 50};
    EXPECT_TRUE(t.move({&stranger, 1}).empty());
    EXPECT_TRUE(t.up({&stranger, 1}).empty());
    expectPoints(t.down({&known, 1}), {{1, 10, 10}});
    EXPECT_TRUE(t.down({&known, 1}).empty());
    // Leaving out goes pointer by pointer: the stranger is dropped and the known one still ends,
    // under the id its first down gave it.
    const Pointer mixed[] = {stranger, known};
    expectPoints(t.up(mixed), {{1, 10, 10}});
}

TEST(TouchTracker, AfterTheFingersAreForgottenTheirLaterEventsAreIgnoredAndIdsStartAgain) {
    TouchTracker t;
    const Pointer a{2, 30, 738}, b{8, 20, 748};
    t.down({&a, 1});
    t.down({&b, 1});
    t.releaseAll();
    EXPECT_EQ(t.activeTouches(), 0u);
    EXPECT_TRUE(t.move({&a, 1}).empty());
    EXPECT_TRUE(t.up({&b, 1}).empty());
    // This pointer was touch 2 before the release; getting 1 now shows that the numbering began
    // again.
    expectPoints(t.down({&b, 1}), {{1, 20, 20}});
}

}  // namespace
}  // namespace fretbloom::engine
