#include "match/match.h"

#include <algorithm>

namespace velvaro {

namespace {

constexpr std::size_t kNameField = 8;
constexpr std::string_view kYou = "You     ";
constexpr std::string_view kComputer = "Computer";
constexpr std::string_view kParity = "Parity  ";

// A number as the game prints it: a blank in place of the sign.
std::string signed_text(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// The value of a points text, leading blanks skipped; "" counts as 0.
int points_value(std::string_view text) {
    int v = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

std::string& result_slot(MatchState& m, int k) {
    if (static_cast<int>(m.round_results.size()) <= k) m.round_results.resize(k + 1);
    return m.round_results[k];
}

}  // namespace

const std::string& MatchState::result(int k) const {
    static const std::string none;
    return k >= 0 && k < static_cast<int>(round_results.size()) ? round_results[k] : none;
}

std::string MatchState::round_name(int k) const {
    static const char* const names[] = {"", "Game", "Return Game", "Final Game"};
    if (k >= 1 && k <= 3) return names[k];
    return "Extra Game " + std::to_string(k - 3);
}

std::string round_result_text(int computer_points) {
    if (computer_points == 60) return std::string(kParity);
    if (computer_points > 60) return std::string(kComputer) + signed_text(computer_points);
    return std::string(kYou) + signed_text(120 - computer_points);
}

std::string_view name_field(std::string_view result) { return result.substr(0, kNameField); }

std::string_view points_text(std::string_view result) {
    return result.size() > kNameField ? result.substr(kNameField) : std::string_view{};
}

std::string result_line(std::string_view result) {
    if (result.empty()) return {};
    // A drawn round has no points text; it reads as 60 to 60 rather than the
    // 0 to 120 its empty points would give.
    const std::string points =
        name_field(result) == kParity ? signed_text(60) : std::string(points_text(result));
    return "-" + std::string(name_field(result)) + " " + points + "/" +
           signed_text(120 - points_value(points));
}

std::string history_text(const MatchState& m) {
    std::string text;
    for (int k = 1; k <= m.round_no; ++k)
        if (!m.result(k).empty()) text += "\r" + result_line(m.result(k));
    return text;
}

std::string round_list_line(const MatchState& m, int k) {
    return m.round_name(k) + result_line(m.result(k));
}

bool at_match_start(const MatchState& m) { return m.result(1).empty() && m.result(2).empty(); }

std::array<int, 3> rounds_taken(const MatchState& m) {
    std::array<int, 3> taken{};
    for (int k = 1; k <= m.round_no; ++k) {
        const std::string_view name = name_field(m.result(k));
        if (name == kYou) ++taken[1];
        if (name == kComputer) ++taken[2];
    }
    return taken;
}

RoundOutcome record_round(MatchState& m, int computer_points) {
    m.replay_pending = false;
    std::string& slot = result_slot(m, m.round_no);
    // The score screen may be shown again without a new round: the round is
    // recorded the first time only.
    if (slot.empty()) slot = round_result_text(computer_points);

    RoundOutcome out;
    out.result = slot;
    out.history = history_text(m);
    out.history_rebuilt = name_field(slot) != kParity;

    // The counts always follow the recorded results, so a replayed round
    // counts once, with its new result.
    const std::array<int, 3> taken = rounds_taken(m);
    m.rounds_won = taken;
    out.match_over = taken[1] >= 2 || taken[2] >= 2;
    out.continue_enabled = !out.match_over;
    if (out.match_over) {
        out.winner_text = taken[1] < taken[2] ? "is the Computer" : "are You";
        m.rounds_won = {};
    }
    return out;
}

std::string next_opener(std::string_view last_tag) {
    return last_tag == "server" ? "client" : "server";
}

std::string continue_match(MatchState& m, std::string_view last_tag) {
    ++m.round_no;
    return next_opener(last_tag);
}

std::string new_game(MatchState& m, std::string_view last_tag) {
    m.round_no = 1;
    std::fill(m.round_results.begin(), m.round_results.end(), std::string{});
    m.rounds_won = {};
    return next_opener(last_tag);
}

void remember_deal(MatchState& m, bool saved) {
    // A replay writes nothing: the file holds the deal just when it did before.
    if (!m.replay_pending) m.last_deal_in_file = saved;
    m.last_deal = m.deck;
}

FileResult repeat_last_hand(MatchState& m, const std::filesystem::path& deck_file) {
    FileResult read;
    // A deal set up in the file still replays, as long as the file holds the
    // last deal's save; one that could not be saved replays from memory.
    if (m.last_deal && !m.last_deal_in_file) {
        m.deck = *m.last_deal;
    } else {
        read = Deck_Read(m.deck, deck_file);  // leaves deck alone on failure
        if (!read) return read;
        m.last_deal_in_file = true;
    }
    m.replay_pending = true;
    result_slot(m, m.round_no).clear();
    m.rounds_won = rounds_taken(m);
    return read;
}

}  // namespace velvaro
