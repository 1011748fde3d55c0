#pragma once
// The match: round results, the best-of-three decision and the history text.
// Plain C++, shared by the table (its round list) and the score screen.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/deck.h"

namespace velvaro {

struct MatchState {
    Deck deck{};
    int round_no = 1;
    // round_results[k] is round k's result ("You      72", "Computer 61",
    // "Parity  "), empty while it has none. Index 0 unused; grows as needed,
    // so a match may run past its third round.
    std::vector<std::string> round_results = std::vector<std::string>(4);
    std::array<std::string, 3> player_names{"Parity", "You", "Computer"};
    bool replay_pending = false;
    // The deal of the round last played, kept in memory as well as in the
    // deck file, and whether the file holds it: when its save failed, Repeat
    // the last hand replays this one, never an older deal left in the file.
    std::optional<Deck> last_deal;
    bool last_deal_in_file = false;
    // Rounds each side has taken in the current match, always as recorded in
    // round_results: [1] the human, [2] the computer.
    std::array<int, 3> rounds_won{};

    const std::string& result(int k) const;   // "" when none
    std::string round_name(int k) const;      // "Game", "Return Game", "Final Game", ...

    bool operator==(const MatchState&) const = default;
};

// --- The round-result string: an 8-character name field, then the winner's
// points with a blank in place of the sign; a drawn round has no points.

// "You      72", "Computer 61", "Parity  " (computer_points 0..120).
std::string round_result_text(int computer_points);
// The first 8 characters: "You     ", "Computer", "Parity  ".
std::string_view name_field(std::string_view result);
// From the 9th character on: " 72", or "" for a drawn round.
std::string_view points_text(std::string_view result);

// One round's line, without a round name or line break: "-You       72/ 48",
// "-Computer  61/ 59", and for a drawn round "-Parity    60/ 60". "" for a
// round that has no result yet.
std::string result_line(std::string_view result);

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

// Rounds taken by each side among rounds 1..round_no: [1] human, [2] computer.
std::array<int, 3> rounds_taken(const MatchState& m);

// --- The score screen's bookkeeping at the end of a round.

struct RoundOutcome {
    std::string result;          // what round_results(round_no) now holds
    std::string history;         // history_text after the round
    bool history_rebuilt = true; // false for a drawn round: the shown history stays as it was
    bool match_over = false;
    std::string winner_text;     // "are You" / "is the Computer"; "" while the match is open
    bool continue_enabled = true;
};

// Records the round just played from the computer's card points and decides
// the match: over once a side has taken two rounds. Clears replay_pending. A
// round already recorded is not recorded or counted again: the outcome is
// given from its existing result. When the match is decided rounds_won goes
// back to 0.
RoundOutcome record_round(MatchState& m, int computer_points);

// --- The score screen's menu. Each returns what it changed for the caller.

// Who opens the round after one opened by last_tag: "client" after "server",
// "server" after anything else.
std::string next_opener(std::string_view last_tag);

// Continue: the next round of the match, opened by the other side. Returns the
// table's new opener tag.
std::string continue_match(MatchState& m, std::string_view last_tag);

// New game: round 1 of a new match, no results, no rounds won; the opener
// alternates as with Continue. Returns the table's new opener tag.
std::string new_game(MatchState& m, std::string_view last_tag);

// A round's deal is made: remembers it and whether the deck file now holds it
// (saved is the save's outcome). A replayed deal is already remembered.
void remember_deal(MatchState& m, bool saved);

// Repeat the last hand: reads the deck file back into deck (or, when the
// last deal's save failed, takes the deal kept in memory), sets
// replay_pending and empties the current round's result, withdrawing its count.
// round_no and the opener stay. On failure nothing changes and the message
// says why.
FileResult repeat_last_hand(MatchState& m, const std::filesystem::path& deck_file);

}  // namespace velvaro
