/*
 * Checks of the node tree without drawing: where boxes and points land, how children are ordered,
 * how long nodes live, what the text dump shows and which values the setters refuse. Tests build
 * nodes under the fixture's scene, and where time matters they step frames with advance, which is
 * also when actions and timers run and unowned nodes are freed. A raw node pointer is therefore
 * good only while the node has a parent or until the current frame ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/dump.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "fixture.h"

namespace fretbloom::engine {
namespace {

using testing::EngineTest;

class Nodes : public EngineTest {
  protected:
    // The node comes back without a parent, so a test that steps frames has to add it to the scene
    // first or lose it.
    Node* sized(Size s, Vec2 anchor, Vec2 pos) {
        Node* n = Node::create();
        n->setContentSize(s);
        n->setAnchorPoint(anchor);
        n->setPosition(pos);
        return n;
    }
    // Takes the four edges, left, bottom, right, top, not an origin and a size. The tolerance
    // absorbs float rounding from rotation and scaling.
    static void expectRect(const Rect& r, float l, float b, float rt, float t) {
        EXPECT_NEAR(r.minX(), l, 1e-3f);
        EXPECT_NEAR(r.minY(), b, 1e-3f);
        EXPECT_NEAR(r.maxX(), rt, 1e-3f);
        EXPECT_NEAR(r.maxY(), t, 1e-3f);
    }
};

TEST_F(Nodes, ASpriteIsPlacedByItsAnchor) {
    Sprite* s = Sprite::create("missing.png");  // the 64 x 64 placeholder
    s->setPosition(100, 100);
    // With the default centre anchor the box reaches 32 to each side of (100,100). Anchor (1,0)
    // then puts the bottom-right corner on that point, giving x 36 to 100 and y 100 to 164.
    expectRect(s->boundingBox(), 68, 68, 132, 132);
    s->setAnchorPoint({1, 0});
    expectRect(s->boundingBox(), 36, 100, 100, 164);
}

TEST_F(Nodes, ALayerIsPlacedByItsCornerAndScalesAboutItsAnchor) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // A layer's position places its bottom-left corner whatever its anchor is; the anchor serves
    // only as the fixed point for scaling. With anchor y 1 that point is at 768, so half height
    // leaves 384 to 768.
    expectRect(layer->boundingBox(), 0, 0, 1024, 768);
    layer->setAnchorPoint({0.5f, 1});
    layer->setScaleY(0.5f);
    expectRect(layer->boundingBox(), 0, 384, 1024, 768);  // shrinks toward the top edge
    layer->setAnchorPoint({0.5f, 0});
    expectRect(layer->boundingBox(), 0, 0, 1024, 384);
    // A child at the layer's bottom-left corner follows the squeeze.
    Node* c = sized({0, 0}, {0, 0}, {0, 0});
    layer->addChild(c);
    layer->setAnchorPoint({0.5f, 1});
    const Vec2 world = c->convertToWorldSpace({0, 0});
    // The child's local origin is the layer's bottom edge, which the squeeze toward the top has
    // lifted from 0 to 384.
    EXPECT_NEAR(world.y, 384, 1e-3f);
}

TEST_F(Nodes, RotationIsClockwiseAndTheBoxIsAxisAligned) {
    Node* n = sized({100, 20}, {0.5f, 0.5f}, {200, 200});
    n->setRotation(90);
    // A quarter turn swaps the sides: the 100 x 20 bar becomes 20 wide and 100 high around
    // (200,200).
    expectRect(n->boundingBox(), 190, 150, 210, 250);
    // Local (100,10) lies 50 to the right of the anchor point, so after the turn it lies 50 below
    // it, at y 150.
    const Vec2 tip = n->convertToWorldSpace({100, 10});  // right end of the bar
    EXPECT_NEAR(tip.x, 200, 1e-3f);
    EXPECT_NEAR(tip.y, 150, 1e-3f);  // clockwise: the right end points down
}

TEST_F(Nodes, PointConversionIsTheExactInverseThroughAChain) {
    Node* parent = sized({300, 200}, {0.5f, 0.5f}, {400, 300});
    // Uneven scales combined with rotations on both levels make the result depend on the order of
    // the steps, so an inverse that undid them in the wrong order would not return the starting
    // point.
    parent->setScale(1.5f, 0.75f);
    parent->setRotation(30);
    Node* child = sized({50, 40}, {0.2f, 0.7f}, {60, 80});
    child->setRotation(-75);
    child->setScale(0.5f, 2.0f);
    scene->addChild(parent);
    parent->addChild(child);
    // The second point lies outside the child's 50 x 40 area; conversion must not clamp to the
    // content.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{50, 40}}) {
        const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST_F(Nodes, ScaleZeroShrinksTheBoxToAPointAndVisibilityLeavesItAlone) {
    Node* n = sized({80, 80}, {0.5f, 0.5f}, {10, 20});
    n->setVisible(false);
    // Hiding a node does not empty its box: 80 x 80 around (10,20) is still reported. At scale 0
    // all four edges fall on the position.
    expectRect(n->boundingBox(), -30, -20, 50, 60);
    n->setScale(0);
    expectRect(n->boundingBox(), 10, 20, 10, 20);
}

TEST_F(Nodes, ChildrenSortByZThenByTheOrderAdded) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // Nodes a and c share z 2 and are added in that order, so a must come first. The order is b,
    // d, a, c.
    scene->addChild(a, 2);
    scene->addChild(b, -1);
    scene->addChild(c, 2);
    scene->addChild(d, 0);
    const auto& kids = scene->children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0].get(), b);
    EXPECT_EQ(kids[1].get(), d);
    EXPECT_EQ(kids[2].get(), a);
    EXPECT_EQ(kids[3].get(), c);
    // Changing z on a node already in the tree takes effect in children(): z 1 falls between d at
    // 0 and c at 2.
    a->setLocalZOrder(1);
    EXPECT_EQ(scene->children()[2].get(), a);
}

TEST_F(Nodes, OpacityIsClampedAndReportedAsTheNodesOwn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    // The parent's 100 must not show in the child's opacity(), which reports the child's own
    // clamped value; the product down the tree belongs to drawing.
    parent->setOpacity(100);
    child->setOpacity(300);
    EXPECT_EQ(child->opacity(), 255);
    child->setOpacity(-4);
    EXPECT_EQ(child->opacity(), 0);
}

// Counts live instances; static so that it outlives the engine that frees them.
class Tracked : public Node {
  public:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // Shared by every test that uses the class, and the tests compare absolute counts, so it has
    // to be back at 0 when each of them begins.
    static inline int alive = 0;
};

TEST_F(Nodes, ANodeNeverAddedIsFreedAtTheEndOfTheFrame) {
    // The returned pointer is dropped on purpose: the engine alone keeps the node, and only until
    // the frame ends.
    makeNode<Tracked>();
    EXPECT_EQ(Tracked::alive, 1);
    advance(1);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(Nodes, ARemovedNodeLivesUntilTheEndOfTheFrame) {
    Tracked* t = makeNode<Tracked>();
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(t);
    // Removing the parent detaches the whole subtree, yet both nodes can still be read until the
    // frame is over. The next advance frees the child along with its parent.
    parent->removeFromParent();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(parent->parent(), nullptr);
    advance(1);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(Nodes, ANodeThatRemovesItselfInAnActionIsStillWholeForTheRestOfTheFrame) {
    Tracked* t = makeNode<Tracked>();
    scene->addChild(t);
    t->setPosition(7, 8);
    t->runAction(actions::removeSelf());
    Node* watcher = Node::create();
    scene->addChild(watcher);
    // Starts at -1 so that a timer that never ran cannot pass for a count.
    int aliveInTimer = -1;
    Vec2 seen;
    // Timers run after actions in the same frame; the removed node must still be readable.
    watcher->scheduleOnce(
        [&] {
            aliveInTimer = Tracked::alive;
            seen = t->position();
        },
        0.0f, "look");
    // One frame does it all in order: the action removes the node, the timer reads it, then the
    // frame's end frees it. After this line t dangles, which is why its position was copied inside
    // the timer.
    advance(1);
    EXPECT_EQ(aliveInTimer, 1);
    EXPECT_EQ(seen, Vec2(7, 8));
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(Nodes, ANodeRemovedWithoutCleanupCanBeAddedElsewhereInTheSameFrame) {
    Tracked* t = makeNode<Tracked>();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(t);
    // Passing false skips the cleanup, and the new parent takes hold of the node before the frame
    // ends. Two frames are stepped to show that no late release from the removal frees it
    // afterwards.
    t->removeFromParent(false);
    b->addChild(t);
    advance(2);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(t->parent(), b);
}

class FailingInit : public Node {
  public:
    // Stands for any node whose set-up goes wrong; makeNode must then give a null pointer, not a
    // half-built node.
    bool init() override { return false; }
};

TEST_F(Nodes, AFactoryWhoseInitFailsReturnsNothing) {
    EXPECT_EQ(makeNode<FailingInit>(), nullptr);
}

TEST_F(Nodes, DumpWritesOneLinePerNodeInDrawingOrder) {
    Sprite* s = Sprite::create("MS_Play.png");
    s->setPosition(276, 244);
    scene->addChild(s, 2);
    Node* behind = Node::create();
    // Added second but with z -3, so it takes path /0 and pushes the sprite to /1: the number in a
    // path is the place after sorting, not the order of adding.
    scene->addChild(behind, -3);
    const auto lines = dumpTree(*scene);
    ASSERT_EQ(lines.size(), 3u);
    // rfind with start 0 can only match at the front, so this is a starts-with test that leaves
    // the rest of the line free.
    EXPECT_EQ(lines[0].rfind("/ scene pos=(0,0)", 0), 0u);
    EXPECT_EQ(lines[1].rfind("/0 node pos=(0,0)", 0), 0u);
    EXPECT_EQ(
        lines[2],
        "/1 sprite picture=\"MS_Play.png\" pos=(276,244) anchor=(0.5,0.5) size=(64,64) scale=(1,1) "
        "rot=0 opacity=255 visible=1 z=2 tag=-1 box=(244,212,308,276)");
}

// What a private node shows must not be readable from the dump: each row builds a subtree
// showing "1234" or "Key_7.png" at (317,359), faded or hidden, and marks part of it private.
struct PrivateDump {
    const char* name;
    // A function, not a node, because the table is filled before any test has an engine to make
    // nodes in. Lambdas without captures convert to this type.
    Node* (*build)();
    std::vector<std::string> lines;  // the subtree's lines, at /0
};

// The position, text and opacity here are the strings the test searches for, so changing one means
// changing the list of secrets too.
Label* secretLabel() {
    Label* l = Label::create("1234", "missing.ttf", 30);
    l->setPosition(317, 359);
    l->setOpacity(128);
    return l;
}

// Its scale 1.5 and visible=0 are searched for as well, so that not even the state of a private
// node can leak.
Sprite* secretSprite() {
    Sprite* s = Sprite::create("Key_7.png");
    s->setPosition(317, 359);
    s->setScale(1.5f);
    s->setVisible(false);
    return s;
}

class PrivateDumps : public Nodes, public ::testing::WithParamInterface<PrivateDump> {};

TEST_P(PrivateDumps, GiveOnlyThePathAndKindOfThePrivateSubtree) {
    // The subtree has z 0 and the sibling z 1, which fixes their paths at /0 and /1.
    scene->addChild(GetParam().build());
    Sprite* after = Sprite::create("after.png");
    after->setPosition(10, 20);
    scene->addChild(after, 1);
    std::vector<std::string> lines = dumpTree(*scene);
    // All lines are searched, not only the private ones, so a value leaking into the scene's or
    // sibling's line fails too. The sibling's own numbers are chosen to contain none of the
    // secrets.
    for (const std::string& line : lines) {
        for (const char* secret : {"1234", "Key_7", "317", "359", "visible=0", "128", "1.5"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Around the private subtree the dump is as before: the scene, then the sibling at /1.
    ASSERT_EQ(lines.size(), GetParam().lines.size() + 2);
    EXPECT_EQ(lines.front().rfind("/ scene pos=(0,0)", 0), 0u);
    EXPECT_EQ(lines.back(),
              "/1 sprite picture=\"after.png\" pos=(10,20) anchor=(0.5,0.5) size=(64,64) "
              "scale=(1,1) rot=0 opacity=255 visible=1 z=1 tag=-1 box=(-22,-12,42,52)");
    lines.erase(lines.begin());
    lines.pop_back();
    // With the first and last line gone, only the subtree is left, and it must match exactly; an
    // extra line for a hidden child would show here.
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrivateDumps,
    ::testing::Values(PrivateDump{"Label",
                                  [] {
                                      Node* n = secretLabel();
                                      n->setTracePrivate(true);
                                      return n;
                                  },
                                  {"/0 label private=1"}},
                      PrivateDump{"Sprite",
                                  [] {
                                      Node* n = secretSprite();
                                      n->setTracePrivate(true);
                                      return n;
                                  },
                                  {"/0 sprite private=1"}},
                      // Its children are neither listed nor counted.
                      PrivateDump{"ParentWithChildren",
                                  [] {
                                      // Only the parent is marked, so the one flag has to cover
                                      // both unmarked children.
                                      Node* n = Layer::create();
                                      n->addChild(secretLabel());
                                      n->addChild(secretSprite(), -1);
                                      n->setTracePrivate(true);
                                      return n;
                                  },
                                  {"/0 layer private=1"}},
                      PrivateDump{"UnderAPublicParent",
                                  [] {
                                      // The other way round: the public layer keeps its full line
                                      // and only the child's is cut down, though its path /0/0
                                      // still tells where it sits.
                                      Node* n = Layer::create();
                                      Node* key = secretSprite();
                                      n->addChild(key);
                                      key->setTracePrivate(true);
                                      return n;
                                  },
                                  {"/0 layer pos=(0,0) anchor=(0.5,0.5) size=(1024,768) "
                                   "scale=(1,1) rot=0 opacity=255 visible=1 z=0 tag=-1 "
                                   "box=(0,0,1024,768)",
                                   "/0/0 sprite private=1"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Values that would poison every box under the node: refused where they are set.
struct BadPlacement {
    const char* what;
    void (*set)(Node&);
};

class BadPlacements : public Nodes, public ::testing::WithParamInterface<BadPlacement> {};

TEST_P(BadPlacements, AreRefusedKeepingTheOldValueWithOneNote) {
    // Every field starts at a value that is neither its default nor shared with the bad rows, so a
    // reset is noticed as well as a wrong write.
    Node* n = sized({100, 50}, {0.5f, 0.5f}, {200, 300});
    n->setScale(2, 3);
    n->setRotation(90);
    scene->addChild(n);
    // Empties the trace recorded so far, so that only notes from the two calls below are counted.
    traceOut.str("");
    GetParam().set(*n);
    // The same refusal a second time must stay silent; the first and last "note" in the trace then
    // have to be the same one.
    GetParam().set(*n);
    EXPECT_EQ(n->position(), Vec2(200, 300));
    EXPECT_EQ(n->scaleX(), 2);
    EXPECT_EQ(n->scaleY(), 3);
    EXPECT_EQ(n->rotation(), 90);
    const std::string t = trace();
    EXPECT_NE(t.find(" note node "), std::string::npos) << t;
    EXPECT_EQ(t.find("note"), t.rfind("note")) << t;
    // 100 x 50 scaled by (2,3) is 200 x 150, and the quarter turn makes it 150 wide and 200 high
    // around (200,300).
    expectRect(n->boundingBox(), 125, 200, 275, 400);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// 3e38 is still a finite float, so those rows need a limit on size and not just a test for
// infinity or NaN. The negative one shows that the limit applies to the magnitude.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPlacements,
    ::testing::Values(BadPlacement{"position_nan", [](Node& n) { n.setPosition(kNan, 1); }},
                      BadPlacement{"position_inf",
                                   [](Node& n) {
                                       n.setPosition({1, -kInf});
                                   }},
                      BadPlacement{"position_far", [](Node& n) { n.setPosition(3e38f, 1); }},
                      BadPlacement{"scale_nan", [](Node& n) { n.setScale(kNan); }},
                      BadPlacement{"scale_inf", [](Node& n) { n.setScaleY(kInf); }},
                      BadPlacement{"scale_3e38", [](Node& n) { n.setScale(3e38f); }},
                      BadPlacement{"scale_x_3e38", [](Node& n) { n.setScaleX(-3e38f); }},
                      BadPlacement{"rotation_nan", [](Node& n) { n.setRotation(kNan); }},
                      BadPlacement{"rotation_inf", [](Node& n) { n.setRotation(kInf); }}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(Nodes, AScaleThatGrowsPastAnyScreenStopsAndTheDumpStaysFinite) {
    Sprite* s = Sprite::create("grow.png");
    s->setPosition(100, 100);
    scene->addChild(s);
    // Each round multiplies the scale by 1e4, so ten unchecked rounds would reach 1e40, past the
    // largest float.
    s->runAction(actions::repeatForever(actions::scaleBy(0.05f, 1e4f)));
    advance(60);
    EXPECT_LE(s->scaleX(), Node::kLargestScale);
    // Without this a scale that never moved would satisfy the upper limit as well.
    EXPECT_GT(s->scaleX(), 1);
    for (const std::string& line : dumpTree(*scene)) {
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace fretbloom::engine
