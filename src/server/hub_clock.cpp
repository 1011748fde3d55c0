/*
 * Reads the two clocks in milliseconds and drives the hub's tick from a one-shot timer that each
 * tick sets again.
 */
#include "server/hub_clock.h"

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
        // cancel() cannot recall a handler already queued with success, so the flag is checked
        // too.
        if (ec || stopped_) return;
        hub_.tick();
        // Set again only after tick() returns: a slow tick delays the next, never overlaps it.
        start();
    });
}

void HubTicker::stop() {
    stopped_ = true;
    timer_.cancel();
}

}  // namespace velvaro::server
