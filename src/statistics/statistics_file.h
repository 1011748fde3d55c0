#pragma once
// The statistics file, "statistics.json" in the data folder: JSON a player
// can read, written whole after every round.
//
//   {"version": 1,
//    "levels": {"standard": {"matches": {...}, "rounds": {...}, "hints_used": 0},
//               "expert": {...}, "people": {...}},   (people once played)
//    "recent_rounds": [{"level": "standard", "points": 72}, ...]}
#include <QByteArray>
#include <optional>

#include "statistics/statistics.h"

namespace velvaro {

inline constexpr const char* statistics_file_name = "statistics.json";
inline constexpr const char* statistics_backup_suffix = ".bak";
// A statistics file is a few kilobytes; anything far bigger is not ours.
inline constexpr qint64 statistics_file_limit = 1024 * 1024;

// Reads the file's bytes. Anything but what the game writes, or figures
// that do not add up (more rounds won than played, a streak longer than the
// matches won, ...), gives nothing: the file is damaged.
std::optional<Statistics> parse_statistics(const QByteArray& bytes);

// The file's bytes for the statistics.
QByteArray statistics_json(const Statistics& statistics);

}  // namespace velvaro
