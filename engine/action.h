#pragma once
// Actions: timed changes of a node, counted in whole ticks of 1/60 s. step(ticks) advances
// an action and returns the ticks it did not use, so a sequence hands the rest on and a
// repeat carries it over; no time is lost or summed in floats. Actions belong to the node
// that runs them and die with it.

#include <cstdint>
#include <memory>

#include "engine/ease.h"

namespace fretbloom::engine {

class Node;
class IntervalAction;

// A leaf mid-way through its ticks as plain data: which property it sets to base + span * e
// (e the eased fraction of its ticks), so that the runner can step it without touching the
// leaf, which lies elsewhere in memory. Only the four kinds of the common eased moves.
struct ActionTrack {
    enum class Kind : std::uint8_t { None, Position, Scale, Rotation, Opacity };
    const float* table = nullptr;  // the ease at each tick; null: linear
    float base[2] = {0, 0};
    float span[2] = {0, 0};
    int elapsed = 0;
    int duration = 1;
    Kind kind = Kind::None;

    // One more tick, set on the node exactly as the leaf's own update would.
    void advance(Node& node);
};

// Ticks for a duration in seconds: 0 for none, else max(1, ceil(d * 60 - 0.001)).
[[nodiscard]] int secondsToTicks(float seconds);

class Action {
  public:
    virtual ~Action() = default;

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
    // The one interval action that alone changes over the next `ticks` steps of one tick,
    // none of which finishes it; null when nothing such is known (a spawn, an instant step,
    // a step not started yet). The runner then steps that leaf directly.
    [[nodiscard]] virtual IntervalAction* activeLeaf(int& ticks) {
        (void)ticks;
        return nullptr;
    }

    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int tag() const { return m_tag; }
    [[nodiscard]] Node* target() const { return m_target; }

    // Set when the action is stopped or has finished; halted() reads it from inside.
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
    // Counts the actions alive, copies included.
    struct Counted {
        Counted();
        Counted(const Counted&);
        Counted& operator=(const Counted&) = default;
        ~Counted();
    };

    int m_tag = -1;
    Counted m_counted;
};

// An action that changes its target as a function of the fraction t in [0, 1], through an
// ease curve when it was given one (an ease around a single interval action is kept inside
// it, so that a chain has one object fewer to walk every frame).
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float seconds) : m_duration(secondsToTicks(seconds)) {}

    void start(Node* target) override;
    int step(int ticks) override;
    // step(1) of a leaf that activeLeaf() said the tick does not finish.
    void stepMidway() {
        ++m_elapsed;
        applyElapsed();
    }
    // This leaf as a track from where it stands, for stepping mid-way without it; kind None
    // when it is not one of the tracked kinds (or its ease has no table). The runner hands
    // the ticks it stepped back through setElapsedTicks before the leaf steps again.
    [[nodiscard]] ActionTrack track() const;
    void setElapsedTicks(int ticks) { m_elapsed = ticks; }
    [[nodiscard]] bool isDone() const override { return m_finished; }
    [[nodiscard]] int durationTicks() const override { return m_duration; }
    [[nodiscard]] int elapsedTicks() const { return m_elapsed; }
    [[nodiscard]] IntervalAction* activeLeaf(int& ticks) override;
    // An eased action has no reverse, as an ease around it has none.
    [[nodiscard]] std::unique_ptr<Action> reverse() const final;
    [[nodiscard]] std::unique_ptr<Action> clone() const final;

    // True when an ease put around this action can be kept inside it instead.
    [[nodiscard]] virtual bool takesEase() const { return !m_eased; }
    void setEase(Ease curve, float period) {
        m_eased = true;
        m_curve = curve;
        m_period = period;
        m_table = nullptr;  // until the next start
    }
    // update() through this action's own ease.
    void apply(float t) { update(m_eased ? applyEase(m_curve, t, m_period) : t); }

    // t is exact at 0 and 1.
    virtual void update(float t) = 0;

  protected:
    void setDurationTicks(int ticks) { m_duration = ticks; }
    // The kind, base and span of a track (the rest is filled in by track()); None by default.
    virtual void describeTrack(ActionTrack& track) const { (void)track; }
    // apply() at the elapsed ticks' fraction, from the ease's table when it has one.
    void applyElapsed() {
        if (m_table != nullptr) {
            update(m_table[m_elapsed]);
        } else {
            apply(static_cast<float>(m_elapsed) / static_cast<float>(m_duration));
        }
    }
    // The same action, not started, without its ease; reversed: nullptr where undefined.
    [[nodiscard]] virtual std::unique_ptr<IntervalAction> copy() const = 0;
    [[nodiscard]] virtual std::unique_ptr<IntervalAction> reversed() const { return nullptr; }

  private:
    int m_duration;
    int m_elapsed = 0;
    bool m_finished = false;
    bool m_eased = false;
    Ease m_curve = Ease::Linear;
    float m_period = 0.3f;
    const float* m_table = nullptr;  // the ease at each tick, once started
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

// A node's action as the runner keeps it: beside the action, what the runner knows about
// its next frames, so that a frame mid-way through a leaf touches only this and the leaf.
struct RunningAction {
    std::unique_ptr<Action> action;
    // The leaf that alone advances for the next hotTicks frames (see activeLeaf).
    IntervalAction* hot = nullptr;
    int hotTicks = 0;
    // hot as plain data, when it is of a tracked kind.
    ActionTrack track;
    // Mirrors action->stopped.
    bool stopped = false;
    // An action first advances in the frame after it was started.
    std::uint64_t firstFrame = 0;
};

}  // namespace fretbloom::engine
