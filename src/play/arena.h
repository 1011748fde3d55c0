#pragma once
// The arena: two players measured against each other on the model alone.
// Each deal is played twice, once with A in the human's seat and once in the
// computer's, so that the luck of the cards cancels; deal k of a seed is the
// same deal (cards and opener) for every pair of players.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "opponent/opponent.h"
#include "play/standing_player.h"
#include "rules/deck.h"
#include "rules/trick.h"

namespace velvaro {

struct ArenaOptions {
    std::string a = "standard", b = "standard";
    int deals = 1000;
    std::uint64_t seed = 0;
    int jobs = 1;
    // The players' search budgets (their seeds come from the arena).
    OpponentSettings a_settings, b_settings;
    // A seat that stays for each job's rounds (an engine) instead of the
    // registered player named a or b; a and b then only name it until it
    // names itself.
    StandingPlayerMaker a_seat, b_seat;
};

// What the standing seats of one side did wrong, over all the jobs.
struct SeatFaultTally {
    int seats = 0;  // standing seats the side had: one for each job and place
    long missed = 0, botched = 0;
    long automatic = 0;             // its moves that the standard computer made for it
    std::vector<std::string> lost;  // each seat that was lost, and why
};

// Whether a side lost any of its standing seats: then the standard computer
// made some of its moves, and the score is not the player's own.
inline bool lost_a_seat(const SeatFaultTally& faults) { return !faults.lost.empty(); }

struct MoveTimes {
    long moves = 0;
    double mean_ms = 0, p99_ms = 0, max_ms = 0;
};

struct ArenaReport {
    int deals = 0, rounds = 0;
    int a_wins = 0, b_wins = 0, draws = 0;
    double score = 0;                 // A's: wins plus half the draws, over all rounds
    double low = 0, high = 0;         // its 95 % confidence interval
    std::vector<double> deal_scores;  // A's mean over each deal's rounds, in deal order
    MoveTimes a_times, b_times;
    double seconds = 0;
    // The players' names: a standing seat's own, else the options'.
    std::string a_name, b_name;
    SeatFaultTally a_faults, b_faults;
};

// Deal k of a seed: its cards and who opens it.
Deck arena_deck(std::uint64_t seed, int k);
Seat arena_opener(std::uint64_t seed, int k);

// Plays the deals; trace (when not null) receives the rounds' events as JSON
// Lines, in deal order whatever the number of jobs. Throws on an unknown
// player name (std::invalid_argument) or a player's illegal move (std::logic_error).
ArenaReport run_arena(const ArenaOptions& options, std::ostream* trace = nullptr);

// The line that opens the arena's output when a side lost a seat: "SEAT
// LOST: NAME lost 2 of its 4 seats (it exited; ...); the standard computer
// made 750 of its 800 moves, so the score below is not NAME's"; empty when
// no seat was lost.
std::string arena_lost_seats(const ArenaReport& report);

// "a vs b: score 0.781 [0.768, 0.794] over 4000 rounds; a ms/move mean ...;
// b ms/move mean ...; 123456 rounds/s", and for a standing seat
// "; NAME missed M botched B moves" (with the reason of a seat lost)
std::string arena_summary(const ArenaOptions& options, const ArenaReport& report);

}  // namespace velvaro
