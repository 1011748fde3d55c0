#pragma once
// Reads the rounds out of a trace: the JSON Lines that the game's --trace,
// velvaro-sim and velvaro-arena write. A trace is outside input, so every
// line is checked: the deal's deck must be a permutation of the 40 cards,
// and every play, draw and end of round must be what the rules give from
// that deck. Lines of events a review does not need (pause, wait,
// round_result, events a later version may add) are read as JSON and
// otherwise passed over.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "review/round_record.h"

namespace velvaro {

// A line longer than this is refused unread (a deal line is under 300 bytes).
inline constexpr std::size_t kMaxTraceLineBytes = 4096;

struct TraceRead {
    std::vector<RoundRecord> rounds;  // in the order dealt; the last may be unfinished
    // Empty when the whole trace was read; else "line N: why", and the rounds
    // read before that line.
    std::string error;
    bool ok() const { return error.empty(); }
};

TraceRead read_trace(std::istream& in);
TraceRead read_trace(std::string_view text);

}  // namespace velvaro
