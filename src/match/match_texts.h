#pragma once
// The match's texts as the windows show them, in the language in force. The
// match itself keeps its English strings (the results' fixed-width name
// fields, the round names); only what is put on the screen is translated,
// here, so that the table and the score screen word it alike. In English
// each text is exactly the match's own.
#include <QString>
#include <string_view>

#include "match/match.h"

namespace velvaro {

// "You", "Computer" and "Parity" as shown; any other name as it is.
QString shown_player_name(std::string_view name);
// "Game", "Return Game", "Final Game", "Extra Game 1", ...
QString shown_round_name(int k);
// A result line "-You       72/ 48" with its name shown: the name field
// keeps its 8 characters (longer names run on). "" stays "".
// Online, other names the person in the computer's place.
QString shown_result_line(std::string_view line, const QString& other = {});
// The history (lines each after a "\r") with every line shown.
QString shown_history(std::string_view history, const QString& other = {});
// The table's round-list line for round k: "Game-You       75/ 45", the
// computer's place named as the match's names say.
QString shown_round_list_line(const MatchState& m, int k);
// The score screen's winner line: "The Winner are You", "The Winner is the
// Computer".
QString shown_winner_line(Team winner);
// The computer's level by one name wherever it is shown (the Opponent menu,
// the statistics): "Standard" or "Expert".
QString shown_opponent_level(bool expert);

}  // namespace velvaro
