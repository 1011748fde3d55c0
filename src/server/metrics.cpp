#include "server/metrics.h"

#include <cstdio>

namespace velvaro::server {

void Metrics::observe(double seconds) {
    std::size_t i = 0;
    while (i < kBounds.size() && seconds > kBounds[i]) ++i;
    ++buckets[i];
    latency_sum += seconds;
    ++latency_count;
}

std::string Metrics::text() const {
    std::string s;
    const auto line = [&s](const char* name, const char* type, const char* help, double value) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "# HELP %s %s\n# TYPE %s %s\n%s %.17g\n", name, help, name, type, name, value);
        s += buf;
    };
    line("velvaro_connections", "gauge", "Connections open.", static_cast<double>(connections));
    line("velvaro_matches", "gauge", "Matches held in memory.", static_cast<double>(matches));
    line("velvaro_connections_total", "counter", "Connections accepted.", static_cast<double>(connections_total));
    line("velvaro_refused_connections_total", "counter", "Connections refused over the cap of an address.",
         static_cast<double>(refused_connections_total));
    line("velvaro_matches_total", "counter", "Matches created.", static_cast<double>(matches_total));
    line("velvaro_moves_total", "counter", "Moves played.", static_cast<double>(moves_total));
    line("velvaro_auto_moves_total", "counter", "Moves played by the server for a side out of time.",
         static_cast<double>(auto_moves_total));
    line("velvaro_errors_total", "counter", "Error messages sent.", static_cast<double>(errors_total));
    s += "# HELP velvaro_move_seconds Time from a play read to its messages sent, storing included.\n"
         "# TYPE velvaro_move_seconds histogram\n";
    std::uint64_t cumulative = 0;
    char buf[128];
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
        cumulative += buckets[i];
        std::snprintf(buf, sizeof buf, "velvaro_move_seconds_bucket{le=\"%g\"} %llu\n", kBounds[i],
                      static_cast<unsigned long long>(cumulative));
        s += buf;
    }
    cumulative += buckets[kBounds.size()];
    std::snprintf(buf, sizeof buf, "velvaro_move_seconds_bucket{le=\"+Inf\"} %llu\n",
                  static_cast<unsigned long long>(cumulative));
    s += buf;
    std::snprintf(buf, sizeof buf, "velvaro_move_seconds_sum %.17g\nvelvaro_move_seconds_count %llu\n", latency_sum,
                  static_cast<unsigned long long>(latency_count));
    s += buf;
    return s;
}

}  // namespace velvaro::server
