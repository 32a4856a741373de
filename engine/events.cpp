/*
 * Keeps the listeners in one list and delivers each touch or key event through a shared routine,
 * which ranks them by their node's place in the drawing order and calls them one by one. Removal
 * only marks a listener dead; the object is destroyed once no dispatch is under way, so pointers
 * held by a running dispatch stay valid.
 */
#include "engine/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/node.h"

namespace fretbloom::engine {

// Takes ownership; with a null listener or node it returns null and the listener is destroyed. The
// returned pointer dangles once the listener has been removed and compacted away.
Listener* EventDispatcher::addListener(std::unique_ptr<Listener> listener, Node* node) {
    if (!listener || node == nullptr) return nullptr;
    listener->m_node = node;
    listener->m_serial = m_nextSerial++;
    Listener* raw = listener.get();
    m_listeners.push_back(std::move(listener));
    return raw;
}

void EventDispatcher::removeListener(Listener* listener) {
    for (auto& l : m_listeners) {
        if (l.get() == listener) l->m_dead = true;
    }
    compact();
}

void EventDispatcher::removeListenersFor(const Node* node) {
    for (auto& l : m_listeners) {
        if (l->m_node == node) l->m_dead = true;
    }
    compact();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (Engine* e = Engine::current()) e->trace().line("input", enabled ? "on" : "off");
}

// Numbers the nodes as the drawing walk visits them, so a higher number means drawn later. With
// the scene at 0, A at 1 and B at 2, two listeners on B come first, by serial, then A's. Listeners
// whose node the walk does not reach are left out.
std::vector<Listener*> EventDispatcher::orderedFor(Node* scene) const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    walkDrawingOrder(
        *scene, 0, [](const Node&, int) { return std::optional<int>(0); },
        [&](const Node& node, int) { order[&node] = next++; });
    std::vector<std::pair<int, Listener*>> ranked;
    for (const auto& l : m_listeners) {
        if (l->m_dead || !l->m_node->isRunning()) continue;
        const auto it = order.find(l->m_node);
        if (it == order.end()) continue;
        ranked.emplace_back(it->second, l.get());
    }
    // Topmost node first; on one node, the order the listeners were added.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->m_serial < b.second->m_serial;
    });
    std::vector<Listener*> out;
    out.reserve(ranked.size());
    for (auto& r : ranked) out.push_back(r.second);
    return out;
}

void EventDispatcher::dispatchTouches(Node* scene, TouchPhase phase,
                                      const std::vector<Touch*>& touches, bool blocked) {
    if (touches.empty()) return;
    dispatch(scene, blocked, [&](Listener& l, Event& event) {
        auto* tl = dynamic_cast<TouchListener*>(&l);
        if (tl == nullptr) return;
        const TouchesCallback* cb = &tl->onTouchesBegan;
        if (phase == TouchPhase::Moved) cb = &tl->onTouchesMoved;
        if (phase == TouchPhase::Ended) cb = &tl->onTouchesEnded;
        if (phase == TouchPhase::Cancelled) cb = &tl->onTouchesCancelled;
        // An unset callback must be skipped, since calling an empty std::function throws.
        if (*cb) (*cb)(touches, &event);
    });
}

void EventDispatcher::dispatchKey(Node* scene, int keyCode, bool released, bool blocked) {
    dispatch(scene, blocked, [&](Listener& l, Event& event) {
        auto* kl = dynamic_cast<KeyListener*>(&l);
        if (kl == nullptr) return;
        auto& cb = released ? kl->onKeyReleased : kl->onKeyPressed;
        if (cb) cb(keyCode, &event);
    });
}

void EventDispatcher::dispatch(Node* scene, bool blocked,
                               const std::function<void(Listener&, Event&)>& deliver) {
    if (!m_enabled || blocked || scene == nullptr || ended()) return;
    // A count rather than a flag, because a callback may dispatch again; only the outermost
    // dispatch brings it back to 0 and lets compact() erase.
    ++m_dispatching;
    Event event;
    for (Listener* l : orderedFor(scene)) {
        // A listener that ends the application or switches input off stops the rest.
        if (!m_enabled || ended()) break;
        // Checked again because an earlier callback may have removed this listener or stopped its
        // node after the order was taken.
        if (l->m_dead || !l->m_node->isRunning()) continue;
        deliver(*l, event);
    }
    --m_dispatching;
    compact();
}

bool EventDispatcher::ended() {
    Engine* e = Engine::current();
    return e != nullptr && e->director().hasEnded();
}

void EventDispatcher::compact() {
    if (m_dispatching > 0) return;
    std::erase_if(m_listeners, [](const std::unique_ptr<Listener>& l) { return l->m_dead; });
}

std::size_t EventDispatcher::listenerCount() const {
    // Dead listeners can linger in the list during a dispatch, so they are not counted.
    return static_cast<std::size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                                  [](const auto& l) { return !l->m_dead; }));
}

}  // namespace fretbloom::engine
