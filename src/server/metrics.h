#pragma once
// The server's counters, read by /metrics in the Prometheus text format.
#include <array>
#include <cstdint>
#include <string>

namespace velvaro::server {

struct Metrics {
    std::int64_t connections = 0;  // open now
    std::int64_t matches = 0;      // held now
    std::uint64_t connections_total = 0;
    std::uint64_t matches_total = 0;
    std::uint64_t moves_total = 0;
    std::uint64_t auto_moves_total = 0;
    std::uint64_t errors_total = 0;
    std::uint64_t refused_connections_total = 0;

    // The time the server takes over a play, from its frame read to its
    // messages handed to the sockets (storing included), in seconds.
    static constexpr std::array<double, 11> kBounds{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                    0.01,   0.02,    0.025,  0.05,  0.1};
    std::array<std::uint64_t, kBounds.size() + 1> buckets{};
    double latency_sum = 0;
    std::uint64_t latency_count = 0;

    void observe(double seconds);
    std::string text() const;
};

}  // namespace velvaro::server
