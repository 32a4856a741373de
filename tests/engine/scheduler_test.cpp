/*
 * Checks in which exact frame the engine runs timers, per-frame updates and actions, and in what
 * order. Tests hang nodes on the fixture's scene, schedule callbacks with delays in seconds, and
 * call advance(n) to run n frames of 1/60 s. The callbacks note the frame count or append to a
 * string, which is compared with numbers worked out by hand: half a second is frame 30. Callbacks
 * capture locals by reference, so their frames must run inside the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

class Timers : public EngineTest {
  protected:
    Node* owner() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // The frame in which the callback ran, or 0.
    std::uint64_t fired = 0;
};

struct DelayCase {
    float delay;
    std::uint64_t frame;
};

class OneShotDelays : public Timers, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(OneShotDelays, FireOnTheTickTheDelayRoundsUpTo) {
    Node* n = owner();
    n->scheduleOnce([&] { fired = eng().frameCount(); }, GetParam().delay, "t");
    // Five frames past the expected one: fired keeps the last run, so a timer that is late or runs
    // twice within them fails too.
    advance(static_cast<int>(GetParam().frame) + 5);
    EXPECT_EQ(fired, GetParam().frame);
}

// The frame is the delay times 60, rounded up but never below 1: 0.001 s is 0.06 tick and fires in
// frame 1, as does 0. The float 0.6f lies a hair above 0.6, so a strict round-up of the exact
// product would give 37, not 36.
INSTANTIATE_TEST_SUITE_P(Table, OneShotDelays,
                         ::testing::Values(DelayCase{5.1f, 306}, DelayCase{0.6f, 36},
                                           DelayCase{0.0f, 1}, DelayCase{0.001f, 1},
                                           DelayCase{1.8f, 108}, DelayCase{0.5f, 30}));

TEST_F(Timers, SchedulingAKeyTwiceKeepsOneTimerAndItsCountdown) {
    Node* n = owner();
    int calls = 0;
    n->scheduleOnce([&] { ++calls; }, 1.0f, "k");
    advance(30);
    // The timer keeps its first callback too: it fires in frame 60 and adds 1, not 100. The last
    // 60 frames pass frame 90, where a countdown begun afresh would have ended.
    n->scheduleOnce([&] { calls += 100; }, 1.0f, "k");
    advance(30);
    EXPECT_EQ(calls, 1);
    advance(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(eng().scheduler().timerCount(), 0u);
}

TEST_F(Timers, RepeatingTimerTakesTheNewIntervalWhenScheduledAgain) {
    Node* n = owner();
    std::vector<std::uint64_t> at;
    n->schedule([&] { at.push_back(eng().frameCount()); }, 1.0f, -1, 0.5f, "r");
    advance(31);
    // The empty callback is not taken over: the first one still records 90 and 120.
    n->schedule([&] {}, 0.5f, -1, 0.0f, "r");
    advance(90);
    // The running countdown is kept; the new interval counts from the next firing.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{30, 90, 120}));
}

TEST_F(Timers, RepeatCountAndFirstDelay) {
    Node* n = owner();
    std::vector<std::uint64_t> at;
    // Repeat 2 means two firings after the first: 4 s is frame 240, then 180 frames apart up to
    // 600. A fourth would fall in frame 780, well inside the 1000.
    n->schedule([&] { at.push_back(eng().frameCount()); }, 3.0f, 2, 4.0f, "idle");
    advance(1000);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{240, 420, 600}));
}

TEST_F(Timers, DueTimersFireInTheOrderTheyWereFirstScheduled) {
    Node* a = owner();
    Node* b = owner();
    std::string order;
    b->scheduleOnce([&] { order += "b"; }, 0.5f, "x");
    a->scheduleOnce([&] { order += "a"; }, 0.5f, "x");
    a->scheduleOnce([&] { order += "c"; }, 0.5f, "y");
    advance(30);
    EXPECT_EQ(order, "bac");
}

TEST_F(Timers, ATimerScheduledFromACallbackFirstCountsInTheNextFrame) {
    Node* n = owner();
    n->scheduleOnce([&] { n->scheduleOnce([&] { fired = eng().frameCount(); }, 0.0f, "inner"); },
                    0.1f, "outer");
    advance(10);
    // The outer timer fires in frame 6; even a zero delay waits for frame 7.
    EXPECT_EQ(fired, 7u);
}

TEST_F(Timers, UnschedulingItselfOrAnotherFromACallbackIsSafe) {
    Node* n = owner();
    int a = 0, b = 0;
    // Both timers are due in frame 6 and a comes first, so b has to be skipped in the very pass
    // that was about to run it.
    n->schedule(
        [&] {
            ++a;
            n->unschedule("a");
            n->unschedule("b");
        },
        0.1f, -1, 0.0f, "a");
    n->schedule([&] { ++b; }, 0.1f, -1, 0.0f, "b");
    advance(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(Timers, StandStillWhileFramesStopAndResumeWithTheTicksLeft) {
    Node* n = owner();
    n->scheduleOnce([&] { fired = eng().frameCount(); }, 5.1f, "levelRedirect");
    advance(100);
    eng().director().stopAnimation();
    advance(1000);  // background: no frame runs at all
    EXPECT_EQ(fired, 0u);
    EXPECT_EQ(eng().frameCount(), 100u);
    eng().director().startAnimation();
    // 100 frames are used up and 206 are left, so 205 more stay silent and the next one fires.
    advance(205);
    EXPECT_EQ(fired, 0u);
    advance(1);
    EXPECT_EQ(fired, 306u);
}

TEST_F(Timers, TimersOfARemovedNodeStopForGood) {
    Node* n = owner();
    n->scheduleOnce([&] { fired = 1; }, 0.2f, "t");
    n->scheduleUpdate();
    advance(5);
    n->removeFromParent(true);
    advance(30);
    EXPECT_EQ(fired, 0u);
    EXPECT_EQ(eng().scheduler().timerCount(), 0u);
}

class Counter : public Node {
  public:
    int updates = 0;
    void update(float dt) override {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        ++updates;
        if (updates == 3) unscheduleUpdate();
    }
};

TEST_F(Timers, PerFrameCallbackRunsEachFrameUntilItUnschedulesItself) {
    auto* c = makeNode<Counter>();
    scene->addChild(c);
    c->scheduleUpdate();
    c->scheduleUpdate();  // twice is still once a frame
    advance(10);
    EXPECT_EQ(c->updates, 3);
}

// A node whose per-frame callback runs a hook, so an update can end the application.
class Hooked : public Node {
  public:
    std::function<void()> hook;
    void update(float) override { hook(); }
};

struct EndCase {
    std::string ender;  // the step whose first callback ends the application
    std::string heard;  // every callback that ran, in order
};

class EndInsideAStep : public Timers, public ::testing::WithParamInterface<EndCase> {};

// Two callbacks of each kind are due in frame 3; whichever ends the application, nothing
// after it runs: neither its twin nor the steps behind it.
TEST_P(EndInsideAStep, RunsNothingAfterIt) {
    std::string heard;
    auto mark = [&](const std::string& what) {
        heard += what;
        if (what == GetParam().ender) eng().director().end();
    };
    Node* first = owner();
    Node* second = owner();
    first->runAction(
        actions::sequence(actions::delay(0.05f), actions::callFunc([&] { mark("action"); })));
    second->runAction(
        actions::sequence(actions::delay(0.05f), actions::callFunc([&] { mark("A"); })));
    // u1 counts the frames and u2 only reads the count, so u1 has to be scheduled first; the other
    // way round u2 would see 3 a frame late.
    int frames = 0;
    auto* u1 = makeNode<Hooked>();
    auto* u2 = makeNode<Hooked>();
    u1->hook = [&] {
        if (++frames == 3) mark("update");
    };
    u2->hook = [&] {
        if (frames == 3) mark("U");
    };
    scene->addChild(u1);
    scene->addChild(u2);
    u1->scheduleUpdate();
    u2->scheduleUpdate();
    first->scheduleOnce([&] { mark("timer"); }, 0.05f, "t1");
    second->scheduleOnce([&] { mark("T"); }, 0.05f, "t2");
    advance(5);
    EXPECT_EQ(heard, GetParam().heard);
}

// The strings fix the order in a frame: actions, then updates, then timers, and within each the
// first scheduled first. The ender also names the test case.
INSTANTIATE_TEST_SUITE_P(Table, EndInsideAStep,
                         ::testing::Values(EndCase{"action", "action"},
                                           EndCase{"update", "actionAupdate"},
                                           EndCase{"timer", "actionAupdateUtimer"}),
                         [](const auto& row) { return row.param.ender; });

}  // namespace
}  // namespace fretbloom::engine
