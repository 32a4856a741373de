#pragma once
// The single event dispatcher: all-at-once touch listeners and key listeners, each bound to
// a node. An event goes to the listeners of nodes in the running scene, from the topmost node
// in drawing order down to the lowest; none swallows. One on/off switch covers all input;
// once the application has ended, nothing more is delivered.
// Adding or removing listeners is safe inside a dispatch: a new listener first hears the
// next event, a removed one is not called again.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/types.h"

namespace fretbloom::engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design points, y up
    Vec2 previous;
    Vec2 start;
    [[nodiscard]] Vec2 getLocation() const { return location; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Event {
    // Nothing is carried yet; the parameter keeps callbacks shaped for the future.
};

// The back key's code, as the game expects it.
inline constexpr int kKeyBack = 6;

using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

class Listener {
  public:
    virtual ~Listener() = default;
    [[nodiscard]] Node* node() const { return m_node; }
    [[nodiscard]] bool isDead() const { return m_dead; }

  private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    std::uint64_t m_serial = 0;
    bool m_dead = false;
};

class TouchListener : public Listener {
  public:
    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;
};

class KeyListener : public Listener {
  public:
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
  public:
    // The listener lives until its node is freed or it is removed.
    Listener* addListener(std::unique_ptr<Listener> listener, Node* node);
    void removeListener(Listener* listener);
    void removeListenersFor(const Node* node);

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // Delivered to the running scene unless input is off or `blocked` (a fade is running).
    void dispatchTouches(Node* scene, TouchPhase phase, const std::vector<Touch*>& touches,
                         bool blocked);
    void dispatchKey(Node* scene, int keyCode, bool released, bool blocked);

    [[nodiscard]] std::size_t listenerCount() const;

  private:
    std::vector<Listener*> orderedFor(Node* scene) const;
    // Delivers to each listener of the running scene in turn, topmost first.
    void dispatch(Node* scene, bool blocked, const std::function<void(Listener&, Event&)>& deliver);
    [[nodiscard]] static bool ended();
    void compact();

    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::uint64_t m_nextSerial = 1;
    bool m_enabled = true;
    int m_dispatching = 0;
};

}  // namespace fretbloom::engine
