#pragma once
// A clock cheap enough to read around every move of a player that takes
// nanoseconds: the processor's time-stamp counter where there is one, else
// steady_clock's nanoseconds. ticks_per_ms() calibrates it against steady_clock.
#include <cstdint>

namespace velvaro {

std::uint64_t clock_ticks();
double ticks_per_ms();

}  // namespace velvaro
