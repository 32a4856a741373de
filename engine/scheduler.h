#pragma once
// Per-frame callbacks and keyed one-shot or repeating timers. A timer is keyed by its owner
// and a name; it counts down whole ticks only while its owner is in the running scene, and
// due timers fire in the order they were first scheduled. Scheduling and unscheduling are
// safe from inside any callback: what starts during a frame first counts in the next one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fretbloom::engine {

class Node;

class Scheduler {
  public:
    // delay in seconds; repeat < 0 runs forever, else the callback runs repeat + 1 times.
    void schedule(Node* owner, const std::string& key, std::function<void()> fn, float interval,
                  int repeat, float delay);
    void unschedule(const Node* owner, const std::string& key);
    void unscheduleAll(const Node* owner);
    [[nodiscard]] bool isScheduled(const Node* owner, const std::string& key) const;

    void scheduleUpdate(Node* owner);
    void unscheduleUpdate(const Node* owner);

    // Step (3) of a frame: the per-frame callbacks of running owners.
    void runUpdates(std::uint64_t frame, float dt);
    // Step (4) of a frame: counts down and fires the due timers.
    void runTimers(std::uint64_t frame);

    [[nodiscard]] std::size_t timerCount() const;
    [[nodiscard]] std::size_t updateCount() const;

    // Asked before each callback: once it says true (the application has ended), the rest
    // of the step runs nothing.
    void setHaltCheck(std::function<bool()> halted) { m_halted = std::move(halted); }

  private:
    struct Timer {
        Node* owner;
        std::string key;
        std::function<void()> fn;
        int intervalTicks;
        int remaining;
        int repeatsLeft;  // < 0: forever
        std::uint64_t firstFrame;
        bool dead = false;
    };
    struct Update {
        Node* owner;
        std::uint64_t firstFrame;
        bool dead = false;
    };

    Timer* find(const Node* owner, const std::string& key);
    const Timer* find(const Node* owner, const std::string& key) const;
    void compact();

    std::vector<Timer> m_timers;  // in the order first scheduled
    std::vector<Update> m_updates;
    [[nodiscard]] bool halted() const { return m_halted && m_halted(); }

    std::uint64_t m_currentFrame = 0;
    int m_iterating = 0;
    std::function<bool()> m_halted;
};

}  // namespace fretbloom::engine
