/*
 * Adds each finished round to its level's running totals and to a short list of recent rounds. A
 * round that decides a match also goes through record_match, after a copy of the match figures is
 * kept so that a repeat can undo it. Rounds must therefore arrive in the order they were played.
 */
#include "statistics/statistics.h"

#include <algorithm>

namespace velvaro {

std::string_view level_key(Level level) {
    switch (level) {
    case Level::standard: return "standard";
    case Level::expert: return "expert";
    case Level::people: return "people";
    }
    return "standard";
}

// Searches through level_key, so the spellings live in one place; an unknown key gives nullopt.
std::optional<Level> level_from_key(std::string_view key) {
    for (Level level : levels)
        if (level_key(level) == key) return level;
    return std::nullopt;
}

double LevelFigures::average_points() const {
    return rounds.played == 0 ? 0.0 : static_cast<double>(rounds.points) / rounds.played;
}

void Statistics::record_round(Level level, const RoundScore& round) {
    // Clamped first, so 130 counts as 120 in the total, the best and the chart.
    const int points = std::clamp(round.player_points, 0, round_points);
    LevelFigures& figures = levels_[index(level)];
    RoundFigures& rounds = figures.rounds;
    ++rounds.played;
    if (points > winning_line) ++rounds.won;
    else if (points < winning_line) ++rounds.lost;
    else ++rounds.drawn;
    rounds.points += points;
    rounds.best = std::max(rounds.best, points);
    if (std::find(charted_levels.begin(), charted_levels.end(), level) != charted_levels.end())
        add_recent({level, points});

    // Must run before the new copy is taken below. With 3 played and 2 won, a win makes 4 and 3; a
    // repeat restores 3 and 2, and if lost ends at 4 played, 2 won.
    if (round.repeat && last_decided_) {
        levels_[index(last_decided_->level)].matches = last_decided_->before;
    }
    last_decided_.reset();
    if (round.match_won) {
        last_decided_ = DecidedMatch{level, figures.matches};
        record_match(figures.matches, *round.match_won);
    }
}

void Statistics::record_match(MatchFigures& matches, bool won) {
    ++matches.played;
    if (won) {
        ++matches.won;
        ++matches.current_streak;
        matches.longest_streak = std::max(matches.longest_streak, matches.current_streak);
    } else {
        ++matches.lost;
        matches.current_streak = 0;
    }
}

void Statistics::record_match_given_up(Level level, bool won) {
    // No round of it can be played again: nothing to take back later.
    last_decided_.reset();
    record_match(levels_[index(level)].matches, won);
}

void Statistics::record_hint(Level level) { ++levels_[index(level)].hints_used; }

void Statistics::record_review(Level level, const ReviewFigures& round) {
    ReviewFigures& r = levels_[index(level)].reviews;
    r.decisions += round.decisions;
    r.loss += round.loss;
    r.doubtful += round.doubtful;
    r.mistakes += round.mistakes;
    r.blunders += round.blunders;
}

// Clears last_decided_ too, so a later repeat cannot bring old match figures back.
void Statistics::reset() { *this = Statistics{}; }

void Statistics::add_recent(RecentRound round) {
    recent_.push_back(round);
    while (recent_.size() > recent_limit) recent_.pop_front();
}

}  // namespace velvaro
