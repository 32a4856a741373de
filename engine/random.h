#pragma once
// PCG32 with our own range mapping, so that a seed gives the same numbers on every compiler
// and platform (std::uniform_int_distribution does not promise that).

#include <cstdint>

namespace fretbloom::engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1, std::uint64_t stream = 54) { reseed(seed, stream); }

    void reseed(std::uint64_t seed, std::uint64_t stream = 54);
    std::uint32_t next();
    // Uniform whole number in the closed range [lo, hi] (lo > hi is swapped), unbiased.
    int range(int lo, int hi);
    // Uniform in [0, 1).
    float unit();
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

  private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

}  // namespace fretbloom::engine
