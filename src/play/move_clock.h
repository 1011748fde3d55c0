#pragma once
// A clock cheap enough to read around every move of a player that takes
// nanoseconds: the processor's time-stamp counter where there is one, else
// steady_clock's nanoseconds. ticks_per_ms() calibrates it against steady_clock.
#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace velvaro {

// Inline: it is read twice around each of the arena's millions of moves.
inline std::uint64_t clock_ticks() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
#endif
}

double ticks_per_ms();

}  // namespace velvaro
