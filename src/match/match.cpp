#include "files/deck_file.h"
#include "match/match.h"

#include <algorithm>

namespace velvaro {

namespace {

constexpr std::string_view kYou = "You     ";
constexpr std::string_view kComputer = "Computer";
constexpr std::string_view kParity = "Parity  ";

// A number as the game prints it: a blank in place of the sign.
std::string signed_text(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

std::optional<RoundResult>& result_slot(MatchState& m, int k) {
    if (static_cast<int>(m.round_results.size()) <= k) m.round_results.resize(k + 1);
    return m.round_results[k];
}

}  // namespace

const std::optional<RoundResult>& MatchState::result(int k) const {
    static const std::optional<RoundResult> none;
    return k >= 0 && k < static_cast<int>(round_results.size()) ? round_results[k] : none;
}

std::string MatchState::round_name(int k) const {
    static const char* const names[] = {"", "Game", "Return Game", "Final Game"};
    if (k >= 1 && k <= 3) return names[k];
    return "Extra Game " + std::to_string(k - 3);
}

std::string round_result_text(const RoundResult& r) {
    const std::optional<Team> winner = r.winner();
    if (!winner) return std::string(kParity);
    return std::string(*winner == Team{0} ? kYou : kComputer) + signed_text(r.points[*winner]);
}

std::string result_line(const std::optional<RoundResult>& r) {
    if (!r) return {};
    // A drawn round reads 60 to 60.
    const std::optional<Team> winner = r->winner();
    const Team first = winner.value_or(Team{0});
    const std::string_view name = !winner ? kParity : *winner == Team{0} ? kYou : kComputer;
    return "-" + std::string(name) + " " + signed_text(r->points[first]) + "/" +
           signed_text(r->points[other_team(first)]);
}

std::string history_text(const MatchState& m) {
    std::string text;
    for (int k = 1; k <= m.round_no; ++k)
        if (m.result(k)) text += "\r" + result_line(m.result(k));
    return text;
}

std::string round_list_line(const MatchState& m, int k) { return m.round_name(k) + result_line(m.result(k)); }

bool at_match_start(const MatchState& m) { return !m.result(1) && !m.result(2); }

PerTeam<int> rounds_taken(const MatchState& m) {
    PerTeam<int> taken{};
    for (int k = 1; k <= m.round_no; ++k) {
        const std::optional<RoundResult>& r = m.result(k);
        const std::optional<Team> winner = r ? r->winner() : std::nullopt;
        if (winner) ++taken[*winner];
    }
    return taken;
}

RoundOutcome record_round(MatchState& m, const RoundResult& result) {
    m.replay_pending = false;
    std::optional<RoundResult>& slot = result_slot(m, m.round_no);
    // The score screen may be shown again without a new round: the round is
    // recorded the first time only.
    if (!slot) slot = result;

    RoundOutcome out;
    out.result = *slot;
    out.history = history_text(m);
    out.history_rebuilt = !slot->is_draw();

    // The counts always follow the recorded results, so a replayed round
    // counts once, with its new result.
    const PerTeam<int> taken = rounds_taken(m);
    m.rounds_won = taken;
    const int first = taken[Team{0}], second = taken[Team{1}];
    out.match_over = first >= 2 || second >= 2;
    out.continue_enabled = !out.match_over;
    if (out.match_over) {
        out.match_winner = first < second ? Team{1} : Team{0};
        m.rounds_won = {};
    }
    return out;
}

std::string winner_line_text(Team winner) {
    return winner == Team{0} ? "The Winner are You" : "The Winner is the Computer";
}

Seat next_opener(Seat last_opener) { return last_opener == Seat{1} ? Seat{0} : Seat{1}; }

Seat continue_match(MatchState& m, Seat last_opener) {
    ++m.round_no;
    return next_opener(last_opener);
}

Seat new_game(MatchState& m, Seat last_opener) {
    m.round_no = 1;
    std::fill(m.round_results.begin(), m.round_results.end(), std::nullopt);
    m.rounds_won = {};
    return next_opener(last_opener);
}

void remember_deal(MatchState& m, bool saved) {
    // A replay writes nothing: the file holds the deal just when it did before.
    if (!m.replay_pending) m.last_deal_in_file = saved;
    m.last_deal = m.deck;
}

FileResult repeat_last_deal(MatchState& m, const std::filesystem::path& deck_file) {
    FileResult read;
    // A deal set up in the file still replays, as long as the file holds the
    // last deal's save; one that could not be saved replays from memory.
    if (m.last_deal && !m.last_deal_in_file) {
        m.deck = *m.last_deal;
    } else {
        read = read_deck_file(m.deck, deck_file);  // leaves deck alone on failure
        if (!read) return read;
        m.last_deal_in_file = true;
    }
    m.replay_pending = true;
    result_slot(m, m.round_no).reset();
    m.rounds_won = rounds_taken(m);
    return read;
}

}  // namespace velvaro
