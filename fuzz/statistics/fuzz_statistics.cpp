// Feeds any bytes to the statistics reader, as a player editing
// statistics.json might: it must never crash; whatever it accepts must add
// up (no more won than played, no streak longer than the matches won, no
// round over 120) and must read back the same once written.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "statistics/statistics_file.h"

namespace {

void check(const velvaro::LevelFigures& f) {
    const velvaro::MatchFigures& m = f.matches;
    const velvaro::RoundFigures& r = f.rounds;
    if (m.won + m.lost != m.played || m.current_streak > m.longest_streak || m.longest_streak > m.won) std::abort();
    if (static_cast<long long>(r.won) + r.lost + r.drawn != r.played) std::abort();
    if (r.best < 0 || r.best > velvaro::round_points || r.points < 0) std::abort();
    if (f.average_points() < 0 || f.average_points() > velvaro::round_points) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = velvaro::parse_statistics(bytes);
    if (!read) return 0;
    for (velvaro::Level level : velvaro::levels) check(read->figures(level));
    if (read->recent().size() > velvaro::Statistics::recent_limit) std::abort();
    for (const velvaro::RecentRound& round : read->recent())
        if (round.points < 0 || round.points > velvaro::round_points) std::abort();
    if (velvaro::parse_statistics(velvaro::statistics_json(*read)) != read) std::abort();
    return 0;
}
