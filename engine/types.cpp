/*
 * Finds the upright box around a transformed rectangle from the extremes of its four mapped
 * corners.
 */
#include "engine/types.h"

#include <algorithm>

namespace fretbloom::engine {

Rect transformRect(const Rect& r, const Affine& t) {
    // Rotation can make any corner the lowest: a 10 by 4 rectangle at the origin, turned 90
    // degrees counterclockwise, gives {-4, 0, 4, 10}.
    const Vec2 corners[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                             t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace fretbloom::engine
