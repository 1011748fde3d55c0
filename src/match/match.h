#pragma once
// The match: round results, the best-of-three decision and the history text.
// Plain C++, shared by the table (its round list) and the score screen.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/deck_file.h"
#include "rules/deck.h"
#include "rules/round_result.h"
#include "rules/seat.h"

namespace velvaro {

struct MatchState {
    Deck deck{};
    int round_no = 1;
    // round_results[k] is round k's result, none while it has none. Index 0
    // unused; grows as needed, so a match may run past its third round.
    std::vector<std::optional<RoundResult>> round_results = std::vector<std::optional<RoundResult>>(4);
    // The names on the table, by seat.
    PerSeat<std::string> player_names{"You", "Computer"};
    bool replay_pending = false;
    // The deal of the round last played, kept in memory as well as in the
    // deck file, and whether the file holds it: when its save failed, Repeat
    // the last hand replays this one, never an older deal left in the file.
    std::optional<Deck> last_deal;
    bool last_deal_in_file = false;
    // Rounds each team has taken in the current match, always as recorded in
    // round_results.
    PerTeam<int> rounds_won{};

    const std::optional<RoundResult>& result(int k) const;
    std::string round_name(int k) const;  // "Game", "Return Game", "Final Game", ...

    bool operator==(const MatchState&) const = default;
};

// --- A result as the player reads it: an 8-character name field, then the
// winner's points with a blank in place of the sign; a drawn round has no
// points. Made only where a result is shown or written.

// "You      72", "Computer 61", "Parity  ".
std::string round_result_text(const RoundResult& result);

// One round's line, without a round name or line break: "-You       72/ 48",
// "-Computer  61/ 59", and for a drawn round "-Parity    60/ 60". "" for a
// round that has no result yet.
std::string result_line(const std::optional<RoundResult>& result);

// The score screen's history: for each round 1..round_no that has a result,
// "\r" followed by its result line. A round without a result (the current
// round before it is recorded, or while it is being replayed) is left out.
std::string history_text(const MatchState& m);

// The table's round-list line for an earlier round k: "Game-You       75/ 45";
// just the round's name while it has no result.
std::string round_list_line(const MatchState& m, int k);

// True when the next round opens a match (rounds 1 and 2 without results):
// the table then shows its intro first.
bool at_match_start(const MatchState& m);

// Rounds taken by each team among rounds 1..round_no.
PerTeam<int> rounds_taken(const MatchState& m);

// --- The score screen's bookkeeping at the end of a round.

struct RoundOutcome {
    RoundResult result;           // what round_results(round_no) now holds
    std::string history;          // history_text after the round
    bool history_rebuilt = true;  // false for a drawn round: the shown history stays as it was
    bool match_over = false;
    std::optional<Team> match_winner;  // none while the match is open
    bool continue_enabled = true;
};

// Records the round just played and decides
// the match: over once a team has taken two rounds. Clears replay_pending. A
// round already recorded is not recorded or counted again: the outcome is
// given from its existing result. When the match is decided rounds_won goes
// back to 0.
RoundOutcome record_round(MatchState& m, const RoundResult& result);

// The score screen's line for a match's winner: "The Winner are You", "The
// Winner is the Computer".
std::string winner_line_text(Team winner);

// --- The score screen's menu. Each returns what it changed for the caller.

// Who opens the round after one opened by last_opener: the other side.
Seat next_opener(Seat last_opener);

// Continue: the next round of the match, opened by the side that did not
// open the last one. Returns the new opener.
Seat continue_match(MatchState& m, Seat last_opener);

// New game: round 1 of a new match, no results, no rounds won; the opener
// alternates as with Continue. Returns the new opener.
Seat new_game(MatchState& m, Seat last_opener);

// A round's deal is made: remembers it and whether the deck file now holds it
// (saved is the save's outcome). A replayed deal is already remembered.
void remember_deal(MatchState& m, bool saved);

// Repeat the last hand: reads the deck file back into deck (or, when the
// last deal's save failed, takes the deal kept in memory), sets
// replay_pending and empties the current round's result, withdrawing its count.
// round_no and the opener stay. On failure nothing changes and the message
// says why.
FileResult repeat_last_deal(MatchState& m, const std::filesystem::path& deck_file);

}  // namespace velvaro
