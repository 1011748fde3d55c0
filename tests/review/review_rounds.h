#pragma once
// Rounds for the review's tests: played on the model between two players,
// written as a trace and read back, as velvaro-review gets them.
#include <sstream>
#include <string>

#include "opponent/opponent.h"
#include "play/model_round.h"
#include "play/trace_writer.h"
#include "review/trace_reader.h"
#include "rules/random.h"

namespace velvaro::test {

// The trace of one round from the deal of seed, human against computer (by
// name; a searching player thinks to a small budget of cards).
inline std::string traced_round(std::uint64_t seed, const char* human = "standard", const char* computer = "expert",
                                int round_no = 1) {
    SmallRandom rng(seed);
    Deck deck{};
    shuffle_deck(deck, rng);
    OpponentSettings settings;
    settings.seed = seed;
    settings.node_budget = 500;
    const auto h = make_opponent(human, settings);
    settings.seed = seed + 1;
    const auto c = make_opponent(computer, settings);
    std::ostringstream out;
    TraceWriter trace(out);
    trace.set_players(human, computer);
    play_model_round(deck, seed % 2 ? Seat{0} : Seat{1}, {*h, *c}, &trace, nullptr, round_no);
    return out.str();
}

inline RoundRecord recorded_round(std::uint64_t seed, const char* human = "standard", const char* computer = "expert") {
    const TraceRead read = read_trace(traced_round(seed, human, computer));
    if (!read.ok() || read.rounds.size() != 1)
        throw std::logic_error("the test's own trace does not read: " + read.error);
    return read.rounds.front();
}

}  // namespace velvaro::test
