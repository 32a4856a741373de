/*
 * Checks the engine's actions (moves, jumps, fades, turns and the sequence, spawn, repeat and ease
 * wrappers round them) by exact tick counts at 60 ticks a second. One group steps an action by
 * hand on a free-standing node through start, step and isDone, where step returns the ticks it did
 * not use. The other hands the action to a node in the fixture's scene with runAction and lets
 * advance(n) run n frames of one tick each. A shared table of cases feeds both groups, so the
 * scene's stepping is held to the same results as direct stepping. The tests after it pin down
 * single rules, up to stopping or removing a node from inside a callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

using namespace actions;
using testing::EngineTest;

// The fixture's advance reaches a node through its scene, so the helper adds each node there
// before a test gives it actions.
class Actions : public EngineTest {
  protected:
    Node* addNode(Vec2 at = {0, 0}) {
        Node* n = Node::create();
        n->setPosition(at);
        scene->addChild(n);
        return n;
    }
};

struct DurationCase {
    float seconds;
    int ticks;
};

// Needs no scene, because the conversion from seconds to ticks depends on its argument alone.
class Durations : public ::testing::TestWithParam<DurationCase> {};

// Any part of a tick counts as a whole one, so 0.001 s gives 1, yet float error must not add a
// tick. 0.1f lies slightly above a tenth, so its exact product with 60 is just over 6 and a bare
// ceiling would give 7 instead of 6. A negative length counts as 0.
TEST_P(Durations, RoundUpToWholeTicksWithoutFloatCreep) {
    EXPECT_EQ(secondsToTicks(GetParam().seconds), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Table, Durations,
                         ::testing::Values(DurationCase{0.0f, 0}, DurationCase{0.001f, 1},
                                           DurationCase{0.1f, 6}, DurationCase{0.6f, 36},
                                           DurationCase{5.1f, 306}, DurationCase{1.0f / 60.0f, 1},
                                           DurationCase{0.3f, 18}, DurationCase{-1.0f, 0}));

// What an action leaves on its node, to compare two ways of stepping the same action.
struct NodeState {
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    bool visible;
    // Compares the floats exactly, with no tolerance, so two ways of stepping agree only if they
    // arrive at the very same values.
    bool operator==(const NodeState&) const = default;
};

NodeState stateOf(const Node& n) {
    return {n.position(), n.scaleX(), n.scaleY(), n.rotation(), n.opacity(), n.isVisible()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NodeState; a failed comparison then prints the fields by name.
void PrintTo(const NodeState& s, std::ostream* os) {
    *os << "pos=(" << s.position.x << "," << s.position.y << ") scale=(" << s.scaleX << ","
        << s.scaleY << ") rot=" << s.rotation << " opacity=" << s.opacity
        << " visible=" << s.visible;
}

struct StepCase {
    const char* name;
    // A factory rather than an action, because an action carries its own progress and each run
    // needs a fresh one.
    std::function<ActionPtr()> make;
    int ticks;  // its whole length; for a repeat without end, how long the case runs
    // An endless action is never done and uses up whatever ticks it is given, so it hands back 0.
    bool endless = false;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

// The same action stepped a tick at a time, in one step of n ticks, and past its end must
// leave the same node behind, end on its last tick and hand back exactly the ticks it did not
// use: a composite that keeps its leftover or restarts a pass a tick late shows here.
class Stepping : public ::testing::TestWithParam<StepCase> {
  protected:
    struct Run {
        // Declared before the action, so it is destroyed after it and the action's target outlives
        // the action.
        std::unique_ptr<Node> node = std::make_unique<Node>();
        ActionPtr action;
        explicit Run(const StepCase& c) : action(c.make()) {
            // Set before start, so relative moves set out from a point other than the origin and a
            // lost start position shows.
            node->setPosition(10, 20);
            action->start(node.get());
        }
    };
};

// Three runs of the same case are compared: single ticks, two big steps that meet at the half, and
// one step 7 ticks too long. With 15 ticks the halves are 7 and 8; with three passes of 6 ticks
// the half falls at 9, in the middle of the second pass.
TEST_P(Stepping, ByOneTickByNTicksAndPastTheEndAgree) {
    const StepCase& c = GetParam();
    const int half = c.ticks / 2;
    Run single(c), halves(c), past(c);
    NodeState atHalf{};
    for (int i = 1; i <= c.ticks; ++i) {
        // Asked before each step, the last one included, so an action that ends a tick early fails
        // here, and the check after the loop catches one that ends late.
        ASSERT_FALSE(single.action->isDone()) << "done before tick " << i;
        EXPECT_EQ(single.action->step(1), 0) << "tick " << i;
        if (i == half) atHalf = stateOf(*single.node);
    }
    EXPECT_EQ(single.action->isDone(), !c.endless);

    EXPECT_EQ(halves.action->step(half), 0);
    EXPECT_EQ(stateOf(*halves.node), atHalf);
    EXPECT_EQ(halves.action->step(c.ticks - half), 0);
    EXPECT_EQ(stateOf(*halves.node), stateOf(*single.node));

    EXPECT_EQ(past.action->step(c.ticks + 7), c.endless ? 0 : 7);
    EXPECT_EQ(past.action->isDone(), !c.endless);
    // An endless action has really moved on for the 7 extra ticks, so its state is not comparable
    // with the single-tick run.
    if (!c.endless) {
        EXPECT_EQ(stateOf(*past.node), stateOf(*single.node));
    }
}

// The tick count of a case is the sum of its parts after each is rounded: "spawn then more" takes
// the longer of 6 and 3 ticks, then 6 more, giving 12. The endless cases stop part way through a
// loop: 130 ticks of the 60-tick there-and-back move are two loops and 10 ticks. A new case needs
// a name that stays unique once caseName has replaced its blanks.
const StepCase kStepCases[] = {
    StepCase{"move",
             [] {
                 return moveBy(0.5f, {30, 0});
             },
             30},
    StepCase{"jump",
             [] {
                 return jumpBy(0.5f, {30, 0}, 40, 2);
             },
             30},
    StepCase{"rotate", [] { return rotateTo(0.3f, 90); }, 18},
    StepCase{"fade", [] { return fadeTo(0.25f, 40); }, 15},
    StepCase{"sequence",
             [] {
                 return sequence(moveBy(0.1f, {6, 0}), scaleTo(0.1f, 2), hide());
             },
             12},
    StepCase{
        "spawn then more",
        [] {
            return sequence(spawn(moveBy(0.1f, {6, 0}), fadeTo(0.05f, 0)), moveBy(0.1f, {0, 6}));
        },
        12},
    StepCase{"repeat",
             [] {
                 return repeat(moveBy(0.1f, {6, 0}), 3);
             },
             18},
    StepCase{"repeat of a sequence",
             [] {
                 return repeat(sequence(delay(0.05f), moveBy(0.05f, {3, 3})), 4);
             },
             24},
    StepCase{"repeat inside a sequence",
             [] {
                 return sequence(repeat(rotateBy(0.05f, 10), 2), moveBy(0.1f, {0, 9}));
             },
             12},
    StepCase{"repeat forever",
             [] {
                 return repeatForever(sequence(moveBy(0.1f, {6, 0}), moveBy(0.05f, {0, 3})));
             },
             40, true},
    StepCase{"eased move",
             [] {
                 return ease(Ease::SineInOut, moveBy(0.5f, {30, 0}));
             },
             30},
    StepCase{"ease over a sequence runs un-eased",
             [] {
                 return ease(Ease::BackOut, sequence(moveBy(0.1f, {6, 0}), fadeOut(0.1f)));
             },
             12},
    StepCase{"nested eases",
             [] {
                 return ease(Ease::BackOut, ease(Ease::SineIn, moveBy(0.5f, {30, 0})));
             },
             30},
    StepCase{"eased there and back forever",
             [] {
                 return repeatForever(sequence(ease(Ease::SineInOut, scaleTo(0.25f, 1.5f)),
                                               ease(Ease::SineInOut, scaleTo(0.25f, 1.0f))));
             },
             40, true},
    // The looping moves, fades and turns that the runner steps as plain tracks, over several
    // of their loops.
    StepCase{"eased move there and back forever",
             [] {
                 return repeatForever(sequence(ease(Ease::SineInOut, moveBy(0.5f, {37, -21})),
                                               ease(Ease::SineInOut, moveBy(0.5f, {-37, 21}))));
             },
             130, true},
    StepCase{"fade there and back forever",
             [] { return repeatForever(sequence(fadeTo(0.3f, 96), fadeTo(0.3f, 255))); }, 80, true},
    StepCase{"turn forever", [] { return repeatForever(rotateBy(0.4f, 360)); }, 80, true},
};

// GoogleTest refuses blanks and punctuation in a test name, so each such character becomes an
// underscore. The cast is needed because isalnum is undefined for a negative char.
std::string caseName(const ::testing::TestParamInfo<StepCase>& c) {
    std::string name = c.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, Stepping, ::testing::ValuesIn(kStepCases), caseName);

// Mid-way through a leaf the runner steps only that leaf, so a node in the running scene must
// pass through exactly the states of the whole action stepped a tick at a time.
class RunnerStepping : public Actions, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RunnerStepping, ANodeInTheSceneMatchesTheWholeActionEveryFrame) {
    const StepCase& c = GetParam();
    Node* n = addNode({10, 20});
    n->runAction(c.make());
    Node reference;
    reference.setPosition(10, 20);
    ActionPtr whole = c.make();
    whole->start(&reference);
    // The five frames past the end show that a finished action no longer touches its node; the
    // reference is simply left as it ended.
    for (int frame = 1; frame <= c.ticks + 5; ++frame) {
        advance(1);
        if (!whole->isDone()) whole->step(1);
        ASSERT_EQ(stateOf(*n), stateOf(reference)) << "frame " << frame;
    }
    EXPECT_EQ(n->numberOfRunningActions(), c.endless ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerStepping, ::testing::ValuesIn(kStepCases), caseName);

// The move covers 1 unit a tick and was added first, so in frame 20 it steps to 20 before the
// other action's delay runs out and stops it. The remaining 10 frames must add nothing.
TEST_F(Actions, AnActionStoppedMidWayThroughALeafStaysWhereItStopped) {
    Node* n = addNode();
    Action* move = n->runAction(repeatForever(moveBy(1.0f, {60, 0})));
    n->runAction(sequence(delay(20.0f / 60.0f), callFunc([&] { n->stopAction(move); })));
    advance(30);
    EXPECT_FLOAT_EQ(n->position().x, 20.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(Actions, ACopyKeepsItsEaseAndAnEasedActionHasNoReverse) {
    const ActionPtr eased = ease(Ease::SineIn, moveBy(1.0f, {60, 0}));
    Node* n = addNode();
    n->runAction(eased->clone());
    advance(30);
    // Half way through, a sine ease-in has covered 1 - cos(pi/4), about 0.293 of the way, so x is
    // near 17.6; a clone that lost its ease would stand at 30.
    EXPECT_NEAR(n->position().x, 60.0 * (1.0 - std::cos(std::acos(-1.0) / 4)), 1e-3);
    EXPECT_EQ(eased->reverse(), nullptr);
}

// The ease is dropped but the sequence inside still runs to its end in 6 ticks, callback included.
// The first and the last match of the note being at the same place proves that it was written just
// once.
TEST_F(Actions, AnEaseOverASequenceIsRefusedWithOneNoteAndStillRunsItAll) {
    Node* n = addNode();
    bool called = false;
    n->runAction(
        ease(Ease::BackOut, sequence(moveBy(0.1f, {6, 0}), callFunc([&] { called = true; }))));
    advance(6);
    EXPECT_FLOAT_EQ(n->position().x, 6.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    const std::string t = trace();
    ASSERT_NE(t.find(" note ease: "), std::string::npos) << t;
    EXPECT_EQ(t.find(" note ease: "), t.rfind(" note ease: ")) << t;
}

TEST_F(Actions, MoveEndsExactlyOnItsLastTickNotBefore) {
    Node* n = addNode();
    n->runAction(moveTo(0.5f, {300, 0}));
    advance(1);  // started this frame's predecessor: first advance now
    advance(28);
    // After 29 of 30 ticks the node is at about 290; the next frame must both land it on 300 and
    // take the action off the node.
    EXPECT_LT(n->position().x, 300.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    advance(1);
    EXPECT_FLOAT_EQ(n->position().x, 300.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    advance(5);
    EXPECT_FLOAT_EQ(n->position().x, 300.0f);
}

// Steps without length, delay(0) among them, use no ticks, so the sequence passes through all six
// in a single frame and in order: the final show wins over the earlier hide.
TEST_F(Actions, ASequenceOfInstantStepsRunsInOneFrame) {
    Node* n = addNode();
    std::vector<int> calls;
    n->runAction(sequence(callFunc([&] { calls.push_back(1); }), place({5, 6}), hide(),
                          callFunc([&] { calls.push_back(2); }), delay(0), show()));
    advance(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(n->position(), Vec2(5, 6));
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// The callback adds a one-tick move while the node's actions are being stepped. If the newcomer
// were stepped in that same frame, x would already be 10 after the first advance.
TEST_F(Actions, AnActionStartedDuringAFrameFirstAdvancesInTheNext) {
    Node* n = addNode();
    n->runAction(callFunc([&] { n->runAction(moveBy(1.0f / 60.0f, {10, 0})); }));
    advance(1);
    EXPECT_FLOAT_EQ(n->position().x, 0.0f);
    advance(1);
    EXPECT_FLOAT_EQ(n->position().x, 10.0f);
}

TEST_F(Actions, ASequenceHandsLeftoverTimeToTheNextStepSoTheTotalIsExact) {
    Node* n = addNode();
    bool done = false;
    n->runAction(
        sequence(moveBy(0.1f, {6, 0}), moveBy(0.1f, {0, 6}), callFunc([&] { done = true; })));
    // Two moves of 6 ticks and an instant callback fit 12 frames exactly; one tick lost at a joint
    // would leave done false.
    advance(12);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->position(), Vec2(6, 6));
}

TEST_F(Actions, RepeatForeverRestartsWithoutLosingATick) {
    Node* n = addNode();
    int passes = 0;
    n->runAction(repeatForever(sequence(delay(0.1f), callFunc([&] { ++passes; }))));
    // Each pass takes 6 ticks, so 60 frames hold 10. Losing a tick at each restart would stretch
    // later passes to 7 and leave only 8.
    advance(60);
    EXPECT_EQ(passes, 10);
}

// A pass that uses no ticks would never exhaust the frame's time, so the repeat has to stop after
// one pass and wait for the next frame.
TEST_F(Actions, RepeatForeverOfAZeroLengthPassRunsOncePerFrame) {
    Node* n = addNode();
    int passes = 0;
    n->runAction(repeatForever(callFunc([&] { ++passes; })));
    advance(3);
    EXPECT_EQ(passes, 3);
}

TEST_F(Actions, JumpOfNegativeHeightDipsBelowTheLineAtItsMiddle) {
    Node* n = addNode({291, 628});
    n->runAction(jumpTo(0.5f, {291, 449}, -300, 1));
    advance(15);  // 15 of 30 ticks: f = 0.5
    EXPECT_NEAR(n->position().y, 628 + (449 - 628) * 0.5f - 300.0f, 0.01f);
    advance(15);
    EXPECT_FLOAT_EQ(n->position().y, 449.0f);
}

TEST_F(Actions, JumpWithSeveralHopsReturnsToTheLineBetweenThem) {
    Node* n = addNode({0, 0});
    n->runAction(jumpBy(1.0f, {60, 0}, 100, 2));
    advance(30);  // half way: the end of the first hop
    EXPECT_NEAR(n->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(n->position().x, 30.0f, 1e-3f);
    // Tick 45 is the middle of the second 30-tick hop, where it stands at its full height again.
    advance(15);
    EXPECT_NEAR(n->position().y, 100.0f, 1e-3f);
}

struct RotateCase {
    float from;
    float to;
    float mid;
    float end;
};

class RotateTo : public Actions, public ::testing::WithParamInterface<RotateCase> {};

// The expected values follow from reducing the start to its remainder by 360, sign kept, and then
// correcting the difference by one turn if it exceeds 180 either way. From 10 to 350 the
// difference 340 becomes -20, so the turn ends at -10. From 360 to 720 the start becomes 0 and 720
// drops to 360, which leaves a full turn. The end angle is not wrapped: 350 to 10 finishes at 370.
TEST_P(RotateTo, TakesTheShortWayFromTheCurrentTurn) {
    const RotateCase c = GetParam();
    Node* n = addNode();
    n->setRotation(c.from);
    n->runAction(rotateTo(1.0f, c.to));
    advance(30);
    EXPECT_NEAR(n->rotation(), c.mid, 1e-3f);
    advance(30);
    EXPECT_NEAR(n->rotation(), c.end, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotateTo,
    ::testing::Values(RotateCase{360, 720, 180, 360},  // one full clockwise turn
                      RotateCase{0, 90, 45, 90}, RotateCase{10, 350, 0, -10},
                      RotateCase{-350, 0, -355, -360}, RotateCase{350, 10, 360, 370}));

TEST_F(Actions, EasedMoveOvershootsWithBackOut) {
    Node* n = addNode();
    n->runAction(ease(Ease::BackOut, moveTo(1.0f, {100, 0})));
    float peak = 0;
    // The overshoot happens on the way and is gone by the end, so the peak has to be sampled every
    // frame; the 61st frame is one past the end.
    for (int i = 0; i < 61; ++i) {
        advance(1);
        peak = std::max(peak, n->position().x);
    }
    EXPECT_GT(peak, 109.0f);
    EXPECT_FLOAT_EQ(n->position().x, 100.0f);
}

TEST_F(Actions, SpawnRunsTogetherAndEndsWithItsLongestPart) {
    Node* n = addNode();
    bool after = false;
    n->runAction(sequence(spawn(moveBy(0.5f, {30, 0}), scaleTo(0.25f, 2.0f)),
                          callFunc([&] { after = true; })));
    // By frame 16 the 15-tick scale is over but the 30-tick move is not, so the callback must
    // still wait.
    advance(16);
    EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
    EXPECT_FALSE(after);
    advance(15);
    EXPECT_FLOAT_EQ(n->position().x, 30.0f);
    EXPECT_TRUE(after);
}

TEST_F(Actions, ReverseUndoesARelativeSequence) {
    Node* n = addNode({10, 10});
    auto there = sequence(moveBy(0.1f, {20, 0}), scaleBy(0.1f, 2.0f), rotateBy(0.1f, 90));
    // Taken before the sequence is moved into the outer one, since there is empty after that.
    auto back = there->reverse();
    ASSERT_NE(back, nullptr);
    n->runAction(sequence(std::move(there), std::move(back)));
    // Each direction takes 18 ticks, so the round trip of 36 is over with 4 frames to spare.
    advance(40);
    EXPECT_EQ(n->position(), Vec2(10, 10));
    EXPECT_FLOAT_EQ(n->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(n->rotation(), 0.0f);
    // A move to a fixed point gives no reverse, so callers have to check for null.
    EXPECT_EQ(moveTo(1, {0, 0})->reverse(), nullptr);
}

TEST_F(Actions, FadesStartFromTheOpacityTheyFind) {
    Node* n = addNode();
    n->runAction(repeat(sequence(fadeOut(0.1f), fadeIn(0.1f), fadeOut(0.1f)), 2));
    // One pass is three fades of 6 ticks, so frame 18 ends the first pass; the second spends
    // frames 19 to 24 fading out and 25 to 30 fading in.
    advance(18);
    EXPECT_EQ(n->opacity(), 0);
    advance(6);  // second pass begins from 0: its fade out stays at 0
    EXPECT_EQ(n->opacity(), 0);
    advance(6);
    EXPECT_EQ(n->opacity(), 255);
}

TEST_F(Actions, FrameAnimationShowsEachFrameForItsTime) {
    Sprite* s = Sprite::create("a.png");
    scene->addChild(s);
    s->runAction(animate({"a.png", "b.png", "c.png"}, 0.3f, -1));
    // This one frame shifts the later checks to ticks 19, 37 and 55, each just past an 18-tick
    // picture change. The last finds the first picture again, because a count of -1 keeps the
    // animation going round.
    advance(1);
    EXPECT_EQ(s->picture(), "a.png");
    advance(18);
    EXPECT_EQ(s->picture(), "b.png");
    advance(18);
    EXPECT_EQ(s->picture(), "c.png");
    advance(18);
    EXPECT_EQ(s->picture(), "a.png");
}

// The callback stops the very action that is running it. The rest of that sequence must not run,
// nor the move added after it, even though the frame is still in progress.
TEST_F(Actions, StoppingAllActionsFromTheirOwnCallbackIsSafe) {
    Node* n = addNode();
    int after = 0;
    n->runAction(repeatForever(
        sequence(callFunc([&] { n->stopAllActions(); }), callFunc([&] { ++after; }))));
    n->runAction(moveBy(1.0f, {60, 0}));
    advance(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(n->position().x, 0.0f);  // stopped before its first step
}

TEST_F(Actions, ANodeRemovingItselfFromItsCallbackStopsItsActions) {
    Node* n = addNode();
    int ticks = 0;
    n->runAction(repeatForever(sequence(delay(1.0f / 60.0f), callFunc([&] { ++ticks; }))));
    n->runAction(sequence(delay(0.05f), removeSelf()));
    // The removal falls on tick 3, so a counter that kept running would reach 10. The checks use
    // the scene and the counter and not n, which has left the scene by then.
    advance(10);
    EXPECT_EQ(scene->children().size(), 0u);
    EXPECT_LE(ticks, 3);
}

}  // namespace
}  // namespace fretbloom::engine
