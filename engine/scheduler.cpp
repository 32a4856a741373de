/*
 * Keeps two lists, keyed timers counted down in ticks and per-frame updates, and runs them for
 * owners that are running. Callbacks may add or cancel entries during a pass, so cancelling just
 * marks an entry dead and compact() erases it once no pass is under way. New entries carry the
 * next frame as their first one, which keeps them out of the frame that created them.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace fretbloom::engine {

namespace {
std::uint64_t nowFrame() {
    Engine* e = Engine::current();
    return e != nullptr ? e->frameCount() : 0;
}
}  // namespace

// Dead entries are passed over, so a key cancelled during a pass can be scheduled again at once.
// The pointer holds until the list changes.
Scheduler::Timer* Scheduler::find(const Node* owner, const std::string& key) {
    for (Timer& t : m_timers) {
        if (!t.dead && t.owner == owner && t.key == key) return &t;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* owner, const std::string& key) const {
    for (const Timer& t : m_timers) {
        if (!t.dead && t.owner == owner && t.key == key) return &t;
    }
    return nullptr;
}

void Scheduler::schedule(Node* owner, const std::string& key, std::function<void()> fn,
                         float interval, int repeat, float delay) {
    const int intervalTicks = std::max(1, secondsToTicks(interval));
    if (Timer* existing = find(owner, key)) {
        // A key already scheduled keeps its callback, repeat count and running countdown; a new
        // interval counts from the next reload. A timer on its last firing has no reload, so
        // nothing changes.
        if (existing->repeatsLeft != 0) existing->intervalTicks = intervalTicks;
        return;
    }
    // A repeating timer without a delay first fires after one interval.
    const float first = (repeat != 0 && delay <= 0.0f) ? interval : delay;
    Timer t{owner,  key,           std::move(fn), intervalTicks, std::max(1, secondsToTicks(first)),
            repeat, nowFrame() + 1};
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const Node* owner, const std::string& key) {
    // Marked first and erased by compact(), because erasing during a pass would shift the entries
    // under the running index.
    if (Timer* t = find(owner, key)) t->dead = true;
    compact();
}

void Scheduler::unscheduleAll(const Node* owner) {
    for (Timer& t : m_timers) {
        if (t.owner == owner) t.dead = true;
    }
    compact();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return find(owner, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* owner) {
    for (const Update& u : m_updates) {
        if (!u.dead && u.owner == owner) return;
    }
    m_updates.push_back({owner, nowFrame() + 1});
}

void Scheduler::unscheduleUpdate(const Node* owner) {
    for (Update& u : m_updates) {
        if (u.owner == owner) u.dead = true;
    }
    compact();
}

void Scheduler::runUpdates(std::uint64_t frame, float dt) {
    ++m_iterating;
    // The count is fixed before the walk, so entries added by callbacks are left for a later pass.
    const std::size_t count = m_updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (halted()) break;
        // Index access: callbacks may append while we walk.
        if (m_updates[i].dead || m_updates[i].firstFrame > frame) continue;
        Node* owner = m_updates[i].owner;
        if (owner->isRunning()) owner->update(dt);
    }
    --m_iterating;
    compact();
}

void Scheduler::runTimers(std::uint64_t frame) {
    ++m_iterating;
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (halted()) break;
        // The dead flag is tested before the owner is followed, so a cancelled timer's owner may
        // be gone by now. A timer whose owner is not running skips the countdown below and resumes
        // where it stopped.
        if (m_timers[i].dead || m_timers[i].firstFrame > frame || !m_timers[i].owner->isRunning()) {
            continue;
        }
        if (--m_timers[i].remaining > 0) continue;
        // The callback may schedule more timers and so move the vector: copy what we need.
        std::function<void()> fn = m_timers[i].fn;
        // Settled before the callback runs, so that it can cancel its timer or schedule the same
        // key anew. A repeat of 2 fires three times, at 2, 1 and 0 left; a negative one does not
        // count down and goes on until cancelled.
        if (m_timers[i].repeatsLeft == 0) {
            m_timers[i].dead = true;
        } else {
            if (m_timers[i].repeatsLeft > 0) --m_timers[i].repeatsLeft;
            m_timers[i].remaining = m_timers[i].intervalTicks;
        }
        if (fn) fn();
    }
    // Lowered before compact(), which does nothing while the counter is above zero. Being a
    // counter, it also holds off erasing when passes nest.
    --m_iterating;
    compact();
}

void Scheduler::compact() {
    if (m_iterating > 0) return;
    std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
    std::erase_if(m_updates, [](const Update& u) { return u.dead; });
}

std::size_t Scheduler::timerCount() const {
    // Counts live entries, as dead ones can still be in the list during a pass.
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.dead; }));
}

std::size_t Scheduler::updateCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_updates.begin(), m_updates.end(), [](const Update& u) { return !u.dead; }));
}

}  // namespace fretbloom::engine
