/*
 * Scales raw 64-bit generator output to doubles in [0, 1), from which below() makes integers.
 */
#include "rules/random.h"

#include <chrono>

namespace velvaro {

// The cast truncates: 0.99 with n = 41 gives 40.59, so 40.
int Random::below(int n) { return static_cast<int>(next() * n); }

double SeededRandom::next() {
    // 53 random bits make every double in [0, 1) on a grid of 2^-53.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t SmallRandom::next_bits() {
    // Only the counter persists; the mixing below works on a copy.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double SmallRandom::next() { return static_cast<double>(next_bits() >> 11) * 0x1.0p-53; }

ClockRandom::ClockRandom()
    : SeededRandom(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

}  // namespace velvaro
