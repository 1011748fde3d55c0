#pragma once
// Paints the round as the table shows it: the green table and the round
// list, the deal, each card played and drawn, the names with the side to
// play in white, the winner's points, and the collection of each hand (its
// slide, then a back on the winner's pile). The round's driver tells it each
// step in the order the table shows them, between its pauses; it reads the
// round only as the player's side has seen it.
#include <QPointF>

#include "table/table_seats.h"
#include "match/match.h"
#include "play/seen_round.h"
#include "round/table_texts.h"
#include "table/slide.h"
#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

class RoundPainter {
public:
    RoundPainter(Surface& surface, TableState& table, const MatchState& match, TableTexts& texts)
        : surface_(surface), t_(table), match_(match), texts_(texts) {}

    // The intro shows: the texts printed from now on are the intro's.
    void intro_shows() { table_up_ = false; }
    // The green table, cleared, with the match's round list.
    void set_up_table();
    // The deal: the trump turned up, then both hands and the deck.
    void deal_trump(const SeenRound& seen);
    void deal_hands(const SeenRound& seen);

    // A card played from a place of a side's hand lies on its table spot.
    void human_played(const SeenRound& seen, int card);
    void computer_played(int place, int card);

    // The names, with the side to play (1 the human, 2 the computer) in white.
    void names(int turn);
    // Between hands the side to play is the one that leads.
    void names_for_turn(const SeenRound& seen) { names(seen.leader() == TableSeats::you ? 1 : 2); }
    void round_list();
    void winner_points(const SeenRound& seen);

    // The collection: the rows of the piles, the slide step by step (true
    // at its last step), then a back on the winner's pile.
    void start_slide() { set_pile_rows(t_); }
    bool slide_step(int human_card, int computer_card);
    void finish_collection(const SeenRound& seen);

    // The deck as its last cards go: fanned before the draw after trick 16,
    // one card left of the fan, the fan gone; before the last draw the deck
    // and the trump are cleared.
    void fan_deck();
    void fan_to_one();
    void fan_gone();
    void clear_deck_and_trump();
    // A card drawn lies where the side last played from.
    void human_drew(const SeenRound& seen);
    void computer_drew();

    // The table's texts again in the language in force, the names in the
    // colours they were printed in: the table shows whose turn it was then,
    // not a change it has not painted yet.
    void print_texts_again();

    bool table_up() const { return table_up_; }

private:
    QPointF human_spot(const SeenRound& seen) const { return t_.layout.human_hand_spot(seen.last_place() + 1); }
    QPointF computer_spot() const { return t_.layout.computer_hand_spot(computer_place_); }

    Surface& surface_;
    TableState& t_;
    const MatchState& match_;
    TableTexts& texts_;
    // The place the computer last played from: its next card goes there.
    int computer_place_ = 0;
    bool table_up_ = false;  // the green table is set up (not the blue intro)
    int names_turn_ = 0;     // whose name is white on the table; 0 before the names show
};

}  // namespace velvaro
