#pragma once
// Browser pointers to the engine's touches, with no browser call in it: the mouse is touch 0,
// fingers take the lowest free id from 1, and the pointers that change in one browser event
// form one touch list, the one that went down first at its head. Positions are CSS pixels of a
// canvas that fills the view, turned into design points (y up) by exact fit.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"

namespace fretbloom::engine {

struct Pointer {
    long key = 0;  // the browser's touch identifier, or TouchTracker::kMouse
    float x = 0;   // CSS pixels from the view's top-left corner
    float y = 0;
};

class TouchTracker {
  public:
    static constexpr long kMouse = -1;

    // The view's size in CSS pixels; sizes of zero are ignored.
    void setViewSize(float width, float height);

    // Each returns the list to queue for its phase: only pointers that are (or become) touches,
    // first-down first; empty when there is nothing to queue.
    std::vector<TouchPoint> down(std::span<const Pointer> pointers);
    std::vector<TouchPoint> move(std::span<const Pointer> pointers);
    // Lifted or cancelled: the touches end either way.
    std::vector<TouchPoint> up(std::span<const Pointer> pointers);
    // Forgets every touch still down (the page was hidden; the engine cancels them).
    void releaseAll() { m_active.clear(); }

    [[nodiscard]] std::size_t activeTouches() const { return m_active.size(); }
    [[nodiscard]] Vec2 toDesign(float x, float y) const;

  private:
    struct Active {
        long key = 0;
        int id = 0;
        std::uint64_t order = 0;
        Vec2 at;
    };

    Active* find(long key);
    [[nodiscard]] int freeId() const;
    std::vector<TouchPoint> points(std::vector<const Active*> touched) const;

    std::vector<Active> m_active;
    std::uint64_t m_nextOrder = 1;
    float m_width = 1024;
    float m_height = 768;
};

}  // namespace fretbloom::engine
