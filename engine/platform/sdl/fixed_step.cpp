#include "engine/platform/sdl/fixed_step.h"

namespace fretbloom::engine {

int FixedStep::advance(std::int64_t elapsedNanos) {
    if (elapsedNanos > 0) {
        // A stall of minutes would overflow the scaled sum; anything past a second is
        // dropped anyway.
        if (elapsedNanos > kSecond) elapsedNanos = kSecond;
        m_scaled += elapsedNanos * kTicksPerSecond;
    }
    std::int64_t ticks = m_scaled / kSecond;
    m_scaled %= kSecond;
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    return static_cast<int>(ticks);
}

std::int64_t FixedStep::nanosUntilNextTick() const {
    const std::int64_t missing = kSecond - m_scaled;
    return (missing + kTicksPerSecond - 1) / kTicksPerSecond;
}

}  // namespace fretbloom::engine
