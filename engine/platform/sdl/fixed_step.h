#pragma once
// Wall time to game ticks for the desktop loop. The accumulator counts in nanoseconds times
// 60, so a second of wall time is exactly 60 ticks however it is sliced; after a stall at
// most kMaxTicks run at once and the rest is dropped rather than replayed at high speed.
// Time is passed in; nothing here reads a clock.

#include <cstdint>

namespace fretbloom::engine {

class FixedStep {
  public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr int kMaxTicks = 5;

    // Adds elapsed wall time; returns the ticks to run before the next presented frame.
    int advance(std::int64_t elapsedNanos);
    // Forgets the time gathered so far (coming back from the background) and starts half a
    // tick in: frames presented at the tick rate then sit mid-tick, so a little jitter in
    // their timing never runs 0 ticks in one frame and 2 in the next.
    void restart() { m_scaled = kSecond / 2; }
    // Wall time until the next tick is due, rounded up.
    [[nodiscard]] std::int64_t nanosUntilNextTick() const;

  private:
    static constexpr std::int64_t kSecond = 1'000'000'000;
    std::int64_t m_scaled = 0;  // nanoseconds * 60, below kSecond after advance()
};

}  // namespace fretbloom::engine
