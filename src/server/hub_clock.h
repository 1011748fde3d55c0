#pragma once
// What every program that serves a hub runs it by (velvaro-server, the
// game's hosted server, the tests' servers): the clocks it reads and the
// tick that moves its timeouts, on the loop's own thread.
#include <cstddef>
#include <cstdint>

#include "server/asio.h"
#include "server/hub.h"

namespace velvaro::server {

// Milliseconds of the steady clock: the hub's own timing (move clocks,
// silent connections, the rate limit).
std::int64_t steady_ms();
// Milliseconds since the epoch: the clock that several processes sharing a
// store compare their times on.
std::int64_t wall_ms();

// Calls the hub's tick() every kTickMs on io's thread, from start() until stop().
class HubTicker {
public:
    // A tick looks at every connection and match held: at 5,000 matches,
    // every 50 ms took 5 % of the server's processor time. A quarter of a
    // second is close enough for clocks of seconds (a move's 60 s, a
    // silent connection's 10 s), and an idle server wakes four times a
    // second, not twenty.
    static constexpr int kTickMs = 250;
    HubTicker(boost::asio::io_context& io, Hub& hub) : hub_(hub), timer_(io) {}
    void start();
    // On io's thread. A tick already due when the timer is cancelled does
    // not set it again, or the loop would never run out of work.
    void stop();

private:
    // After many matches and connections have left memory, what they held
    // is handed back to the system: the allocator keeps freed memory for
    // the process otherwise, and a server that once held 20,000 matches
    // would hold their memory for good.
    void give_back_memory();

    Hub& hub_;
    boost::asio::steady_timer timer_;
    bool stopped_ = false;
    std::size_t peak_held_ = 0;
};

}  // namespace velvaro::server
