#include "engine/action.h"

#include <algorithm>
#include <cmath>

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
}

int IntervalAction::step(int ticks) {
    if (m_finished) return ticks;
    const int used = std::min(ticks, m_duration - m_elapsed);
    m_elapsed += used;
    if (m_elapsed >= m_duration) {
        m_finished = true;
        apply(1.0f);
    } else {
        apply(static_cast<float>(m_elapsed) / static_cast<float>(m_duration));
    }
    return ticks - used;
}

IntervalAction* IntervalAction::activeLeaf(int& ticks) {
    // The last tick finishes the action, and what follows it needs the whole chain.
    ticks = m_finished ? 0 : m_duration - m_elapsed - 1;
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
        m_done = true;
        perform();
    }
    return ticks;
}

}  // namespace fretbloom::engine
