#include "engine/action.h"

#include <algorithm>
#include <cmath>

namespace fretbloom::engine {

namespace {
std::size_t g_liveActions = 0;
}

Action::Action() {
    ++g_liveActions;
}

Action::Action(const Action& other)
    : firstFrame(other.firstFrame),
      stopped(other.stopped),
      parentAction(other.parentAction),
      m_target(other.m_target),
      m_tag(other.m_tag) {
    ++g_liveActions;
}

Action::~Action() {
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
        update(1.0f);
    } else {
        update(static_cast<float>(m_elapsed) / static_cast<float>(m_duration));
    }
    return ticks - used;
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
