#include "files/deck_file.h"
#include "round/match_flow.h"

#include "round/game.h"
#include "statistics/match_scores.h"

namespace velvaro {

MatchFlow::MatchFlow(Game& game, MatchState& match, std::filesystem::path deck_file, QObject* parent)
    : QObject(parent), game_(game), match_(match), deck_file_(std::move(deck_file)) {
    connect(&game_, &Game::round_finished, this, &MatchFlow::round_finished);
}

void MatchFlow::round_finished() {
    // Recorded once, when the round has ended; the score screen coming to
    // the front at other times records nothing.
    score_opener_ = game_.opener;
    const bool repeat = match_.replay_pending;
    const bool recorded_before = match_.result(match_.round_no).has_value();
    const RoundResult result = game_.round_result();
    outcome_ = record_round(match_, result);
    // A round against a person counts too, apart from the computer's levels.
    if (!recorded_before) emit round_scored(score_of_round(match_, result.points[Team{0}], repeat));
    if (outcome_.match_over) winner_line_ = true;
    emit show_scores(outcome_);
}

void MatchFlow::match_given_up(Team winner) {
    score_opener_ = game_.opener;
    outcome_ = RoundOutcome{};
    outcome_.history = history_text(match_);
    outcome_.match_over = true;
    outcome_.match_winner = winner;
    outcome_.continue_enabled = false;
    match_.rounds_won = {};
    winner_line_ = true;
}

void MatchFlow::start_round() {
    emit show_table();
    game_.activate();
}

void MatchFlow::next_round() {
    if (game_.round_running() || !outcome_.continue_enabled) return;
    game_.say_next();
    game_.opener = continue_match(match_, score_opener_);
    start_round();
}

void MatchFlow::new_match() {
    if (game_.round_running()) return;
    // Online a new match is one both players ask for, once this one is over.
    if (game_.online() && !outcome_.match_over) return;
    game_.say_next();
    game_.opener = new_game(match_, score_opener_);
    forget_match();  // a new match: nothing decided yet
    start_round();
}

void MatchFlow::replay_last_deal() {
    // The referee deals an online match: its deals are not the player's to repeat.
    if (game_.round_running() || game_.online()) return;
    const FileResult read = repeat_last_deal(match_, deck_file_);
    if (!read) {
        emit message(QString::fromStdString(read.message));
        return;
    }
    // The same round again, opened by the same side, with the same deal.
    winner_line_ = false;
    start_round();
}

}  // namespace velvaro
