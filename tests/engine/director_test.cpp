/*
 * Checks how the director replaces scenes, fades, ends and maps window pixels, by stepping a
 * headless engine. The scene tests build a replacement, ask for it while the fixture's `scene` is
 * running, then count ticks of 1/60 s to see which scene moves. A request is carried out at the
 * end of a frame, so the old scene still runs through that frame and fade ticks count from the
 * next one.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

class Directing : public EngineTest {
  protected:
    // A scene whose only child is named, with a timer and a move to watch.
    Scene* makeScene(const std::string& name) {
        Scene* s = Scene::create();
        Node* screen = Node::create();
        screen->setName(name);
        s->addChild(screen);
        return s;
    }
};

TEST_F(Directing, AReplacementBecomesTheRunningSceneAtTheEndOfTheFrame) {
    Scene* next = makeScene("Next");
    Node* screen = next->children()[0].get();
    Scene* seenInCallback = nullptr;
    Node* n = Node::create();
    scene->addChild(n);
    n->scheduleOnce(
        [&] {
            eng().director().replaceScene(next);
            seenInCallback = eng().director().runningScene();
        },
        0.0f, "go");
    advance(1);
    // The swap waits for the end of the frame, so the callback that asked for it still sees its
    // own scene running.
    EXPECT_EQ(seenInCallback, scene);
    EXPECT_EQ(eng().director().runningScene(), next);
    EXPECT_TRUE(screen->isRunning());
    EXPECT_NE(trace().find("running Next"), std::string::npos);
}

TEST_F(Directing, AFadeFreezesTheOldSceneAndRunsTheNewOneAtOnce) {
    Node* old = Node::create();
    scene->addChild(old);
    // 600 points in 10 s is 1 point a tick, so a single stray tick during the fade would show.
    old->runAction(actions::moveBy(10.0f, {600, 0}));
    advance(10);
    const float frozenAt = old->position().x;
    Scene* next = makeScene("Next");
    Node* fresh = next->children()[0].get();
    fresh->runAction(actions::moveBy(1.0f, {60, 0}));
    eng().director().replaceSceneWithFade(next, 0.5f);
    advance(1);  // the fade starts at the end of this frame
    EXPECT_TRUE(eng().director().isFading());
    EXPECT_TRUE(eng().director().drawsOutgoing());
    advance(15);
    // The extra point comes from the frame in which the request was pending; the 15 fade ticks add
    // nothing.
    EXPECT_FLOAT_EQ(old->position().x, frozenAt + 1.0f);
    EXPECT_NEAR(fresh->position().x, 15.0f, 1e-3f);
    // Tick 15 of the fade's 30 is its middle: the cover is full and the old scene is no longer
    // drawn.
    EXPECT_NEAR(eng().director().fadeCover(), 1.0f, 1e-3f);
    EXPECT_FALSE(eng().director().drawsOutgoing());
    advance(15);
    EXPECT_FALSE(eng().director().isFading());
    EXPECT_EQ(eng().director().outgoingScene(), nullptr);
}

TEST_F(Directing, DuringAFadeTheOldScenesTimersHoldAndTheNewScenesCountFromItsStart) {
    Node* old = Node::create();
    scene->addChild(old);
    int oldTicks = 0;
    int oldOnce = 0;
    int newTicks = 0;
    old->schedule([&] { ++oldTicks; }, 0.0f, -1, 0.0f, "tick");
    // 0.2 s is 12 ticks, of which 2 pass before the fade, so this would come due well inside its
    // 30 ticks.
    old->scheduleOnce([&] { ++oldOnce; }, 0.2f, "dueDuringTheFade");
    advance(1);
    Scene* next = makeScene("Next");
    Node* fresh = next->children()[0].get();
    fresh->schedule([&] { ++newTicks; }, 0.0f, -1, 0.0f, "tick");
    eng().director().replaceSceneWithFade(next, 0.5f);
    advance(1);  // the old scene still runs this frame; the fade starts at its end
    EXPECT_EQ(oldTicks, 2);
    EXPECT_EQ(newTicks, 0);
    advance(29);
    EXPECT_TRUE(eng().director().isFading());
    advance(1);
    EXPECT_FALSE(eng().director().isFading());
    EXPECT_EQ(oldTicks, 2);
    EXPECT_EQ(oldOnce, 0);
    EXPECT_EQ(newTicks, 30);
}

TEST_F(Directing, TwoRequestsInOneFrameLeaveTheLastOne) {
    Scene* first = makeScene("First");
    Scene* second = makeScene("Second");
    eng().director().replaceScene(first);
    eng().director().replaceScene(second);
    advance(1);
    EXPECT_EQ(eng().director().runningScene(), second);
    EXPECT_EQ(trace().find("running First"), std::string::npos);
}

TEST_F(Directing, EndingStopsTheFrames) {
    eng().director().end();
    const auto frames = eng().frameCount();
    advance(5);
    EXPECT_EQ(eng().frameCount(), frames);
    EXPECT_NE(trace().find(" end"), std::string::npos);
}

TEST_F(Directing, WindowPixelsMapToDesignPointsByExactFit) {
    eng().director().setFrameSize({2048, 1536});
    eng().director().setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
    EXPECT_EQ(eng().director().winSize(), Size(1024, 768));
    // Window y runs down and design y runs up, so the top right pixel is the highest design point.
    EXPECT_EQ(eng().director().windowToDesign({2048, 0}), Vec2(1024, 768));
    eng().director().setFrameSize({1280, 720});
    // x is 640 * 1024 / 1280 = 512; y is (720 - 540) * 768 / 720 = 192, each axis with its own
    // scale.
    const Vec2 p = eng().director().windowToDesign({640, 540});
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 192);
}

}  // namespace
}  // namespace fretbloom::engine
