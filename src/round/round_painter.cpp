/*
 * Draws each stage of a round on the surface, taking cards and points from the seen round passed
 * in. set_up_table() comes first and resets what is remembered of the previous picture. Calls that
 * take a seen round expect it to include the event being painted already, because they look up the
 * last place or the leader in it.
 */
#include "table/table_seats.h"
#include "round/round_painter.h"

#include <QCoreApplication>

#include "match/match_texts.h"
#include "table/colours.h"
#include "table/slide.h"

namespace velvaro {

namespace {

QString right_aligned_3(int n) { return QStringLiteral("%1").arg(n, 3); }

// The table's texts keep the translations filed under the round's driver,
// which printed them first.
QString game_text(const char* text) { return QCoreApplication::translate("velvaro::Game", text); }

}  // namespace

// Clearing the surface wipes the cards and texts, so the records of both are dropped with it.
// Setting names_turn_ to 0 keeps print_texts_again() from printing names before this round has
// shown them.
void RoundPainter::set_up_table() {
    surface_.set_back_colour(kTableGreen);
    surface_.clear();
    t_.painted.clear();
    texts_.forget();
    names_turn_ = 0;
    table_up_ = true;
    for (auto& spot : t_.card_spot) spot = Layout::parking_spot();
    round_list();
    surface_.set_fore_colour(kWhite);
}

void RoundPainter::deal_trump(const SeenRound& seen) {
    show_face(surface_, t_, seen.trump_card(), t_.layout.trump_spot());
}

void RoundPainter::deal_hands(const SeenRound& seen) {
    const Layout& l = t_.layout;
    // The player's spots count from 1, while cards and the computer's spots count from 0: i = 1
    // puts card_at(0) on player spot 1 and a back on computer spot 0.
    for (int i = 1; i <= 3; ++i) {
        show_face(surface_, t_, seen.card_at(i - 1), l.human_hand_spot(i));
        show_back(surface_, t_, l.computer_hand_spot(i - 1));
    }
    show_back(surface_, t_, l.deck_spot());
}

void RoundPainter::human_played(const SeenRound& seen, int card) {
    erase_box(surface_, t_, t_.layout.hand_slot_erase(human_spot(seen)));
    show_face(surface_, t_, card, t_.layout.human_table_spot());
}

void RoundPainter::computer_played(int place, int card) {
    // Stored before computer_spot() reads it, and kept for computer_drew(), which is given no
    // place.
    computer_place_ = place;
    erase_box(surface_, t_, t_.layout.hand_slot_erase(computer_spot()));
    show_face(surface_, t_, card, t_.layout.computer_table_spot());
}

// Leaves the font at size 10 and the colour white for whatever prints next.
void RoundPainter::names(int turn) {
    names_turn_ = turn;
    surface_.set_font_size(12);
    for (const Seat s : {TableSeats::you, TableSeats::across}) {
        // The table's texts are kept under the seat's number, 1 for the seat at the bottom.
        const int side = s.index() + 1;
        surface_.set_fore_colour(turn == side ? kWhite : kOtherName);
        texts_.print(TableTexts::kName + side, t_.layout.name_spot(s), shown_player_name(match_.player_names[s]));
    }
    surface_.set_fore_colour(kWhite);
    texts_.print(TableTexts::kLegend, t_.layout.turn_legend_spot(),
                 game_text(QT_TRANSLATE_NOOP("velvaro::Game", "White is the turn")));
    surface_.set_font_size(10);
}

void RoundPainter::round_list() {
    const MatchState& m = match_;
    surface_.set_fore_colour(kYellow);
    texts_.print(TableTexts::kRoundList + m.round_no, t_.layout.round_list_spot(m.round_no),
                 shown_round_name(m.round_no));
    for (int k = 1; k < m.round_no; ++k)
        texts_.print(TableTexts::kRoundList + k, t_.layout.round_list_spot(k), shown_round_list_line(m, k));
}

void RoundPainter::winner_points(const SeenRound& seen) {
    // The winner of a trick leads the next, so the leader is the winner once the trick is counted.
    const Seat winner = seen.leader();
    surface_.set_font_size(10);
    surface_.set_fore_colour(kWhite);
    surface_.set_print_pos(t_.layout.points_spot(winner));
    // Blanks out the old figures first.
    surface_.print(QStringLiteral("      "));
    surface_.set_print_pos(surface_.print_pos() + Layout::points_figures_shift());
    surface_.print(right_aligned_3(seen.points(winner)));
}

bool RoundPainter::slide_step(int human_card, int computer_card) {
    // The qualified name reaches the free function, which this method's own name would otherwise
    // hide.
    return velvaro::slide_step(surface_, t_, human_card, computer_card);
}

void RoundPainter::finish_collection(const SeenRound& seen) {
    const Seat winner = seen.leader();
    // The trick just won is already counted, so the first one goes to pile index 0.
    velvaro::finish_collection(surface_, t_, winner, seen.tricks_won(winner) - 1);
}

void RoundPainter::fan_deck() {
    show_back(surface_, t_, t_.layout.deck_fan_spot(1));
    show_back(surface_, t_, t_.layout.deck_fan_spot(2));
}

void RoundPainter::fan_to_one() {
    show_back(surface_, t_, t_.layout.deck_fan_spot(1));
    erase_box(surface_, t_, t_.layout.deck_fan_strip(2));
}

void RoundPainter::fan_gone() {
    show_back(surface_, t_, t_.layout.deck_spot());
    erase_box(surface_, t_, t_.layout.deck_fan_strip(1));
}

void RoundPainter::clear_deck_and_trump() {
    erase_box(surface_, t_, t_.layout.deck_clear_box());
    erase_box(surface_, t_, t_.layout.trump_clear_box());
}

void RoundPainter::human_drew(const SeenRound& seen) {
    show_face(surface_, t_, seen.card_at(seen.last_place()), human_spot(seen));
}

void RoundPainter::computer_drew() { show_back(surface_, t_, computer_spot()); }

void RoundPainter::print_texts_again() {
    surface_.set_font_size(10);
    round_list();
    if (names_turn_ != 0) names(names_turn_);
}

}  // namespace velvaro
