/*
 * Implements the scene tree: ownership, order of children, transforms, actions and timers. A new
 * node is owned by the engine's pool until addChild takes it; the parent then owns it until
 * removeChild passes it to the engine's graveyard. Children are kept sorted by z order and then
 * arrival. Entering, leaving and cleanup run down the tree, while timers and listeners live in the
 * engine's scheduler and dispatcher, keyed by node.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
std::uint64_t g_arrival = 0;
std::size_t g_liveNodes = 0;

bool childBefore(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
    if (a->localZOrder() != b->localZOrder()) return a->localZOrder() < b->localZOrder();
    return a->arrival() < b->arrival();
}
}  // namespace

Node::Node() {
    ++g_liveNodes;
}

Node::~Node() {
    --g_liveNodes;
    // Children go first so that their timers and listeners are gone with them.
    m_children.clear();
    // The scheduler and dispatcher know this node by its address, so its entries must go before
    // the memory does. There may be no engine left at this point.
    if (Engine* e = Engine::current()) {
        e->scheduler().unscheduleAll(this);
        e->scheduler().unscheduleUpdate(this);
        e->dispatcher().removeListenersFor(this);
    }
}

Node* Node::create() {
    return makeNode<Node>();
}

std::size_t Node::liveCount() {
    return g_liveNodes;
}

Node* autorelease(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    if (Engine* e = Engine::current()) {
        e->poolAdd(std::move(node));
    } else {
        (void)node.release();  // no engine to free it: leak rather than dangle
    }
    return raw;
}

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr || child == this || child->m_parent != nullptr) return;
    // Only a node still in the pool can be added. For any other the pool gives null and the tree
    // stays as it was.
    std::unique_ptr<Node> owned = engine().poolTake(child);
    if (!owned) return;
    // Z order and arrival must be set before insertChild, which sorts by them.
    owned->m_zOrder = zOrder;
    owned->m_arrival = ++g_arrival;
    owned->m_parent = this;
    insertChild(std::move(owned));
    // Runs last, so that onEnter finds the child already in place under its parent.
    if (m_running) child->onEnter();
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // Set first, so that the tag is there when onEnter runs.
    if (child != nullptr) child->setTag(tag);
    addChild(child, zOrder);
}

void Node::insertChild(std::unique_ptr<Node> child) {
    // The list is already sorted, so one search finds the place. Code that changes a child's z
    // order must take it out and insert it again.
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), child, childBefore);
    m_children.insert(at, std::move(child));
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    const auto it =
        std::find_if(m_children.begin(), m_children.end(),
                     [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

void Node::removeFromParent(bool cleanupToo) {
    if (m_parent != nullptr) m_parent->removeChild(this, cleanupToo);
}

void Node::removeChild(Node* child, bool cleanupToo) {
    if (child == nullptr || child->m_parent != this) return;
    // onExit and cleanup run while the child still has its parent. Without cleanup its actions and
    // timers are kept.
    if (child->m_running) child->onExit();
    if (cleanupToo) child->cleanup();
    std::unique_ptr<Node> owned = detachChild(child);
    if (owned) engine().graveyardAdd(std::move(owned));
}

// Looks at the list afresh each round, since removing a child runs its onExit, and takes from the
// back so that nothing has to shift.
void Node::removeAllChildren(bool cleanupToo) {
    while (!m_children.empty()) removeChild(m_children.back().get(), cleanupToo);
}

// Searches direct children only; if several share the tag, the first in z order wins.
Node* Node::childByTag(int tag) const {
    for (const auto& c : m_children) {
        if (c->m_tag == tag) return c.get();
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == m_zOrder) return;
    m_zOrder = z;
    Node* parent = m_parent;
    if (parent == nullptr) return;
    // Moves the node without onExit or onEnter. Its arrival number is kept, so a node raised from
    // 0 to 1 and set back to 0 returns to its old place among its equals.
    std::unique_ptr<Node> self = parent->detachChild(this);
    self->m_parent = parent;
    parent->insertChild(std::move(self));
}

void Node::refuse(const char* what, std::initializer_list<float> values) {
    // One note per node, whatever is refused later, so that a bad value set every frame does not
    // flood the trace.
    if (m_refusedNoted) return;
    m_refusedNoted = true;
    std::string shown;
    for (const float v : values)
        shown += (shown.empty() ? "" : " ") + formatString("%g", static_cast<double>(v));
    note("node %s%s%s: %s %s refused; the old value stays", kind(), m_name.empty() ? "" : " ",
         m_name.c_str(), what, shown.c_str());
}

void Node::setOpacity(int opacity) {
    m_opacity = std::clamp(opacity, 0, 255);
}

Affine Node::nodeToParentTransform() const {
    // Most nodes never turn; the sine and cosine of 0 are exact without asking for them.
    double cs = 1, sn = 0;
    if (m_rotation != 0) {
        const double rad = static_cast<double>(m_rotation) * std::numbers::pi / 180.0;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Clockwise rotation with y up, then scale.
    const double a = cs * m_scaleX, b = -sn * m_scaleX, c = sn * m_scaleY, d = cs * m_scaleY;
    const double ax = static_cast<double>(m_anchor.x) * m_contentSize.width;
    const double ay = static_cast<double>(m_anchor.y) * m_contentSize.height;
    double px = m_position.x, py = m_position.y;
    // The position then names the unscaled lower-left corner, so the anchor offset is added to get
    // the anchor's own place.
    if (m_placedByCorner) {
        px += ax;
        py += ay;
    }
    // Makes the anchor point land on (px, py). For size 100 x 50, anchor (0.5, 0.5), position
    // (200, 100) and scale 2, the origin goes to (200 - 100, 100 - 50) = (100, 50).
    return {a, b, c, d, px - (a * ax + c * ay), py - (b * ax + d * ay)};
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent)
        t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return transformRect({0, 0, m_contentSize.width, m_contentSize.height},
                         nodeToParentTransform());
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    raw->start(this);
    RunningAction entry;
    entry.action = std::move(action);
    // The action has started, but its first frame is set to the one after the current.
    entry.firstFrame = engine().frameCount() + 1;
    m_actions.push_back(std::move(entry));
    return raw;
}

void Node::stopAllActions() {
    for (RunningAction& a : m_actions) a.stopped = a.action->stopped = true;
    // While the list is being walked, entries are only marked as stopped; erasing them would pull
    // the list from under the walker.
    if (m_iteratingActions == 0) m_actions.clear();
}

void Node::stopAction(Action* action) {
    for (RunningAction& a : m_actions) {
        if (a.action.get() == action) a.stopped = a.action->stopped = true;
    }
    if (m_iteratingActions == 0) std::erase_if(m_actions, [](const auto& a) { return a.stopped; });
}

void Node::stopActionByTag(int tag) {
    for (RunningAction& a : m_actions) {
        if (!a.stopped && a.action->tag() == tag) {
            stopAction(a.action.get());
            // Must return here: stopAction may have erased entries, which ends the validity of
            // this loop's iterators.
            return;
        }
    }
}

int Node::numberOfRunningActions() const {
    // Stopped entries can still be in the list during a walk, so they are left out of the count.
    return static_cast<int>(std::count_if(m_actions.begin(), m_actions.end(),
                                          [](const auto& a) { return !a.stopped; }));
}

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    // Interval 0 and repeat 0 leave a single call after the delay.
    engine().scheduler().schedule(this, key, std::move(fn), 0.0f, 0, delay);
}

void Node::schedule(std::function<void()> fn, float interval, int repeat, float delay,
                    const std::string& key) {
    engine().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
}

void Node::unschedule(const std::string& key) {
    engine().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return engine().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    engine().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    engine().scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    engine().scheduler().unscheduleAll(this);
    engine().scheduler().unscheduleUpdate(this);
}

void Node::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    (void)queue;
    (void)world;
    (void)opacity;
}

void Node::onEnter() {
    // Set before the children are told, so a child that is entering sees a running parent.
    m_running = true;
    for (auto& c : m_children) c->onEnter();
}

void Node::onExit() {
    m_running = false;
    for (auto& c : m_children) c->onExit();
}

// Stops actions and timers in the whole subtree; the nodes stay where they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& c : m_children) c->cleanup();
}

}  // namespace fretbloom::engine
