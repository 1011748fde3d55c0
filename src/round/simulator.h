#pragma once
// Plays rounds, or whole matches through the score screen's menu, with the
// real round driver and a bot in the human's seat; no window, no waiting.
// velvaro-sim is a thin command line around run_simulation, and the tests
// call it in-process.
#include <cstdint>
#include <ostream>
#include <string>

#include "round/bot.h"

namespace velvaro {

class PictureSource;

// The searching players' budget unless another is given: the arena's.
inline constexpr std::int64_t kSimSearchNodes = 300000;

struct SimOptions {
    int rounds = 1;   // rounds to play when matches is 0
    int matches = 0;  // whole matches to play through Continue and New game
    // All chance, in separate streams: the deals, each seat's player, the
    // rest; changing a player never changes the deals of a seed.
    std::uint64_t seed = 0;
    std::string human = "standard";  // the players by registered name
    std::string computer = "standard";
    // A searching player's budget in cards played a move (the standard and
    // random players ignore it). The simulator never lets a search run on
    // the clock, so that a seed gives the same trace on any machine at any
    // load.
    std::int64_t human_nodes = kSimSearchNodes;
    std::int64_t computer_nodes = kSimSearchNodes;
};

struct SimTally {
    int rounds = 0, human_wins = 0, computer_wins = 0, draws = 0;
    int matches = 0, human_matches = 0, computer_matches = 0;
    double seconds = 0;
};

// Exit codes of run_simulation besides 0.
inline constexpr int kSimBadPlayer = 2;  // a player's name is not registered
inline constexpr int kSimBadRound = 3;   // a round's card points did not add up to 120

// Plays what the options ask for; writes every event to trace (when not null)
// as JSON Lines and the one summary line to summary. A round whose points do
// not add up to 120 stops the run: the reason goes to errors and the result is
// kSimBadRound. tally, when not null, receives the counts.
int run_simulation(const SimOptions& options, PictureSource& pictures, std::ostream* trace, std::ostream& summary,
                   std::ostream& errors, SimTally* tally = nullptr);

// "rounds N, human wins H, computer wins C, draws D, R rounds/s", and in match
// play ", matches M, human matches HM, computer matches CM" after it.
std::string summary_line(const SimTally& tally, bool match_play);

}  // namespace velvaro
