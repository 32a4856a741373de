/*
 * Steps a 64-bit linear generator and scrambles the state from before the step into 32 bits.
 * range() and unit() both draw from next(), and range() may draw more than once, so calls must
 * keep their order for a seed to repeat.
 */
#include "engine/random.h"

namespace fretbloom::engine {

void Random::reseed(std::uint64_t seed, std::uint64_t stream) {
    m_state = 0;
    // The increment must be odd for the generator to reach its full period; stream 54 gives 109.
    m_inc = (stream << 1u) | 1u;
    next();
    m_state += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int lo, int hi) {
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Just the full int range gets here, with a span of 2^32: one raw draw covers it, and the span
    // would not fit in 32 bits.
    if (span > 0xFFFFFFFFULL) return static_cast<int>(lo + static_cast<std::int64_t>(next()));
    const auto bound = static_cast<std::uint32_t>(span);
    // Rejection keeps every value equally likely.
    const std::uint32_t threshold = (0u - bound) % bound;
    // The threshold is 2^32 mod bound. For a bound of 6 it is 4, so draws 0 to 3 are retried and
    // the 4294967292 left divide evenly by 6.
    for (;;) {
        const std::uint32_t r = next();
        if (r >= threshold) return static_cast<int>(lo + static_cast<std::int64_t>(r % bound));
    }
}

float Random::unit() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding cannot
    // reach 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace fretbloom::engine
