#pragma once
// Between rounds: records the round that ended, then carries out the score
// screen's menu (Continue, New game, Repeat the last hand) by setting up the
// match and starting the next round on the table. The score screen's window
// and the simulator's bot both go through here.
#include <QObject>
#include <QString>
#include <filesystem>

#include "table/table_seats.h"
#include "match/match.h"
#include "statistics/statistics.h"

namespace velvaro {

class Game;

class MatchFlow : public QObject {
    Q_OBJECT
public:
    MatchFlow(Game& game, MatchState& match, std::filesystem::path deck_file, QObject* parent = nullptr);

    // The last round's outcome, as the score screen shows it.
    const RoundOutcome& outcome() const { return outcome_; }
    // Who opened the round the score screen shows.
    Seat score_opener() const { return score_opener_; }
    bool continue_enabled() const { return outcome_.continue_enabled; }
    // The winner line stays until New game or Repeat the last hand clears it.
    bool winner_line_shown() const { return winner_line_; }

    // The score screen's menu. While a round is being played (the score
    // screen brought to the front by the window manager) they do nothing.
    void next_round();
    void new_match();
    void replay_last_deal();
    // A match starts elsewhere than on the score screen (the Network menu):
    // nothing of the last one is shown.
    void forget_match() {
        winner_line_ = false;
        outcome_ = RoundOutcome{};
    }
    // The match ended with its round unfinished (the other player left it):
    // decided for winner, with no round to go on to; New game starts afresh.
    void match_given_up(Team winner);

signals:
    // The round is recorded: show the score screen with this outcome.
    void show_scores(const velvaro::RoundOutcome& outcome);
    // The table comes to the front for the next round (already started).
    void show_table();
    void message(const QString& text);
    // Each round once, as it ends, for the player's statistics.
    void round_scored(const velvaro::RoundScore& score);

private:
    void round_finished();
    void start_round();

    Game& game_;
    MatchState& match_;
    std::filesystem::path deck_file_;
    RoundOutcome outcome_;
    Seat score_opener_ = TableSeats::you;
    bool winner_line_ = false;
};

}  // namespace velvaro
