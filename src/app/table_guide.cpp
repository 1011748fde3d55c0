/*
 * Builds the table's guides anew from the round, the narrator and two pieces of its own state,
 * then hands them to the view. Signals from the game and the narrator, a request for the last
 * trick and a new hint reason all lead to refresh(). Nothing is carried over from the previous
 * set, so a guide goes away by not being filled in.
 */
#include "table/table_seats.h"
#include "app/table_guide.h"

#include "access/table_narrator.h"
#include "round/game.h"
#include "round/pacing.h"
#include "ui/table_view.h"

namespace velvaro {

namespace {

// Whether the round has cards on the table to guide through (not the
// intro, and not before the first deal).
bool dealt(const Game& game) { return !game.intro_showing() && game.seen().dealt(); }

}  // namespace

TableGuide::TableGuide(Game& game, TableNarrator& narrator, TableView& view, Pacer& moments, QObject* parent)
    : QObject(parent), game_(game), narrator_(narrator), view_(view), moments_(moments) {
    connect(&game_, &Game::table_changed, this, [this] {
        if (game_.awaiting() != Awaiting::card) hint_reason_ = nullptr;
        refresh();
    });
    // Entering the intro drops the hint, the last trick and its running moment together, so none
    // of them turns up in the play that follows.
    connect(&game_, &Game::intro_changed, this, [this](bool showing) {
        if (showing) {
            hint_reason_ = nullptr;
            last_trick_shown_ = false;
            moments_.cancel();
        }
        refresh();
    });
    connect(&narrator_, &TableNarrator::status_changed, this, &TableGuide::refresh);
}

// When this returns false, a moment already running is left alone.
bool TableGuide::show_last_trick() {
    if (!dealt(game_) || !narrator_.last_trick()) return false;
    narrator_.say_last_trick();
    last_trick_shown_ = true;
    // A second ask while it shows starts the moment again.
    moments_.cancel();
    moments_.start(kLastTrickUnits, 1, [this] {
        last_trick_shown_ = false;
        refresh();
    });
    refresh();
    return true;
}

bool TableGuide::pressed(QPointF p) {
    if (!dealt(game_)) return false;
    const SeenRound& r = game_.seen();
    const Layout& l = game_.table().layout;
    for (Seat side : {TableSeats::you, TableSeats::across}) {
        const int taken = r.tricks_won(side);
        // Without tricks there is no pile, and the width below would come out 2 units less than a
        // card.
        if (taken == 0) continue;
        const double row = side == TableSeats::you ? l.human_row_y() : l.computer_row_y();
        const QPointF first = l.pile_spot(row, 0);
        // Each trick after the first widens the pile by 2 units: 5 tricks make it card_w + 8 wide.
        const QRectF pile(first, QSizeF(l.card_w + 2.0 * (taken - 1), l.card_h));
        if (pile.contains(p)) return show_last_trick();
    }
    return false;
}

// The function is kept and called on later refreshes while a card is awaited, so what it captures
// must stay valid until it is replaced or dropped. An empty function removes the reason.
void TableGuide::set_hint_reason(std::function<QString()> reason) {
    hint_reason_ = std::move(reason);
    refresh();
}

void TableGuide::refresh() {
    TableGuides g;
    if (dealt(game_)) {
        const SeenRound& r = game_.seen();
        const Layout& l = game_.table().layout;
        g.status = narrator_.status();
        // The face-up trump is not on the deck's pile of backs.
        g.deck_count = std::max(0, r.deck_left() - 1);
        if (g.deck_count > 0) {
            // The last three cards lie fanned, 10 units apart.
            const int fanned = r.tricks_played() >= 16 ? std::min(g.deck_count, 3) - 1 : 0;
            // With 16 tricks played and a deck_count of 3, fanned is 2 and the box grows 20 units
            // to the right; with a deck_count of 1 it does not grow.
            g.deck_box = l.card_box(l.deck_spot()).adjusted(0, 0, 10.0 * fanned, 0);
        }
        g.deck_awaited = game_.awaiting() == Awaiting::deck;
        // The flag alone is not enough, as the narrator's last trick is optional and is
        // dereferenced here.
        if (last_trick_shown_ && narrator_.last_trick()) {
            const auto& h = *narrator_.last_trick();
            g.last_trick = TableGuides::LastTrick{h.computer_card, h.human_card, narrator_.last_trick_caption()};
        }
        if (hint_reason_ && game_.awaiting() == Awaiting::card) g.hint_reason = hint_reason_();
    }
    view_.set_guides(g);
}

}  // namespace velvaro
