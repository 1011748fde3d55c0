/*
 * Reads the steady and wall clocks in milliseconds and drives the hub from a one-shot timer. The
 * timer is set again only after the tick and the memory check, so a slow tick delays the next
 * instead of overlapping it.
 */
#include "server/hub_clock.h"

#include <malloc.h>

#include <chrono>

namespace velvaro::server {

std::int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t wall_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void HubTicker::start() {
    timer_.expires_after(std::chrono::milliseconds(kTickMs));
    timer_.async_wait([this](boost::system::error_code ec) {
        if (ec || stopped_) return;
        hub_.tick();
        give_back_memory();
        start();
    });
}

void HubTicker::give_back_memory() {
    // Matches and connections are a few kilobytes each: a thousand gone is worth a trim.
    constexpr std::size_t kGone = 1000;
    const std::size_t held = hub_.match_count() + hub_.client_count();
    if (held > peak_held_) {
        peak_held_ = held;
    } else if (peak_held_ - held >= kGone) {
        // From a peak of 3,000, a fall to 2,000 trims and becomes the new peak, so the next trim
        // needs another thousand gone.
        peak_held_ = held;
        malloc_trim(0);
    }
}

void HubTicker::stop() {
    stopped_ = true;
    timer_.cancel();
}

}  // namespace velvaro::server
