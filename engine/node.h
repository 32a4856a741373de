#pragma once
// The scene-graph node. A parent owns its children; create() hands out a plain pointer that
// the engine holds until the end of the frame, and the first addChild() takes ownership.
// Removing a node detaches it at once but frees it only at the end of the frame, so a
// callback may remove its own node (or any other) safely. Actions and timers belong to the
// node and run only while the node is part of the running scene.

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/types.h"

namespace fretbloom::engine {

class Image;
class RenderQueue;

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Node* create();
    // Nodes alive in the process, in a tree or not yet freed; for leak checks.
    [[nodiscard]] static std::size_t liveCount();

    // Set-up hook of subclasses; a false result makes the factory drop the node.
    virtual bool init() { return true; }

    // Tree. addChild takes ownership of a node fresh from create() (or of a detached one).
    void addChild(Node* child, int zOrder = 0);
    void addChild(Node* child, int zOrder, int tag);
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    [[nodiscard]] Node* parent() const { return m_parent; }
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    [[nodiscard]] Node* childByTag(int tag) const;
    // True while the node is part of the running scene.
    [[nodiscard]] bool isRunning() const { return m_running; }
    // A name for the trace ("running StartScreen"); empty by default.
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& name() const { return m_name; }

    // Placement. A position, scale or rotation that is not finite, or a position or scale far
    // past any screen (beyond kFarthest, kLargestScale), would poison every box and quad under
    // the node: it is refused, the old value stays, and the node's first refusal is traced
    // as a note.
    static constexpr float kFarthest = 1e15f;  // screens park sprites at 1.2345679e10
    static constexpr float kLargestScale = 1e6f;
    void setPosition(Vec2 p) {
        if (within(p.x, kFarthest) && within(p.y, kFarthest)) {
            m_position = p;
        } else {
            refuse("position", {p.x, p.y});
        }
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] Vec2 position() const { return m_position; }
    void setAnchorPoint(Vec2 a) { m_anchor = a; }
    [[nodiscard]] Vec2 anchorPoint() const { return m_anchor; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        if (within(sx, kLargestScale) && within(sy, kLargestScale)) {
            m_scaleX = sx;
            m_scaleY = sy;
        } else {
            refuse("scale", {sx, sy});
        }
    }
    void setScaleX(float s) { setScale(s, m_scaleY); }
    void setScaleY(float s) { setScale(m_scaleX, s); }
    [[nodiscard]] float scaleX() const { return m_scaleX; }
    [[nodiscard]] float scaleY() const { return m_scaleY; }
    // Degrees, clockwise positive.
    void setRotation(float degrees) {
        if (within(degrees, std::numeric_limits<float>::max())) {
            m_rotation = degrees;
        } else {
            refuse("rotation", {degrees});
        }
    }
    [[nodiscard]] float rotation() const { return m_rotation; }
    virtual void setContentSize(Size s) { m_contentSize = s; }
    [[nodiscard]] Size contentSize() const { return m_contentSize; }
    void setLocalZOrder(int z);
    [[nodiscard]] int localZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int tag() const { return m_tag; }
    void setVisible(bool v) { m_visible = v; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setOpacity(int opacity);
    [[nodiscard]] int opacity() const { return m_opacity; }
    void setColor(Color3B c) { m_color = c; }
    [[nodiscard]] Color3B color() const { return m_color; }

    // Transforms. Sprites and labels are placed by their anchor point; layers and scenes by
    // their lower-left corner, scaling and rotating about their anchor point.
    [[nodiscard]] Affine nodeToParentTransform() const;
    [[nodiscard]] Affine nodeToWorldTransform() const;
    [[nodiscard]] Rect boundingBox() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // Actions. runAction returns a handle that stays valid while the action runs.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] int numberOfRunningActions() const;

    // Timers, keyed by this node and the key. Scheduling a key that is already scheduled
    // keeps its countdown (a repeating timer takes the new interval). Safe from callbacks.
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    // repeat < 0: forever; otherwise the callback runs repeat + 1 times.
    void schedule(std::function<void()> fn, float interval, int repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    // Per-frame callback, once scheduleUpdate() ran.
    virtual void update(float dt) { (void)dt; }

    // Trace and drawing.
    [[nodiscard]] virtual const char* kind() const { return "node"; }
    // Extra "key=value " words of this kind for the dump line, each followed by a space.
    [[nodiscard]] virtual std::string dumpDetails() const { return {}; }
    // A private node (what a child types, say) is dumped with its subtree as one line that
    // tells only where it sits in the tree and its kind.
    void setTracePrivate(bool isPrivate) { m_tracePrivate = isPrivate; }
    [[nodiscard]] bool isTracePrivate() const { return m_tracePrivate; }
    // Emits this node's own quads; children are walked by the renderer.
    virtual void draw(RenderQueue& queue, const Affine& world, float opacity) const;
    // Adds the cached pictures this node draws, which the picture cache must keep.
    virtual void collectImages(std::vector<const Image*>& out) const { (void)out; }
    // Called once a frame with the actions of running nodes (particle emitters move here).
    virtual void stepFrame(int ticks) { (void)ticks; }

    // Engine internals.
    void onEnter();
    void onExit();
    void cleanup();
    [[nodiscard]] bool positionsByCorner() const { return m_placedByCorner; }
    [[nodiscard]] std::uint64_t arrival() const { return m_arrival; }

  protected:
    // Layers and scenes are placed by their lower-left corner.
    void placeByCorner() { m_placedByCorner = true; }

  private:
    void insertChild(std::unique_ptr<Node> child);
    // Finite and no farther than the bound (a NaN fails both tests).
    static bool within(float v, float bound) { return std::fabs(v) <= bound; }
    // Keeps the old value; the node's first refusal is noted.
    void refuse(const char* what, std::initializer_list<float> values);
    std::unique_ptr<Node> detachChild(Node* child);

    // What every frame's step and drawing reads comes first, in as few cache lines as it
    // takes: a frame walks thousands of nodes, and each line is a wait on memory.
    std::vector<std::unique_ptr<Node>> m_children;  // sorted by z-order, then arrival
    std::vector<RunningAction> m_actions;
    Vec2 m_position;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    int m_opacity = 255;
    int m_iteratingActions = 0;
    bool m_running = false;
    bool m_visible = true;
    bool m_placedByCorner = false;
    Color3B m_color;
    Vec2 m_anchor{0.0f, 0.0f};
    Size m_contentSize;
    Node* m_parent = nullptr;
    int m_zOrder = 0;
    int m_tag = -1;
    std::uint64_t m_arrival = 0;
    bool m_refusedNoted = false;
    bool m_tracePrivate = false;
    std::string m_name;

    friend class Engine;
};

// Walks a subtree in drawing order: children with negative z, the node, then the rest.
// enter(node, parentState) gives the state that the node and its children see, or nullopt
// to skip the whole subtree; visit(node, state) is called on each node entered.
template <class State, class Enter, class Visit>
void walkDrawingOrder(const Node& node, const State& parent, Enter&& enter, Visit&& visit) {
    const std::optional<State> state = enter(node, parent);
    if (!state) return;
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        walkDrawingOrder(*children[i], *state, enter, visit);
    visit(node, *state);
    for (; i < children.size(); ++i) {
        // A layer of many sprites: their fields are fetched a few sprites ahead.
        if (i + 8 < children.size()) {
            const char* ahead = reinterpret_cast<const char*>(children[i + 8].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        walkDrawingOrder(*children[i], *state, enter, visit);
    }
}

// Hands a built node to the engine, which frees it at the end of the frame unless a parent
// (or the director) takes it first. Returns the node.
Node* autorelease(std::unique_ptr<Node> node);

// Constructs T without throwing, runs its init() and hands it to the engine; nullptr when
// allocation or init() fails (the half-built node is destroyed through its destructor).
template <class T, class... Args>
T* makeNode(Args&&... args) {
    static_assert(std::is_base_of_v<Node, T>);
    auto node = std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
    if (!node || !node->init()) return nullptr;
    T* raw = node.get();
    autorelease(std::move(node));
    return raw;
}

}  // namespace fretbloom::engine
