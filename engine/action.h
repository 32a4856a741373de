#pragma once
// Actions: timed changes of a node, counted in whole ticks of 1/60 s. step(ticks) advances
// an action and returns the ticks it did not use, so a sequence hands the rest on and a
// repeat carries it over; no time is lost or summed in floats. Actions belong to the node
// that runs them and die with it.

#include <cstdint>
#include <memory>

namespace fretbloom::engine {

class Node;

// Ticks for a duration in seconds: 0 for none, else max(1, ceil(d * 60 - 0.001)).
[[nodiscard]] int secondsToTicks(float seconds);

class Action {
  public:
    Action();
    virtual ~Action();
    Action(const Action& other);
    Action& operator=(const Action&) = default;

    // Actions alive in the process, running or held by a composite; for leak checks.
    [[nodiscard]] static std::size_t liveCount();

    // Captures the start values from the target; called when the action (re)starts.
    virtual void start(Node* target);
    // Advances by ticks (0 runs what is instant) and returns the ticks left unused.
    virtual int step(int ticks) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    [[nodiscard]] virtual int durationTicks() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Action> clone() const = 0;
    // nullptr where no reverse is defined.
    [[nodiscard]] virtual std::unique_ptr<Action> reverse() const { return nullptr; }

    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int tag() const { return m_tag; }
    [[nodiscard]] Node* target() const { return m_target; }

    // Set by the runner: an action first advances in the frame after it was started.
    std::uint64_t firstFrame = 0;
    bool stopped = false;
    // The composite this action runs inside, if any.
    const Action* parentAction = nullptr;
    // True once this action or any composite around it was stopped (say from a callback).
    [[nodiscard]] bool halted() const {
        for (const Action* a = this; a != nullptr; a = a->parentAction) {
            if (a->stopped) return true;
        }
        return false;
    }

  protected:
    Node* m_target = nullptr;

  private:
    int m_tag = -1;
};

// An action that changes its target as a function of the fraction t in [0, 1].
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float seconds) : m_duration(secondsToTicks(seconds)) {}

    void start(Node* target) override;
    int step(int ticks) override;
    [[nodiscard]] bool isDone() const override { return m_finished; }
    [[nodiscard]] int durationTicks() const override { return m_duration; }
    [[nodiscard]] int elapsedTicks() const { return m_elapsed; }

    // t is exact at 0 and 1.
    virtual void update(float t) = 0;

  protected:
    void setDurationTicks(int ticks) { m_duration = ticks; }

  private:
    int m_duration;
    int m_elapsed = 0;
    bool m_finished = false;
};

// An action that happens at once.
class InstantAction : public Action {
  public:
    void start(Node* target) override;
    int step(int ticks) override;
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] int durationTicks() const override { return 0; }

  protected:
    virtual void perform() = 0;

  private:
    bool m_done = false;
};

}  // namespace fretbloom::engine
