#pragma once
// Writes what happens in a round as JSON Lines, one object per event.
#include <ostream>
#include <string>

#include "match/match.h"
#include "play/round_observer.h"

namespace velvaro {

class TraceWriter : public RoundObserver {
public:
    // flush_lines: each line goes out as soon as it is written, so that a
    // trace of a game being played can be followed as it grows.
    explicit TraceWriter(std::ostream& out, bool flush_lines = false) : out_(out), flush_lines_(flush_lines) {}

    void deal(int round, const Deck& deck, Seat opener) override;
    void seat_deal(int round, std::array<int, 3> hand, int trump, Seat opener) override;
    void pause(double units) override;
    void wait(WaitFor what) override;
    void play(Seat side, int slot, int card, std::array<int, 3> hand) override;
    void trick_won(int hand, Seat winner, PerSeat<int> points) override;
    void draw(Seat side, int slot, int card) override;
    void round_end(PerSeat<int> points) override;
    // Any further line, already formatted as a JSON object.
    void line(const std::string& json);
    // Names the players of each seat in the deal lines that follow.
    void set_players(std::string human, std::string computer);

private:
    void end_line();
    // The players' names, once set, and the end of a deal's line.
    void end_deal();

    std::ostream& out_;
    std::string human_player_, computer_player_;
    bool flush_lines_;
};

// JSON text of a string, quotes and escapes included.
std::string json_string(const std::string& s);

// The line written when the score screen shows a round's end: the round,
// its result, the history, the rounds each side has taken and the match's
// winner ("You", "Computer") once it is decided.
std::string round_result_json(const MatchState& m, const RoundOutcome& outcome);

}  // namespace velvaro
