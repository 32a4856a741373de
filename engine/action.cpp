/*
 * Keeps the clock that timed actions share: durations become whole ticks, start() rewinds, and
 * step() spends ticks until the last one applies a fraction of exactly 1. Mid-way, a leaf can also
 * be driven from outside: activeLeaf() says for how many ticks, track() copies its state, and
 * ActionTrack::advance() sets the node from that copy. start() has to come first, since it stores
 * the target and fetches the ease table.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace fretbloom::engine {

namespace {
std::size_t g_liveActions = 0;
}

Action::Counted::Counted() {
    ++g_liveActions;
}

Action::Counted::Counted(const Counted&) {
    ++g_liveActions;
}

Action::Counted::~Counted() {
    --g_liveActions;
}

std::size_t Action::liveCount() {
    return g_liveActions;
}

int secondsToTicks(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    // 0.1f lies slightly above a tenth, so times 60 it is just over 6 and ceil alone would give 7;
    // taking 0.001 off first keeps it at 6.
    const double ticks = std::ceil(static_cast<double>(seconds) * 60.0 - 0.001);
    return std::max(1, static_cast<int>(ticks));
}

void Action::start(Node* target) {
    m_target = target;
    stopped = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    m_finished = false;
    m_table = m_eased ? easeTable(m_curve, m_period, m_duration) : nullptr;
}

int IntervalAction::step(int ticks) {
    if (m_finished) return ticks;
    const int used = std::min(ticks, m_duration - m_elapsed);
    m_elapsed += used;
    if (m_elapsed >= m_duration) {
        m_finished = true;
        apply(1.0f);
    } else {
        applyElapsed();
    }
    return ticks - used;
}

ActionTrack IntervalAction::track() const {
    ActionTrack t;
    if (m_eased && m_table == nullptr) return t;
    describeTrack(t);
    // Filled in after describeTrack(), whose overrides may assign the whole track and so reset
    // these three to their defaults.
    t.table = m_table;
    t.elapsed = m_elapsed;
    t.duration = m_duration;
    return t;
}

void ActionTrack::advance(Node& node) {
    ++elapsed;
    const float e = table != nullptr ? table[elapsed]
                                     : static_cast<float>(elapsed) / static_cast<float>(duration);
    switch (kind) {
        case Kind::Position:
            node.setPosition(base[0] + span[0] * e, base[1] + span[1] * e);
            break;
        case Kind::Scale:
            node.setScale(base[0] + span[0] * e, base[1] + span[1] * e);
            break;
        case Kind::Rotation:
            node.setRotation(base[0] + span[0] * e);
            break;
        case Kind::Opacity:
            node.setOpacity(static_cast<int>(std::lround(base[0] + span[0] * e)));
            break;
        case Kind::None:
            break;
    }
}

IntervalAction* IntervalAction::activeLeaf(int& ticks) {
    // The last tick finishes the action, and what follows it needs the whole chain.
    ticks = m_finished ? 0 : m_duration - m_elapsed - 1;
    // With a duration of 30 and 10 elapsed, ticks is 19; the 30th is left to step().
    return ticks > 0 ? this : nullptr;
}

std::unique_ptr<Action> IntervalAction::reverse() const {
    if (m_eased) return nullptr;
    return reversed();
}

std::unique_ptr<Action> IntervalAction::clone() const {
    std::unique_ptr<IntervalAction> c = copy();
    if (m_eased) c->setEase(m_curve, m_period);
    return c;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    m_done = false;
}

int InstantAction::step(int ticks) {
    if (!m_done) {
        // Set before perform(), so a step made from inside it does not run it again.
        m_done = true;
        perform();
    }
    return ticks;
}

}  // namespace fretbloom::engine
