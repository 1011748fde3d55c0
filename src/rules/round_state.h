#pragma once
// One round of Velvaro as a plain value: the deck, both hands, the cards on
// the table, who leads, the points and every card played so far, with the
// rules as operations on it. The table, the simulator, the arena and the
// computer's search all play on this one model. It holds no pointer and
// allocates nothing, so a search can copy it millions of times.
#include <array>
#include <cstdint>

#include "rules/card.h"
#include "rules/deck.h"
#include "rules/trick.h"
#include "rules/move.h"
#include "rules/player_view.h"
#include "rules/round_result.h"

namespace velvaro {

class RoundState {
public:
    static constexpr int kTricks = 20;
    // Cards in the deck after the deal, the face-up trump card included.
    static constexpr int kDeckAfterDeal = kCards - 6;

    RoundState() = default;

    // Three cards each, the human from deck[2..4] into places 0..2, the
    // computer from deck[21..23]; deck[1] lies face up and names the trump.
    static RoundState deal(const Deck& deck, Seat opener);

    // A whole round that agrees with what one side sees, the hidden cards
    // filled in by a guess: the other side's hand (its places, 0 for empty),
    // and the face-down cards still to be drawn, in the order they come out:
    // each pair of draws gives the first to the human and the second to the
    // computer, and the last face-down card goes to the winner of trick 17.
    // The face-up trump goes, as always, to the loser of trick 17. A search
    // plays its guesses of the hidden cards on this.
    static RoundState from_view(const PlayerView& view, const std::array<std::int8_t, 3>& other_hand,
                                const std::int8_t* face_down, int face_down_count);

    // --- What the round waits for.
    // The seats at the table, in playing order 0..seat_count()-1. A dealt
    // round has two; the per-seat values have room for kMaxSeats.
    int seat_count() const { return seat_count_; }
    // The seat to play a card now (the leader first, then the others in order).
    Seat turn() const { return turn_; }
    // Who leads the trick being played: the winner of the last trick.
    Seat leader() const { return leader_; }
    // Every seat's card of the trick is down: resolve() decides it.
    bool trick_complete() const { return laid_ == seat_count_; }
    // The seat that draws next after a trick, the winner first and then the
    // others in playing order; none once the draws of this trick are done or
    // the deck is empty.
    bool draw_due() const { return draws_due_ != 0; }
    bool draw_due(Seat s) const { return draw_due_[s]; }
    Seat next_to_draw() const {
        for (const Seat s : seats_from(leader_, seat_count_))
            if (draw_due_[s]) return s;
        return leader_;
    }
    bool over() const { return tricks_played_ == kTricks && !trick_complete() && !draw_due(); }

    // What the round does next, in the one order every driver follows: a
    // complete trick is decided first, then the draws it makes due (the
    // winner's first), then the side whose turn it is plays.
    enum class Step : std::uint8_t { play, resolve, draw, over };
    Step next_step() const {
        if (trick_complete()) return Step::resolve;
        if (draw_due()) return Step::draw;
        return tricks_played_ == kTricks ? Step::over : Step::play;
    }

    // --- Playing.
    // Places 0..2 of a side that hold a card; a side may play any of them
    // when it is its turn (there is no need to follow suit).
    bool is_legal(Seat s, int place) const;
    // Bit p set for each legal place p of the side whose turn it is.
    unsigned legal_places() const;
    bool is_legal(Move m) const { return is_legal(m.side, m.place); }
    // The moves open now: none unless a card is awaited.
    MoveList legal_moves() const;
    // Lays the card of a place on the table; returns the card. The place
    // must be legal.
    int play(Seat s, int place);
    int apply(Move m) { return play(m.side, m.place); }
    // The place of a side's hand that holds card; -1 when it holds none.
    int place_of(Seat s, int card) const;
    // Decides the complete trick: the winner takes both cards' points, leads
    // next and draws first. Returns the winner.
    Seat resolve();
    // The side's draw after a trick, into the place it last played from.
    // Returns the card. After trick 17 the winner takes the last face-down
    // card and the loser the face-up trump.
    int draw(Seat s);

    // --- What the round holds.
    const Deck& deck() const { return deck_; }
    int trump_card() const { return deck_[1]; }
    int trump_suit() const { return suit(deck_[1]); }
    int card_at(Seat s, int place) const { return hands_[s][place]; }
    std::array<int, 3> hand(Seat s) const;
    // The card a side has down in the current trick; 0 for none.
    int on_table(Seat s) const { return table_[s]; }
    // The card the leader has down in the current trick; 0 before it leads.
    int led() const { return table_[leader_]; }
    // The place a side played its last card from: its next draw goes there.
    int last_place(Seat s) const { return last_place_[s]; }
    // Points taken so far, by seat.
    const PerSeat<int>& points() const { return points_; }
    int points(Seat s) const { return points_[s]; }
    int tricks_won(Seat s) const { return tricks_[s]; }
    int tricks_played() const { return tricks_played_; }
    // Cards still in the deck, the face-up trump included.
    int deck_left() const { return kDeckAfterDeal - drawn_; }
    // Bit c set for each card c that has been played (the cards now on the
    // table included).
    std::uint64_t played() const { return played_; }
    // The plays so far, in order.
    int plays_made() const { return plays_made_; }
    PlayedCard play_record(int k) const { return plays_[k]; }

    // Each team's points: the sum of its seats'.
    RoundResult result() const {
        RoundResult r;
        for (const Seat s : all_seats(seat_count_)) r.points[team_of(s, seat_count_)] += points_[s];
        return r;
    }

    // What one side may know: everything but the other hand and the deck order.
    PlayerView view(Seat s) const;

    bool operator==(const RoundState&) const = default;

private:
    Deck deck_{};
    PerSeat<std::array<std::int8_t, 3>> hands_{};
    PerSeat<std::int8_t> table_{};
    PerSeat<std::int8_t> last_place_{};
    PerSeat<bool> draw_due_{};
    PerSeat<std::int8_t> tricks_{};
    PerSeat<int> points_{};
    std::int8_t seat_count_ = 2;
    std::int8_t laid_ = 0;       // cards of the trick on the table
    std::int8_t draws_due_ = 0;  // draws of the last trick still to make
    std::uint64_t played_ = 0;
    std::array<PlayedCard, kCards> plays_{};
    std::int8_t plays_made_ = 0;
    std::int8_t tricks_played_ = 0;
    std::int8_t drawn_ = 0;  // cards drawn from the deck since the deal
    Seat leader_ = Seat{0};
    Seat turn_ = Seat{0};
};

}  // namespace velvaro
