/*
 * Checks which listeners hear queued touches and keys, in what order and in which frame. Input
 * waits in the engine's queue until a frame starts or deliverInputNow() is called; the dispatcher
 * then passes it to the listeners, topmost node first. Handlers append short marks to the shared
 * string `heard`, so one comparison shows both who was called and the order. The derived fixtures
 * repeat this around scene changes, between ticks and while the animation is stopped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

class Events : public EngineTest {
  protected:
    // The dispatcher takes ownership, so the pointer returned is only for naming the listener
    // later, as in removeListener(). The handlers copy `name` because they outlive this call.
    TouchListener* listen(Node* node, std::string name) {
        auto l = std::make_unique<TouchListener>();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>& t, Event*) {
            heard += name;
            last = t.empty() ? Vec2{} : t[0]->getLocation();
        };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, Event*) {
            heard += name + "^";
        };
        return static_cast<TouchListener*>(eng().dispatcher().addListener(std::move(l), node));
    }
    // Only releases are noted, as "k" and the code: the back key gives "k6".
    KeyListener* listenKeys(Node* node) {
        auto l = std::make_unique<KeyListener>();
        l->onKeyReleased = [this](int code, Event*) { heard += "k" + std::to_string(code); };
        return static_cast<KeyListener*>(eng().dispatcher().addListener(std::move(l), node));
    }
    Node* child(int z = 0) {
        Node* n = Node::create();
        scene->addChild(n, z);
        return n;
    }
    // Sends only the start of a touch of finger 0 and runs the one frame that delivers it; no
    // Ended follows.
    void tap(float x = 1, float y = 2) {
        eng().queueTouches(TouchPhase::Began, {{0, {x, y}}});
        advance(1);
    }
    std::string heard;
    Vec2 last;
};

TEST_F(Events, TopmostNodeInDrawingOrderHearsFirstAndNoneSwallows) {
    Node* low = child(0);
    Node* high = child(5);
    Node* below = child(-1);
    listen(low, "L");
    listen(below, "B");
    listen(high, "H");
    // A parent is drawn after its children of negative z and before the others, so the scene comes
    // between L and B.
    listen(scene, "S");
    tap(10, 20);
    EXPECT_EQ(heard, "HLSB");
    EXPECT_EQ(last, Vec2(10, 20));
}

TEST_F(Events, AListenerAddedDuringADispatchFirstHearsTheNextEvent) {
    Node* n = child();
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        heard += "A";
        // The length is 1 only on the first tap, so just one N listener is added. On the second
        // tap it comes after A, which was added to the same node earlier.
        if (heard.size() == 1) listen(n, "N");
    };
    eng().dispatcher().addListener(std::move(l), n);
    tap();
    EXPECT_EQ(heard, "A");
    tap();
    EXPECT_EQ(heard, "AAN");
}

TEST_F(Events, AListenerRemovedDuringADispatchIsNotCalledAgain) {
    Node* top = child(1);
    Node* bottom = child(0);
    // The victim lies below `top`, so its turn would come later in the very dispatch that removes
    // it.
    TouchListener* victim = listen(bottom, "V");
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        heard += "T";
        eng().dispatcher().removeListener(victim);
    };
    eng().dispatcher().addListener(std::move(l), top);
    tap();
    tap();
    EXPECT_EQ(heard, "TT");
}

TEST_F(Events, ANodeRemovedDuringADispatchHearsNoMore) {
    Node* top = child(1);
    Node* bottom = child(0);
    listen(bottom, "V");
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        heard += "T";
        bottom->removeFromParent();
    };
    eng().dispatcher().addListener(std::move(l), top);
    tap();
    EXPECT_EQ(heard, "T");
}

TEST_F(Events, TheSwitchOffStopsTouchAndKeyAlike) {
    Node* n = child();
    listen(n, "t");
    listenKeys(n);
    eng().dispatcher().setEnabled(false);
    tap();
    // Input met while the switch is off is dropped, not kept: neither this key nor the tap before
    // it turns up once the switch is on again.
    eng().queueKey(kKeyBack);
    advance(1);
    EXPECT_EQ(heard, "");
    eng().dispatcher().setEnabled(true);
    eng().queueKey(kKeyBack);
    tap();
    EXPECT_EQ(heard, "k6t");
    EXPECT_NE(trace().find("input off"), std::string::npos);
    EXPECT_NE(trace().find("input on"), std::string::npos);
}

TEST_F(Events, AKeyPressReachesOnlyThePressHandlerAndAReleaseOnlyTheReleaseHandler) {
    auto keys = std::make_unique<KeyListener>();
    keys->onKeyPressed = [&](int code, Event*) { heard += "p" + std::to_string(code); };
    keys->onKeyReleased = [&](int code, Event*) { heard += "r" + std::to_string(code); };
    eng().dispatcher().addListener(std::move(keys), child());
    // The second argument is true for a release, which is also what queueKey() sends when it is
    // left out.
    eng().queueKey(kKeyBack, false);
    advance(1);
    EXPECT_EQ(heard, "p6");
    eng().queueKey(kKeyBack, true);
    eng().queueKey(3, false);
    advance(1);
    EXPECT_EQ(heard, "p6r6p3");
}

TEST_F(Events, SwitchingOffInsideADispatchStopsTheRestOfIt) {
    Node* top = child(1);
    Node* bottom = child(0);
    listen(bottom, "B");
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        heard += "T";
        // `bottom` is next in line for this same touch, so the switch has to be looked at before
        // each listener, not just once per event.
        eng().dispatcher().setEnabled(false);
    };
    eng().dispatcher().addListener(std::move(l), top);
    tap();
    EXPECT_EQ(heard, "T");
}

TEST_F(Events, AFadeBlocksInputUntilItEnds) {
    Scene* next = Scene::create();
    Node* n = Node::create();
    next->addChild(n);
    listen(n, "n");
    eng().director().replaceSceneWithFade(next, 0.5f);
    advance(1);
    for (int i = 0; i < 30; ++i) tap();  // the fade's 30 ticks
    EXPECT_EQ(heard, "");
    // Input comes first in a frame, so the 30th tap was still blocked by the fade that ended later
    // in that frame; this one is the first to get through.
    tap();
    EXPECT_EQ(heard, "n");
}

// A button that leaves its screen must not leave it twice: what else the child pressed in the
// same frame (a back key, another finger) would act on a screen that is already going.
class InputAfterLeaving : public Events, public ::testing::WithParamInterface<float> {};

TEST_P(InputAfterLeaving, TheRestOfTheFrameReachesNoScene) {
    Node* old = child();
    Scene* next = Scene::create();
    Node* fresh = Node::create();
    next->addChild(fresh);
    auto leave = std::make_unique<TouchListener>();
    leave->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
        heard += "leave" + std::to_string(t[0]->id);
        if (GetParam() > 0) {
            eng().director().replaceSceneWithFade(next, GetParam());
        } else {
            eng().director().replaceScene(next);
        }
    };
    eng().dispatcher().addListener(std::move(leave), old);
    listenKeys(old);
    listen(fresh, "new");
    listenKeys(fresh);
    // Three separate inputs for one frame: the first leaves the scene, and the key and finger 1
    // must reach neither the old scene nor the new one, now or later.
    eng().queueTouches(TouchPhase::Began, {{0, {5, 5}}});
    eng().queueKey(kKeyBack);
    eng().queueTouches(TouchPhase::Began, {{1, {6, 6}}});
    advance(1);
    EXPECT_EQ(heard, "leave0");
    EXPECT_EQ(eng().director().runningScene(), next);
    // Waits out the fade, 30 ticks for 0.5 s; a plain replacement has none, and the new scene
    // hears the next tap.
    advance(secondsToTicks(GetParam()));
    tap();
    EXPECT_EQ(heard, "leave0new");
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndFading, InputAfterLeaving, ::testing::Values(0.0f, 0.5f));

TEST_F(Events, TouchesArriveAllAtOnceWithTheirOwnStartAndPrevious) {
    Node* n = child();
    std::vector<std::pair<int, Vec2>> seen;
    auto l = std::make_unique<TouchListener>();
    l->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) {
        // For a move, `previous` is where the same finger was in the event before it, here its
        // Began position.
        for (Touch* touch : t) seen.emplace_back(touch->id, touch->previous);
    };
    l->onTouchesCancelled = [&](const std::vector<Touch*>& t, Event*) {
        heard += "c" + std::to_string(t.size());
    };
    eng().dispatcher().addListener(std::move(l), n);
    eng().queueTouches(TouchPhase::Began, {{0, {1, 1}}, {1, {5, 5}}});
    eng().queueTouches(TouchPhase::Moved, {{0, {2, 2}}, {1, {6, 6}}});
    eng().queueTouches(TouchPhase::Cancelled, {{0, {2, 2}}, {1, {6, 6}}});
    advance(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(0, Vec2(1, 1)));
    EXPECT_EQ(seen[1], std::make_pair(1, Vec2(5, 5)));
    EXPECT_EQ(heard, "c2");
}

TEST_F(Events, FingersQueuedBeforeOneFrameArriveAsOneListInTheOrderQueued) {
    Node* n = child();
    auto l = std::make_unique<TouchListener>();
    auto record = [&](char phase) {
        // `phase` is copied, since it belongs to a call that has returned by the time the handler
        // runs.
        return [&, phase](const std::vector<Touch*>& t, Event*) {
            heard += phase;
            for (Touch* touch : t) heard += std::to_string(touch->id);
            heard += ' ';
        };
    };
    l->onTouchesBegan = record('b');
    l->onTouchesMoved = record('m');
    l->onTouchesEnded = record('e');
    l->onTouchesCancelled = record('c');
    eng().dispatcher().addListener(std::move(l), n);
    const auto one = [&](TouchPhase phase, int id) { eng().queueTouches(phase, {{id, {1, 1}}}); };
    // A second finger going down while the first is held, then both moving.
    one(TouchPhase::Began, 0);
    advance(1);
    one(TouchPhase::Began, 2);
    one(TouchPhase::Moved, 0);
    one(TouchPhase::Moved, 2);
    advance(1);
    // Neighbouring events of one phase share a list, and a change of phase starts a new one: the
    // Began of 2 stands alone, then both moves come as "m02".
    EXPECT_EQ(heard, "b0 b2 m02 ");
    heard.clear();
    // The same finger twice in one frame keeps both events, in order.
    one(TouchPhase::Moved, 0);
    one(TouchPhase::Moved, 2);
    // Finger 0 is already in the list being gathered, so this move opens another: "m02", then
    // "m0".
    one(TouchPhase::Moved, 0);
    one(TouchPhase::Ended, 2);
    one(TouchPhase::Cancelled, 0);
    advance(1);
    EXPECT_EQ(heard, "m02 m0 e2 c0 ");
}

TEST_F(Events, AKeyBetweenTwoFingersKeepsThemInTwoLists) {
    Node* n = child();
    listen(n, "t");
    listenKeys(n);
    eng().queueTouches(TouchPhase::Began, {{0, {1, 1}}});
    eng().queueKey(kKeyBack);
    // Joined with the first touch, this one would overtake the key queued before it.
    eng().queueTouches(TouchPhase::Began, {{1, {1, 1}}});
    advance(1);
    EXPECT_EQ(heard, "tk6t");
}

TEST_F(Events, NothingIsDeliveredOrRunOnceTheApplicationHasEnded) {
    Node* top = child(1);
    Node* bottom = child(0);
    auto ender = std::make_unique<KeyListener>();
    ender->onKeyReleased = [&](int, Event*) {
        heard += "E";
        eng().director().end();
    };
    eng().dispatcher().addListener(std::move(ender), top);
    listenKeys(bottom);
    listen(bottom, "t");
    bottom->runAction(actions::repeatForever(actions::callFunc([&] { heard += "a"; })));
    // 0.02 s lies between one tick (0.0167) and two (0.0333), so the timer comes due in the second
    // frame, the one the key ends.
    bottom->scheduleOnce([&] { heard += "x"; }, 0.02f, "due");
    advance(1);
    heard.clear();
    // The key ends the application; the touch queued behind it, the listener below it, the
    // action and the timer due in the same frame all stay silent.
    eng().queueKey(kKeyBack);
    eng().queueTouches(TouchPhase::Began, {{0, {1, 1}}});
    advance(1);
    eng().queueTouches(TouchPhase::Ended, {{0, {1, 1}}});
    advance(3);
    EXPECT_EQ(heard, "E");
}

// A host may hand over a touch that arrives between two ticks at once; it must count as the
// next frame's step (1), so that everything after it runs as when the frame delivers it.
class BetweenTicks : public Events, public ::testing::WithParamInterface<bool> {
  protected:
    // Queues a touch and, between ticks, delivers it at once; then runs the frame.
    void touchThenFrame() {
        eng().queueTouches(TouchPhase::Began, {{0, {1, 2}}});
        if (GetParam()) {
            // This begins the next frame, so frameCount() is already one higher when the handler
            // runs; the advance(1) below finishes that frame and does not count another.
            eng().deliverInputNow();
            EXPECT_EQ(heard, "t@" + std::to_string(eng().frameCount()) + " ")
                << "heard before its frame ran";
        }
        advance(1);
    }
};

TEST_P(BetweenTicks, ATouchCountsAsTheNextFramesFirstStep) {
    Node* n = child();
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        heard += "t@" + std::to_string(eng().frameCount()) + " ";
        // 10 points over two ticks is 5 a tick.
        n->runAction(actions::moveBy(2.0f / 60.0f, {10, 0}));
        n->scheduleOnce([&] { heard += "timer@" + std::to_string(eng().frameCount()) + " "; },
                        1.0f / 60.0f, "after");
    };
    eng().dispatcher().addListener(std::move(l), n);
    advance(2);
    touchThenFrame();
    EXPECT_EQ(heard, "t@3 ");
    EXPECT_FLOAT_EQ(n->position().x, 0.0f);  // an action started by input first moves next frame
    advance(1);
    EXPECT_FLOAT_EQ(n->position().x, 5.0f);
    EXPECT_EQ(heard, "t@3 timer@4 ");
    // Two frames, the touch's and one more make 4 in both modes: delivering early adds no frame.
    EXPECT_EQ(eng().frameCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(AtTheFrameAndBetweenTicks, BetweenTicks, ::testing::Bool());

TEST_F(Events, InputBetweenTicksStaysInTheFrameItBeganAndNeverArrivesTwice) {
    listen(child(), "t");
    eng().deliverInputNow();  // nothing queued: no frame begins
    EXPECT_EQ(eng().frameCount(), 0u);
    eng().queueTouches(TouchPhase::Began, {{0, {1, 2}}});
    eng().deliverInputNow();
    eng().queueTouches(TouchPhase::Ended, {{0, {1, 2}}});
    // The first hand-over began frame 1 and this one joins it, so the count stays at 1.
    eng().deliverInputNow();
    EXPECT_EQ(eng().frameCount(), 1u);
    eng().queueTouches(TouchPhase::Began, {{0, {1, 2}}});
    advance(1);  // ends frame 1, delivering what came after the last hand-over
    EXPECT_EQ(heard, "tt^t");
    EXPECT_EQ(eng().frameCount(), 1u);
    advance(1);
    EXPECT_EQ(heard, "tt^t");
    EXPECT_EQ(eng().frameCount(), 2u);
    eng().director().stopAnimation();
    // With the animation stopped, a hand-over neither calls a listener nor begins a frame.
    eng().queueTouches(TouchPhase::Ended, {{0, {1, 2}}});
    eng().deliverInputNow();
    EXPECT_EQ(heard, "tt^t");
    EXPECT_EQ(eng().frameCount(), 2u);
}

class Background : public Events {
  protected:
    // The fixture's constructor has already made the engine and the scene, so listeners can be
    // added here. The touch listener writes a phase letter once per list, then the ids in it:
    // fingers 0 and 1 going down together give "b01".
    void SetUp() override {
        auto l = std::make_unique<TouchListener>();
        auto record = [this](char phase) {
            return [this, phase](const std::vector<Touch*>& t, Event*) {
                heard += phase;
                for (Touch* touch : t) heard += std::to_string(touch->id);
            };
        };
        l->onTouchesBegan = record('b');
        l->onTouchesMoved = record('m');
        l->onTouchesEnded = record('e');
        l->onTouchesCancelled = record('c');
        eng().dispatcher().addListener(std::move(l), child());
        listenKeys(scene);
    }
    void background() { eng().director().stopAnimation(); }
    void foreground() { eng().director().startAnimation(); }
    void queue(TouchPhase phase, int id) { eng().queueTouches(phase, {{id, {3, 4}}}); }
};

TEST_F(Background, DropsInputAndEndsTheTouchesThatWereDownAsCancelled) {
    queue(TouchPhase::Began, 0);
    queue(TouchPhase::Began, 1);
    advance(1);
    queue(TouchPhase::Ended, 1);
    queue(TouchPhase::Began, 2);  // queued for a frame that never runs
    background();
    queue(TouchPhase::Began, 3);  // a tap made while the game is hidden
    queue(TouchPhase::Ended, 3);
    eng().queueKey(kKeyBack);
    advance(5);
    EXPECT_EQ(heard, "b01");
    foreground();
    advance(1);
    // The Ended of finger 1 was dropped with the queue, so 1 still counts as down and is cancelled
    // along with 0. Fingers 2 and 3 were never heard to begin, so no cancel is sent for them.
    EXPECT_EQ(heard, "b01c01");
    // Finger 0 is gone: the next touch of it starts afresh.
    queue(TouchPhase::Began, 0);
    advance(1);
    EXPECT_EQ(heard, "b01c01b0");
}

TEST_F(Background, WithNoFingerDownTheForegroundDeliversNothing) {
    queue(TouchPhase::Began, 0);
    queue(TouchPhase::Ended, 0);
    advance(1);
    background();
    foreground();
    advance(2);
    EXPECT_EQ(heard, "b0e0");
}

TEST_F(Events, ListenersOfAFreedNodeAreGone) {
    Node* n = child();
    listen(n, "x");
    EXPECT_EQ(eng().dispatcher().listenerCount(), 1u);
    n->removeFromParent();
    // The count is read after a frame has run, so the test does not ask for the listener to be
    // gone at the moment of removal.
    advance(1);
    EXPECT_EQ(eng().dispatcher().listenerCount(), 0u);
}

}  // namespace
}  // namespace fretbloom::engine
