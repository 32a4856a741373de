/*
 * Keeps the list of pointers that are down and turns browser changes into touch lists in design
 * coordinates. down() gives new pointers an id and an order number, move() updates positions, and
 * up() reports the last positions before it forgets the touches. points() puts each result in the
 * order the touches went down.
 */
#include "engine/platform/web/touch_tracker.h"

#include <algorithm>

namespace fretbloom::engine {

namespace {
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
}  // namespace

void TouchTracker::setViewSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
}

Vec2 TouchTracker::toDesign(float x, float y) const {
    // In a 512 x 384 view the point (128, 96) becomes (256, 576): y is a quarter from the top, so
    // three quarters from the bottom.
    return {x / m_width * kDesignWidth, (1.0f - y / m_height) * kDesignHeight};
}

TouchTracker::Active* TouchTracker::find(long key) {
    for (Active& a : m_active) {
        if (a.key == key) return &a;
    }
    return nullptr;
}

int TouchTracker::freeId() const {
    // A lifted finger's id is taken again, but m_nextOrder still gives its new owner a later place
    // in the lists.
    for (int id = 1;; ++id) {
        if (std::none_of(m_active.begin(), m_active.end(),
                         [id](const Active& a) { return a.id == id; })) {
            return id;
        }
    }
}

std::vector<TouchPoint> TouchTracker::points(std::vector<const Active*> touched) const {
    std::stable_sort(touched.begin(), touched.end(),
                     [](const Active* a, const Active* b) { return a->order < b->order; });
    std::vector<TouchPoint> out;
    out.reserve(touched.size());
    for (const Active* a : touched) out.push_back({a->id, a->at});
    return out;
}

std::vector<TouchPoint> TouchTracker::down(std::span<const Pointer> pointers) {
    // Keys are kept, not pointers, because a later push_back may move the elements of m_active.
    std::vector<long> fresh;
    for (const Pointer& p : pointers) {
        if (find(p.key) != nullptr) continue;  // already down: a browser repeating itself
        const int id = p.key == kMouse ? 0 : freeId();
        m_active.push_back({p.key, id, m_nextOrder++, toDesign(p.x, p.y)});
        fresh.push_back(p.key);
    }
    std::vector<const Active*> touched;
    for (const long key : fresh) touched.push_back(find(key));
    return points(std::move(touched));
}

std::vector<TouchPoint> TouchTracker::move(std::span<const Pointer> pointers) {
    std::vector<const Active*> touched;
    for (const Pointer& p : pointers) {
        Active* a = find(p.key);
        if (a == nullptr) continue;
        a->at = toDesign(p.x, p.y);
        touched.push_back(a);
    }
    return points(std::move(touched));
}

std::vector<TouchPoint> TouchTracker::up(std::span<const Pointer> pointers) {
    // move() must run first, while the touches still have their ids and positions; the list it
    // returns holds copies.
    std::vector<TouchPoint> out = move(pointers);
    for (const Pointer& p : pointers) {
        std::erase_if(m_active, [&](const Active& a) { return a.key == p.key; });
    }
    return out;
}

}  // namespace fretbloom::engine
