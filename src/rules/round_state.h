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
#include "rules/hand.h"
#include "rules/move.h"
#include "rules/player_view.h"
#include "rules/round_result.h"

namespace velvaro {

class RoundState {
public:
    static constexpr int kHands = 20;
    // Cards in the deck after the deal, the face-up trump card included.
    static constexpr int kDeckAfterDeal = kCards - 6;

    RoundState() = default;

    // Three cards each, the human from deck[2..4] into places 0..2, the
    // computer from deck[21..23]; deck[1] lies face up and names the trump.
    static RoundState deal(const Deck& deck, Side opener);

    // A whole round that agrees with what one side sees, the hidden cards
    // filled in by a guess: the other side's hand (its places, 0 for empty),
    // and the face-down cards still to be drawn, in the order they come out:
    // each pair of draws gives the first to the human and the second to the
    // computer, and the last face-down card goes to the winner of hand 17.
    // The face-up trump goes, as always, to the loser of hand 17. A search
    // plays its guesses of the hidden cards on this.
    static RoundState from_view(const PlayerView& view, const std::array<std::int8_t, 3>& other_hand,
                                const std::int8_t* face_down, int face_down_count);

    // --- What the round waits for.
    // The side to play a card now (the leader first, then the other side).
    Side turn() const { return turn_; }
    // Who leads the hand being played: the winner of the last hand.
    Side leader() const { return leader_; }
    // Both cards of the hand are down: resolve() decides it.
    bool hand_complete() const { return table_[0] != 0 && table_[1] != 0; }
    // The side that draws next after a hand, the winner first; none once the
    // draws of this hand are done or the deck is empty.
    bool draw_due() const { return draw_due_[0] || draw_due_[1]; }
    bool draw_due(Side s) const { return draw_due_[seat(s)]; }
    Side next_to_draw() const { return draw_due_[seat(leader_)] ? leader_ : other(leader_); }
    bool over() const { return hands_played_ == kHands && !hand_complete() && !draw_due(); }

    // What the round does next, in the one order every driver follows: a
    // complete hand is decided first, then the draws it makes due (the
    // winner's first), then the side whose turn it is plays.
    enum class Step : std::uint8_t { play, resolve, draw, over };
    Step next_step() const {
        if (hand_complete()) return Step::resolve;
        if (draw_due()) return Step::draw;
        return hands_played_ == kHands ? Step::over : Step::play;
    }

    // --- Playing.
    // Places 0..2 of a side that hold a card; a side may play any of them
    // when it is its turn (there is no need to follow suit).
    bool is_legal(Side s, int place) const;
    // Bit p set for each legal place p of the side whose turn it is.
    unsigned legal_places() const;
    bool is_legal(Move m) const { return is_legal(m.side, m.place); }
    // The moves open now: none unless a card is awaited.
    MoveList legal_moves() const;
    // Lays the card of a place on the table; returns the card. The place
    // must be legal.
    int play(Side s, int place);
    int apply(Move m) { return play(m.side, m.place); }
    // The place of a side's hand that holds card; -1 when it holds none.
    int place_of(Side s, int card) const;
    // Decides the complete hand: the winner takes both cards' points, leads
    // next and draws first. Returns the winner.
    Side resolve();
    // The side's draw after a hand, into the place it last played from.
    // Returns the card. After hand 17 the winner takes the last face-down
    // card and the loser the face-up trump.
    int draw(Side s);

    // --- What the round holds.
    const Deck& deck() const { return deck_; }
    int trump_card() const { return deck_[1]; }
    int trump_suit() const { return suit(deck_[1]); }
    int card_at(Side s, int place) const { return hands_[seat(s)][place]; }
    std::array<int, 3> hand(Side s) const;
    // The card a side has down in the current hand; 0 for none.
    int on_table(Side s) const { return table_[seat(s)]; }
    // The place a side played its last card from: its next draw goes there.
    int last_place(Side s) const { return last_place_[seat(s)]; }
    // Points taken so far, by seat().
    const PerSide<int>& points() const { return points_; }
    int points(Side s) const { return points_[seat(s)]; }
    int tricks(Side s) const { return tricks_[seat(s)]; }
    int hands_played() const { return hands_played_; }
    // Cards still in the deck, the face-up trump included.
    int deck_left() const { return kDeckAfterDeal - drawn_; }
    // Bit c set for each card c that has been played (the cards now on the
    // table included).
    std::uint64_t played() const { return played_; }
    // The plays so far, in order.
    int plays_made() const { return plays_made_; }
    PlayRecord play_record(int k) const { return plays_[k]; }

    RoundResult result() const { return RoundResult{points_[0], points_[1]}; }

    // What one side may know: everything but the other hand and the deck order.
    PlayerView view(Side s) const;

    bool operator==(const RoundState&) const = default;

private:
    Deck deck_{};
    std::array<std::array<std::int8_t, 3>, 2> hands_{};
    std::array<std::int8_t, 2> table_{};
    std::array<std::int8_t, 2> last_place_{};
    std::array<bool, 2> draw_due_{};
    std::array<std::int8_t, 2> tricks_{};
    PerSide<int> points_{};
    std::uint64_t played_ = 0;
    std::array<PlayRecord, kCards> plays_{};
    std::int8_t plays_made_ = 0;
    std::int8_t hands_played_ = 0;
    std::int8_t drawn_ = 0;  // cards drawn from the deck since the deal
    Side leader_ = Side::human;
    Side turn_ = Side::human;
};

}  // namespace velvaro
