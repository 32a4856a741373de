/*
 * Implements the concrete actions behind factory functions that return owning pointers: leaves
 * that change a node over time, instant actions that run a function, and composites that own and
 * drive other actions. Leaves keep their constructor arguments apart from the values captured in
 * start(), so one object can be started again and a copy needs the arguments alone. Composites
 * pass ticks down through step() and hand unused ones up, which keeps chains exact to the tick.
 * They also set parentAction on their children, so that halted() sees a stop made further up
 * during a callback.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "engine/trace.h"

namespace fretbloom::engine::actions {

namespace {

// Straight move by an offset or to a point. With absolute set, m_arg is the destination and the
// offset is worked out at start: from (10, 0) to (50, 20) m_delta becomes (40, 20).
class MoveBy : public IntervalAction {
  public:
    MoveBy(float s, Vec2 delta, bool absolute)
        : IntervalAction(s), m_seconds(s), m_arg(delta), m_absolute(absolute) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        m_from = t->position();
        // Resolved here and not in the constructor, because earlier steps of a sequence may have
        // moved the node by now.
        m_delta = m_absolute ? m_arg - m_from : m_arg;
    }
    void update(float t) override { m_target->setPosition(m_from + m_delta * t); }
    // Has to describe the same line as update(): ticks stepped through the track and the last
    // tick, which goes through update(), must lie on one path.
    void describeTrack(ActionTrack& track) const override {
        track = {.base = {m_from.x, m_from.y},
                 .span = {m_delta.x, m_delta.y},
                 .kind = ActionTrack::Kind::Position};
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        // Passes m_arg and not m_delta, so the copy works out its own offset from wherever it is
        // started.
        return std::make_unique<MoveBy>(m_seconds, m_arg, m_absolute);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        // The way back from an absolute move depends on where it began, which is not known before
        // a start.
        if (m_absolute) return nullptr;
        return std::make_unique<MoveBy>(m_seconds, m_arg * -1.0f, false);
    }

  private:
    float m_seconds;
    Vec2 m_arg, m_from, m_delta;
    bool m_absolute;
};

// Straight move with parabolic hops added to y. The path is not of the form base + span * e, so it
// describes no track and its kind stays None.
class JumpBy : public IntervalAction {
  public:
    JumpBy(float s, Vec2 delta, float height, int jumps, bool absolute)
        : IntervalAction(s),
          m_seconds(s),
          m_arg(delta),
          m_height(height),
          m_jumps(std::max(1, jumps)),
          m_absolute(absolute) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        m_from = t->position();
        m_delta = m_absolute ? m_arg - m_from : m_arg;
    }
    void update(float t) override {
        // f is the progress within the current hop. With 2 jumps, t = 0.25 gives f = 0.5 and 4 * f
        // * (1 - f) = 1, the full height. At t = 1 fmod gives 0, so the move ends exactly at
        // m_from + m_delta with no hop left over.
        const float f = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
        const float y = m_height * 4.0f * f * (1.0f - f) + m_delta.y * t;
        m_target->setPosition(m_from.x + m_delta.x * t, m_from.y + y);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<JumpBy>(m_seconds, m_arg, m_height, m_jumps, m_absolute);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        if (m_absolute) return nullptr;
        // The offset is negated but the height is not, so the way back hops in the same direction.
        return std::make_unique<JumpBy>(m_seconds, m_arg * -1.0f, m_height, m_jumps, false);
    }

  private:
    float m_seconds;
    Vec2 m_arg, m_from, m_delta;
    float m_height;
    int m_jumps;
    bool m_absolute;
};

// Scales to fixed factors or, when relative, by factors of the scale found at start: a node at 2
// scaled by 1.5 ends at 3. Both axes are handled separately.
class ScaleTo : public IntervalAction {
  public:
    ScaleTo(float s, float sx, float sy, bool relative)
        : IntervalAction(s), m_seconds(s), m_sx(sx), m_sy(sy), m_relative(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        m_fromX = t->scaleX();
        m_fromY = t->scaleY();
        m_toX = m_relative ? m_fromX * m_sx : m_sx;
        m_toY = m_relative ? m_fromY * m_sy : m_sy;
    }
    void update(float t) override {
        m_target->setScale(m_fromX + (m_toX - m_fromX) * t, m_fromY + (m_toY - m_fromY) * t);
    }
    void describeTrack(ActionTrack& track) const override {
        track = {.base = {m_fromX, m_fromY},
                 .span = {m_toX - m_fromX, m_toY - m_fromY},
                 .kind = ActionTrack::Kind::Scale};
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<ScaleTo>(m_seconds, m_sx, m_sy, m_relative);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        // The reverse divides by the factors, 2 becoming 0.5, so a factor of 0 has no way back. An
        // absolute scale has none either, as its start is not stored in the arguments.
        if (!m_relative || m_sx == 0 || m_sy == 0) return nullptr;
        return std::make_unique<ScaleTo>(m_seconds, 1 / m_sx, 1 / m_sy, true);
    }

  private:
    float m_seconds, m_sx, m_sy;
    bool m_relative;
    float m_fromX = 1, m_fromY = 1, m_toX = 1, m_toY = 1;
};

class RotateTo : public IntervalAction {
  public:
    RotateTo(float s, float degrees, bool relative)
        : IntervalAction(s), m_seconds(s), m_arg(degrees), m_relative(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // A relative turn keeps the full angle, so 720 degrees spins the node twice; the
        // shortening below applies to absolute turns.
        if (m_relative) {
            m_from = t->rotation();
            m_diff = m_arg;
            return;
        }
        m_from = std::fmod(t->rotation(), 360.0f);
        m_diff = m_arg - m_from;
        // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so
        // the node turns on through 360 to 370 instead of going back almost a full circle.
        if (m_diff > 180) m_diff -= 360;
        if (m_diff < -180) m_diff += 360;
    }
    void update(float t) override { m_target->setRotation(m_from + m_diff * t); }
    void describeTrack(ActionTrack& track) const override {
        track = {.base = {m_from, 0}, .span = {m_diff, 0}, .kind = ActionTrack::Kind::Rotation};
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<RotateTo>(m_seconds, m_arg, m_relative);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        if (!m_relative) return nullptr;
        return std::make_unique<RotateTo>(m_seconds, -m_arg, true);
    }

  private:
    float m_seconds, m_arg;
    bool m_relative;
    float m_from = 0, m_diff = 0;
};

// Fades from the opacity found at start to m_to. A fade in does not set 0 first: on a node already
// at 255 it changes nothing but still takes its time.
class FadeTo : public IntervalAction {
  public:
    // kind: 0 fade to, 1 fade in, 2 fade out (for reverse).
    FadeTo(float s, int to, int kind) : IntervalAction(s), m_seconds(s), m_to(to), m_kind(kind) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        m_from = t->opacity();
    }
    void update(float t) override {
        // Rounded to the nearest step, not cut off: from 0 to 255 at t = 0.5 the value 127.5
        // becomes 128. ActionTrack::advance() rounds the same way, so both routes give the same
        // opacity.
        m_target->setOpacity(static_cast<int>(
            std::lround(static_cast<float>(m_from) + static_cast<float>(m_to - m_from) * t)));
    }
    void describeTrack(ActionTrack& track) const override {
        track = {.base = {static_cast<float>(m_from), 0},
                 .span = {static_cast<float>(m_to - m_from), 0},
                 .kind = ActionTrack::Kind::Opacity};
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<FadeTo>(m_seconds, m_to, m_kind);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        // The reverse of a fade in or out aims at the fixed opposite end, 0 or 255, not at the
        // opacity the fade began with. A plain fade to a value has no such opposite and returns
        // null.
        if (m_kind == 1) return std::make_unique<FadeTo>(m_seconds, 0, 2);
        if (m_kind == 2) return std::make_unique<FadeTo>(m_seconds, 255, 1);
        return nullptr;
    }

  private:
    float m_seconds;
    int m_to, m_kind, m_from = 255;
};

// Uses up ticks without touching the node. It is its own reverse, so a sequence holding delays can
// still be reversed.
class Delay : public IntervalAction {
  public:
    explicit Delay(float s) : IntervalAction(s), m_seconds(s) {}
    void update(float) override {}
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<Delay>(m_seconds);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override { return copy(); }

  private:
    float m_seconds;
};

// Shows a list of pictures on a sprite, each for a whole number of ticks. On a node that is not a
// Sprite it changes nothing but still lasts its full time.
class Animate : public IntervalAction {
  public:
    Animate(std::vector<std::string> frames, float perFrame, int loops)
        : IntervalAction(0),
          m_frames(std::move(frames)),
          m_perFrame(perFrame),
          m_loops(std::max(1, loops)),
          m_frameTicks(std::max(1, secondsToTicks(perFrame))) {
        // The length comes from whole frames, not from rounded total seconds: 4 frames of 0.05 s
        // are 3 ticks each, and 2 loops make 24. It reads m_frames because the parameter has been
        // moved from. An empty list gives 0 ticks, so the action ends on its first step.
        setDurationTicks(static_cast<int>(m_frames.size()) * m_frameTicks * m_loops);
    }
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(m_target);
        if (sprite == nullptr || m_frames.empty()) return;
        const std::size_t n = m_frames.size();
        std::size_t index = n - 1;
        // Picks the frame from ticks, not from t, so changes fall on exact ticks: with 4 frames of
        // 3 ticks, tick 7 shows index 2 and tick 14 gives 4 % 4 = 0, in the second loop. At the
        // end the modulo would wrap to the first frame, hence the separate case that keeps the
        // last one.
        if (t < 1.0f) index = static_cast<std::size_t>(elapsedTicks() / m_frameTicks) % n;
        // A frame can last several ticks, so the picture is set again only when it differs.
        if (sprite->picture() != m_frames[index]) sprite->setPicture(m_frames[index]);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<Animate>(m_frames, m_perFrame, m_loops);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        std::vector<std::string> r(m_frames.rbegin(), m_frames.rend());
        return std::make_unique<Animate>(std::move(r), m_perFrame, m_loops);
    }

  private:
    std::vector<std::string> m_frames;
    float m_perFrame;
    int m_loops;
    int m_frameTicks;
};

// Moves a progress bar's percentage from a given value, or from the one it has at start. On other
// nodes it just takes its time.
class Progress : public IntervalAction {
  public:
    Progress(float s, float from, float to, bool fromCurrent)
        : IntervalAction(s), m_seconds(s), m_from(from), m_to(to), m_fromCurrent(fromCurrent) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        auto* bar = dynamic_cast<ProgressBar*>(t);
        m_start = (m_fromCurrent && bar != nullptr) ? bar->percentage() : m_from;
    }
    void update(float t) override {
        if (auto* bar = dynamic_cast<ProgressBar*>(m_target))
            bar->setPercentage(m_start + (m_to - m_start) * t);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        return std::make_unique<Progress>(m_seconds, m_from, m_to, m_fromCurrent);
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> reversed() const override {
        // With the current value as its start, the value to return to is not known in advance.
        if (m_fromCurrent) return nullptr;
        return std::make_unique<Progress>(m_seconds, m_to, m_from, false);
    }

  private:
    float m_seconds, m_from, m_to;
    bool m_fromCurrent;
    float m_start = 0;
};

// Runs a function on the target, with an optional second function that undoes it. Reversing swaps
// the two, so reversing twice gives the first behaviour back.
class Instant : public InstantAction {
  public:
    using Fn = std::function<void(Node*)>;
    Instant(Fn fn, Fn reverseFn = {}) : m_fn(std::move(fn)), m_reverseFn(std::move(reverseFn)) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Instant>(m_fn, m_reverseFn);
    }
    [[nodiscard]] ActionPtr reverse() const override {
        // Without an undo function there is no reverse, and a sequence or spawn holding this
        // action then has none either.
        if (!m_reverseFn) return nullptr;
        return std::make_unique<Instant>(m_reverseFn, m_fn);
    }

  protected:
    void perform() override {
        if (m_fn && m_target != nullptr) m_fn(m_target);
    }

  private:
    Fn m_fn, m_reverseFn;
};

// Calls a function that takes no node, so unlike Instant it runs even with a null target. Its
// reverse makes the same call, which lets a sequence with callbacks in it be reversed.
class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<CallFunc>(m_fn); }
    [[nodiscard]] ActionPtr reverse() const override { return clone(); }

  protected:
    void perform() override {
        if (m_fn) m_fn();
    }

  private:
    std::function<void()> m_fn;
};

// Eases the time of an interval action. A composite (sequence, spawn, repeat) or an instant
// action has no time of its own to ease: it is refused with one note line and runs un-eased,
// so it is never dropped.
class EaseAction : public IntervalAction {
  public:
    EaseAction(Ease curve, ActionPtr inner, float period, bool noteRefusal = true)
        : IntervalAction(0), m_curve(curve), m_period(period), m_inner(std::move(inner)) {
        // Null for composites and instant actions, which derive from Action directly. The methods
        // below branch on it: with an interval this object keeps the time and feeds fractions
        // inward, without one it forwards to the inner action.
        m_interval = dynamic_cast<IntervalAction*>(m_inner.get());
        if (m_inner) m_inner->parentAction = this;
        // Takes over the inner length, so the ease ends on the same tick. With no inner action it
        // is 0 and the first step finishes, handing back all ticks.
        setDurationTicks(m_inner ? m_inner->durationTicks() : 0);
        if (m_inner && m_interval == nullptr && noteRefusal) {
            note(
                "ease: the inner action is a sequence, spawn, repeat or instant action, which "
                "has no eased time; it runs un-eased");
        }
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        // Needed even when the inner step() is not going to be called, because the inner start()
        // captures the target and the start values its update() works from.
        if (m_inner) m_inner->start(t);
    }
    int step(int ticks) override {
        if (m_interval == nullptr && m_inner) return m_inner->step(ticks);
        return IntervalAction::step(ticks);
    }
    [[nodiscard]] bool isDone() const override {
        if (m_interval == nullptr && m_inner) return m_inner->isDone();
        return IntervalAction::isDone();
    }
    void update(float t) override {
        // Calls apply() and not update(), so an ease kept inside the inner action still counts:
        // this curve bends t first and the inner one bends the result.
        if (m_interval != nullptr) m_interval->apply(applyEase(m_curve, t, m_period));
    }
    [[nodiscard]] std::unique_ptr<IntervalAction> copy() const override {
        // The last argument keeps the copy from repeating the note that the first object may
        // already have written.
        return std::make_unique<EaseAction>(m_curve, m_inner ? m_inner->clone() : nullptr, m_period,
                                            false);
    }
    // Around a composite this runs the composite, whose own leaf is the one to step.
    [[nodiscard]] IntervalAction* activeLeaf(int& ticks) override {
        if (m_interval == nullptr) return m_inner ? m_inner->activeLeaf(ticks) : nullptr;
        // Gives out the ease itself and not the inner leaf, since the ticks are counted here.
        return IntervalAction::activeLeaf(ticks);
    }
    // A further ease is therefore wrapped around this object instead of being stored in it.
    [[nodiscard]] bool takesEase() const override { return false; }

  private:
    // Separate from the private members of the same names in IntervalAction, which hold an ease
    // set through setEase().
    Ease m_curve;
    float m_period;
    ActionPtr m_inner;
    IntervalAction* m_interval = nullptr;
};

// Expects no null entries; Sequence and Spawn drop those in their constructors.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& v) {
    std::vector<ActionPtr> out;
    out.reserve(v.size());
    for (const auto& a : v) out.push_back(a->clone());
    return out;
}

// Runs its steps one after another. A step is started only when its turn comes, so it captures the
// state the earlier steps left behind.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> steps) : m_steps(std::move(steps)) {
        // The loops below dereference each entry without a check, so nulls have to go first. An
        // empty sequence is done at once and returns all its ticks.
        std::erase_if(m_steps, [](const ActionPtr& a) { return !a; });
        for (auto& a : m_steps) a->parentAction = this;
    }
    void start(Node* t) override {
        Action::start(t);
        m_index = 0;
        m_indexStarted = false;
    }
    int step(int ticks) override {
        int left = ticks;
        while (m_index < m_steps.size()) {
            Action& a = *m_steps[m_index];
            if (!m_indexStarted) {
                a.start(m_target);
                m_indexStarted = true;
            }
            // Time left by one step goes to the next: with steps of 3 and 5 ticks, step(4)
            // finishes the first and gives 1 tick to the second. The loop also goes on with 0
            // left, so an instant action runs in the same tick in which the step before it ends.
            left = a.step(left);
            if (!a.isDone()) return 0;
            ++m_index;
            m_indexStarted = false;
            // Checked after each finished step, before the next can start. Returning 0 also leaves
            // an enclosing sequence no ticks to hand on.
            if (halted()) return 0;  // a callback stopped this action
        }
        return left;
    }
    [[nodiscard]] bool isDone() const override { return m_index >= m_steps.size(); }
    [[nodiscard]] IntervalAction* activeLeaf(int& ticks) override {
        // A step that has not been started has no captured values yet, so it cannot be offered as
        // a leaf.
        if (m_index >= m_steps.size() || !m_indexStarted) return nullptr;
        return m_steps[m_index]->activeLeaf(ticks);
    }
    [[nodiscard]] int durationTicks() const override {
        int total = 0;
        // An endless repeat among the steps counts as 0 here.
        for (const auto& a : m_steps) total += a->durationTicks();
        return total;
    }
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Sequence>(cloneAll(m_steps));
    }
    [[nodiscard]] ActionPtr reverse() const override {
        std::vector<ActionPtr> r;
        // Walks backwards and reverses each step: move by, then fade in becomes fade out, then
        // move back. One step without a reverse cancels the whole, so no partial reverse is
        // returned.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
            ActionPtr rev = (*it)->reverse();
            if (!rev) return nullptr;
            r.push_back(std::move(rev));
        }
        return std::make_unique<Sequence>(std::move(r));
    }

  private:
    std::vector<ActionPtr> m_steps;
    std::size_t m_index = 0;
    bool m_indexStarted = false;
};

// Runs its parts side by side and is done when the longest is.
class Spawn : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> parts) : m_parts(std::move(parts)) {
        std::erase_if(m_parts, [](const ActionPtr& a) { return !a; });
        for (auto& a : m_parts) a->parentAction = this;
    }
    void start(Node* t) override {
        Action::start(t);
        // All parts start before any is stepped, so each captures the node as it was before the
        // others changed it.
        for (auto& a : m_parts) a->start(t);
    }
    int step(int ticks) override {
        int maxUsed = 0;
        for (auto& a : m_parts) {
            if (a->isDone()) continue;
            // Turns unused ticks into used ones and keeps the largest. Parts of 3 and 5 ticks
            // given 8 leave 5 and 3, so they used 3 and 5, and the spawn returns 8 - 5 = 3.
            maxUsed = std::max(maxUsed, ticks - a->step(ticks));
        }
        // While any part is still running nothing is handed on, even if a shorter part had ticks
        // left.
        return isDone() ? ticks - maxUsed : 0;
    }
    [[nodiscard]] bool isDone() const override {
        // True for an empty list, so a spawn without parts ends at once.
        return std::all_of(m_parts.begin(), m_parts.end(),
                           [](const ActionPtr& a) { return a->isDone(); });
    }
    [[nodiscard]] int durationTicks() const override {
        int longest = 0;
        for (const auto& a : m_parts) longest = std::max(longest, a->durationTicks());
        return longest;
    }
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Spawn>(cloneAll(m_parts));
    }
    [[nodiscard]] ActionPtr reverse() const override {
        std::vector<ActionPtr> r;
        // The order is kept, as the parts run together, but one part without a reverse cancels the
        // whole.
        for (const auto& a : m_parts) {
            ActionPtr rev = a->reverse();
            if (!rev) return nullptr;
            r.push_back(std::move(rev));
        }
        return std::make_unique<Spawn>(std::move(r));
    }

  private:
    std::vector<ActionPtr> m_parts;
};

// times < 0 repeats without end.
class Repeat : public Action {
  public:
    Repeat(ActionPtr inner, int times) : m_inner(std::move(inner)), m_times(times) {
        if (m_inner) m_inner->parentAction = this;
    }
    void start(Node* t) override {
        Action::start(t);
        m_count = 0;
        // The first pass is started here; later ones are started in step().
        if (m_inner) m_inner->start(t);
    }
    int step(int ticks) override {
        if (!m_inner || isDone()) return ticks;
        int left = ticks;
        for (;;) {
            // Ticks left by one pass flow into the next: with an inner action of 4 ticks repeated
            // 3 times, step(10) completes two passes and puts 2 ticks into the third.
            left = m_inner->step(left);
            // The halted() test keeps a pass whose callback stopped the action from being followed
            // by another.
            if (!m_inner->isDone() || halted()) return 0;
            ++m_count;
            if (isDone()) return left;
            // Restarting captures the state afresh, so a repeated move by an offset goes on from
            // where the last pass ended. It comes before the check below, so the next frame finds
            // the new pass ready to step.
            m_inner->start(m_target);
            // A pass that takes no time runs once a frame, never in a loop without end.
            if (m_inner->durationTicks() == 0 && m_times < 0) return 0;
        }
    }
    // With 0 times it is done from the outset; a negative count is never done.
    [[nodiscard]] bool isDone() const override { return m_times >= 0 && m_count >= m_times; }
    [[nodiscard]] IntervalAction* activeLeaf(int& ticks) override {
        if (!m_inner || isDone()) return nullptr;
        return m_inner->activeLeaf(ticks);
    }
    [[nodiscard]] int durationTicks() const override {
        // Without an end there is no length to report, so 0 stands for it; otherwise 30 ticks
        // repeated 4 times give 120.
        return m_times < 0 || !m_inner ? 0 : m_inner->durationTicks() * m_times;
    }
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Repeat>(m_inner->clone(), m_times);
    }
    [[nodiscard]] ActionPtr reverse() const override {
        ActionPtr rev = m_inner->reverse();
        if (!rev) return nullptr;
        // The count carries over, so an endless repeat stays endless in reverse.
        return std::make_unique<Repeat>(std::move(rev), m_times);
    }

  private:
    ActionPtr m_inner;
    int m_times;
    int m_count = 0;
};

}  // namespace

ActionPtr moveTo(float s, Vec2 to) {
    return std::make_unique<MoveBy>(s, to, true);
}
ActionPtr moveBy(float s, Vec2 delta) {
    return std::make_unique<MoveBy>(s, delta, false);
}
ActionPtr jumpTo(float s, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpBy>(s, to, height, jumps, true);
}
ActionPtr jumpBy(float s, Vec2 delta, float height, int jumps) {
    return std::make_unique<JumpBy>(s, delta, height, jumps, false);
}
ActionPtr scaleTo(float s, float scale) {
    return std::make_unique<ScaleTo>(s, scale, scale, false);
}
ActionPtr scaleTo(float s, float sx, float sy) {
    return std::make_unique<ScaleTo>(s, sx, sy, false);
}
ActionPtr scaleBy(float s, float scale) {
    return std::make_unique<ScaleTo>(s, scale, scale, true);
}
ActionPtr scaleBy(float s, float sx, float sy) {
    return std::make_unique<ScaleTo>(s, sx, sy, true);
}
ActionPtr rotateTo(float s, float degrees) {
    return std::make_unique<RotateTo>(s, degrees, false);
}
ActionPtr rotateBy(float s, float degrees) {
    return std::make_unique<RotateTo>(s, degrees, true);
}
ActionPtr fadeIn(float s) {
    return std::make_unique<FadeTo>(s, 255, 1);
}
ActionPtr fadeOut(float s) {
    return std::make_unique<FadeTo>(s, 0, 2);
}
ActionPtr fadeTo(float s, int opacity) {
    return std::make_unique<FadeTo>(s, opacity, 0);
}
ActionPtr delay(float s) {
    return std::make_unique<Delay>(s);
}
ActionPtr show() {
    return std::make_unique<Instant>([](Node* n) { n->setVisible(true); },
                                     [](Node* n) { n->setVisible(false); });
}
ActionPtr hide() {
    return std::make_unique<Instant>([](Node* n) { n->setVisible(false); },
                                     [](Node* n) { n->setVisible(true); });
}
ActionPtr toggleVisibility() {
    // Flipping twice restores the first state, so the same function serves as its own reverse.
    auto flip = [](Node* n) { n->setVisible(!n->isVisible()); };
    return std::make_unique<Instant>(flip, flip);
}
ActionPtr place(Vec2 at) {
    // The earlier position is not kept, so no undo function is passed and reverse() gives null.
    return std::make_unique<Instant>([at](Node* n) { n->setPosition(at); });
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr removeSelf() {
    return std::make_unique<Instant>([](Node* n) { n->removeFromParent(true); });
}
ActionPtr animate(std::vector<std::string> frames, float perFrame, int loops) {
    // A negative count means endless: one pass of the frames is wrapped in a repeat. A count of 0
    // goes to the constructor below, which raises it to 1.
    if (loops < 0) return repeatForever(std::make_unique<Animate>(std::move(frames), perFrame, 1));
    return std::make_unique<Animate>(std::move(frames), perFrame, loops);
}
ActionPtr progressTo(float s, float percent) {
    // On a progress bar the 0 is not used: start() takes the bar's own percentage instead.
    return std::make_unique<Progress>(s, 0, percent, true);
}
ActionPtr progressFromTo(float s, float from, float to) {
    return std::make_unique<Progress>(s, from, to, false);
}
ActionPtr ease(Ease curve, ActionPtr inner, float period) {
    auto* interval = dynamic_cast<IntervalAction*>(inner.get());
    if (interval != nullptr && interval->takesEase()) {
        // Changes the given action in place and returns that same object, so no wrapper is added
        // around a plain leaf.
        interval->setEase(curve, period);
        return inner;
    }
    // Reached by composites, instant actions, a null inner action and leaves that already hold an
    // ease.
    return std::make_unique<EaseAction>(curve, std::move(inner), period);
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr spawn(std::vector<ActionPtr> parts) {
    return std::make_unique<Spawn>(std::move(parts));
}
ActionPtr repeat(ActionPtr inner, int times) {
    // Clamped because Repeat takes a negative count as endless: repeat(x, -3) runs zero times
    // instead of for ever.
    return std::make_unique<Repeat>(std::move(inner), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr inner) {
    return std::make_unique<Repeat>(std::move(inner), -1);
}

}  // namespace fretbloom::engine::actions
