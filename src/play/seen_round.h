#pragma once
// The round as one side has seen it: folded from that side's messages alone,
// so it holds no card the side may not know. The table shows this and
// nothing else, and a computer player or a hint chooses from its view().
#include <array>
#include <optional>

#include "play/messages.h"
#include "rules/player_view.h"

namespace velvaro {

class SeenRound {
public:
    explicit SeenRound(Seat me = Seat{0}) : me_(me) {}

    // Folds in the next message this side received. A message of another
    // kind than the round's (welcome, errors...) changes nothing.
    void apply(const ToSeat& message);

    Seat me() const { return me_; }
    bool dealt() const { return dealt_; }
    int round_no() const { return round_no_; }
    // This side's places 0..2, 0 for an empty one.
    const std::array<std::int8_t, 3>& hand() const { return view_.hand; }
    int card_at(int place) const { return view_.hand[static_cast<std::size_t>(place)]; }
    // The place this side last played from: its next draw goes there.
    int last_place() const { return last_place_; }
    // Cards in each side's hand, by seat.
    int held(Seat s) const { return held_[s]; }
    int trump_card() const { return view_.trump_card; }
    // Cards left in the deck, the face-up trump included.
    int deck_left() const { return view_.deck_left; }
    int on_table(Seat s) const { return on_table_[s]; }
    // Points and hands taken, by seat.
    int points(Seat s) const { return points_[s]; }
    int tricks_won(Seat s) const { return tricks_[s]; }
    int tricks_played() const { return view_.tricks_played; }
    int plays_made() const { return view_.plays_made; }
    // Who leads the trick being played (or the next one).
    Seat leader() const { return leader_; }
    // The cards this side may play, as the last turn said; empty when it is
    // not this side's turn.
    const CardList& legal() const { return legal_; }
    // All twenty hands are taken.
    bool over() const { return view_.tricks_played == 20; }

    // What a computer player or the hint chooses from.
    const PlayerView& view() const { return view_; }

    bool operator==(const SeenRound&) const = default;

private:
    void on(const to_seat::Deal& m);
    void on(const to_seat::Turn& m);
    void on(const to_seat::Played& m);
    void on(const to_seat::TrickWon& m);
    void on(const to_seat::Drawn& m);
    void on(const to_seat::RoundEnd& m);
    template <class M>
    void on(const M&) {}

    Seat me_;
    bool dealt_ = false;
    int round_no_ = 0;
    PlayerView view_;
    int last_place_ = 0;
    PerSeat<int> held_{};
    PerSeat<int> on_table_{};
    PerSeat<int> points_{};
    PerSeat<int> tricks_{};
    Seat leader_ = Seat{0};
    CardList legal_;
};

}  // namespace velvaro
