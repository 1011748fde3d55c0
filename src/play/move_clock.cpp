/*
 * Finds how many clock_ticks() pass in a millisecond, measured once against steady_clock and kept.
 */
#include "play/move_clock.h"

#include <chrono>
#include <thread>

namespace velvaro {

double ticks_per_ms() {
    static const double rate = [] {
        const auto t0 = std::chrono::steady_clock::now();
        const std::uint64_t c0 = clock_ticks();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::uint64_t c1 = clock_ticks();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        // Divided by the time measured, not by 20, since a sleep may run longer.
        return static_cast<double>(c1 - c0) / took.count();
    }();
    return rate;
}

}  // namespace velvaro
