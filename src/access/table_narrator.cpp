/*
 * Turns the messages of a round into the status line that is shown and spoken. Each sentence is
 * stored as a function, not as text, so that retranslate() can word it again in another language.
 * tell() collects sentences and publish() joins them on the next pass of the event loop, so one
 * burst of messages gives one status_changed. show() also keeps the cards and points of the
 * current trick, from which the last hand is described. A Deal has to come first in a round, as it
 * clears what the previous one left.
 */
#include "table/table_seats.h"
#include "access/table_narrator.h"

#include <QStringList>
#include <QTimer>
#include <variant>

#include "table/card_names.h"

namespace velvaro {

TableNarrator::TableNarrator(QObject* parent) : QObject(parent) {}

// The first line starts a zero timer and later ones join it: a trick won and then a prompt become
// one status, "You take the hand, 11 points. Your turn: play a card."
void TableNarrator::tell(Line line) {
    pending_.push_back(std::move(line));
    if (publish_queued_) return;
    publish_queued_ = true;
    QTimer::singleShot(0, this, &TableNarrator::publish);
}

QString TableNarrator::joined(const std::vector<Line>& lines) const {
    QStringList words;
    if (standing_) words << standing_();
    for (const Line& line : lines) words << line();
    return words.join(QLatin1Char(' '));
}

void TableNarrator::publish() {
    // Both the flag and the list are reset before the signal, so a listener that calls tell()
    // starts a new batch. The signal goes out even when the text is unchanged.
    publish_queued_ = false;
    if (pending_.empty()) return;
    shown_ = std::exchange(pending_, {});
    status_ = joined(shown_);
    emit status_changed(status_);
}

// Takes effect at once, not with the next batch, and stands before the lines of each batch until
// cleared.
void TableNarrator::set_standing(std::function<QString()> line) {
    standing_ = std::move(line);
    retranslate();
}

void TableNarrator::clear_standing() {
    if (!standing_) return;
    standing_ = nullptr;
    retranslate();
}

void TableNarrator::retranslate() {
    // The test of status_ matters after clear_standing(): with no line left, the old text must
    // still be wiped.
    if (shown_.empty() && !standing_ && status_.isEmpty()) return;
    const QString again = joined(shown_);
    // Unchanged text sends no signal, so nothing is spoken twice.
    if (again == status_) return;
    status_ = again;
    emit status_changed(status_);
}

void TableNarrator::show(const ToSeat& message) {
    // Any message makes the last prompt stale; wait() sets it again.
    asked_.reset();
    if (const auto* deal = std::get_if<to_seat::Deal>(&message)) dealt(*deal);
    else if (const auto* play = std::get_if<to_seat::Played>(&message)) played(*play);
    else if (const auto* won = std::get_if<to_seat::TrickWon>(&message)) trick_taken(*won);
    else if (const auto* draw = std::get_if<to_seat::Drawn>(&message)) drawn(*draw);
    else if (const auto* end = std::get_if<to_seat::RoundEnd>(&message)) round_over(*end);
}

void TableNarrator::dealt(const to_seat::Deal& m) {
    last_trick_.reset();
    computer_card_down_ = false;
    trick_ = {};
    points_ = {};
    // The lines run later, and again at a language change, when the message is gone, so they
    // capture values and not m.
    const int trump = m.trump;
    const Seat opener = side_of(m.leader, TableSeats::you);
    tell([trump] { return tr("Trump: %1.").arg(card_name(trump)); });
    tell([opener, other = other_] {
        if (opener == TableSeats::you) return tr("You lead.");
        return other.isEmpty() ? tr("The computer leads.") : tr("%1 leads.").arg(other);
    });
}

void TableNarrator::wait(WaitFor what) {
    asked_.reset();
    switch (what) {
    // Returns before asked_ is set, so announce() does not repeat the Start prompt.
    case WaitFor::start: tell([] { return tr("Press Start to play."); }); return;
    case WaitFor::card: tell([] { return tr("Your turn: play a card."); }); break;
    case WaitFor::deck: tell([] { return tr("Draw a card."); }); break;
    }
    asked_ = what;
}

void TableNarrator::announce(std::function<QString()> line) {
    tell(std::move(line));
    // The new batch replaces the status, so an open prompt is asked again after the announcement.
    if (asked_) {
        const WaitFor what = *asked_;
        wait(what);
    }
}

void TableNarrator::played(const to_seat::Played& m) {
    const Seat side = side_of(m.by, TableSeats::you);
    const int card = m.card;
    trick_[side] = card;
    if (side == TableSeats::across) {
        computer_card_down_ = true;
        if (m.automatic) {
            tell([card, other = other_] {
                return tr("%1's time ran out: %2 was played for them.").arg(other, card_name(card));
            });
            return;
        }
        tell([card, other = other_] {
            return other.isEmpty() ? tr("Computer plays %1.").arg(card_name(card))
                                   : tr("%1 plays %2.").arg(other, card_name(card));
        });
        return;
    }
    if (m.automatic) tell([card] { return tr("Your time ran out: %1 was played for you.").arg(card_name(card)); });
    else tell([card] { return tr("You play %1.").arg(card_name(card)); });
    // With the other card already down the trick is complete, and no turn is announced.
    if (!computer_card_down_)
        tell([other = other_] { return other.isEmpty() ? tr("Computer's turn.") : tr("%1's turn.").arg(other); });
}

void TableNarrator::trick_taken(const to_seat::TrickWon& m) {
    const Seat winner = side_of(m.winner, TableSeats::you);
    // The message carries running totals: from 14 to 25 points is a trick of 11. This and the next
    // line must read points_ and trick_ before they are overwritten.
    const int taken = winner == TableSeats::you ? m.points.you - points_.you : m.points.other - points_.other;
    last_trick_ = LastTrick{trick_[TableSeats::you], trick_[TableSeats::across], winner, taken};
    trick_ = {};
    points_ = m.points;
    computer_card_down_ = false;
    tell([winner, taken, other = other_] {
        if (winner == TableSeats::you) return tr("You take the hand, %1 points.").arg(taken);
        return other.isEmpty() ? tr("Computer takes the hand, %1 points.").arg(taken)
                               : tr("%1 takes the hand, %2 points.").arg(other).arg(taken);
    });
}

void TableNarrator::drawn(const to_seat::Drawn& m) {
    const Seat side = side_of(m.by, TableSeats::you);
    const int card = m.card;
    // Only the player's own card is named; the other side's stays hidden.
    tell([side, card, other = other_] {
        if (side == TableSeats::you) return tr("You draw %1.").arg(card_name(card));
        return other.isEmpty() ? tr("Computer draws a card.") : tr("%1 draws a card.").arg(other);
    });
}

void TableNarrator::round_over(const to_seat::RoundEnd& m) {
    const Pair points = m.points;
    tell([points, other = other_] {
        return other.isEmpty()
                   ? tr("Round over: you %1 points, computer %2 points.").arg(points.you).arg(points.other)
                   : tr("Round over: you %1 points, %2 %3 points.").arg(points.you).arg(other).arg(points.other);
    });
}

// Worded from the stored cards at each call, so it follows the current language and name. It stays
// available after the round's end, until the next Deal.
QString TableNarrator::last_trick_line() const {
    if (!last_trick_) return tr("No hand has been taken yet.");
    const LastTrick& h = *last_trick_;
    const QString mine = card_name(h.human_card), theirs = card_name(h.computer_card);
    // The first arg() fills %1 to %3 together, also where %2 occurs twice, and the second fills %4
    // with the points.
    if (!other_.isEmpty())
        return h.winner == TableSeats::you
                   ? tr("Last hand: you played %1, %2 %3; you took %4 points.").arg(mine, other_, theirs).arg(h.points)
                   : tr("Last hand: you played %1, %2 %3; %2 took %4 points.").arg(mine, other_, theirs).arg(h.points);
    return h.winner == TableSeats::you
               ? tr("Last hand: you played %1, the computer %2; you took %3 points.").arg(mine, theirs).arg(h.points)
               : tr("Last hand: you played %1, the computer %2; the computer took %3 points.")
                     .arg(mine, theirs)
                     .arg(h.points);
}

QString TableNarrator::last_trick_caption() const {
    // Empty before the first trick, where last_trick_line() gives a sentence.
    if (!last_trick_) return {};
    if (!other_.isEmpty() && last_trick_->winner != TableSeats::you)
        return tr("Last hand: %1 took %2 points.").arg(other_).arg(last_trick_->points);
    return last_trick_->winner == TableSeats::you
               ? tr("Last hand: you took %1 points.").arg(last_trick_->points)
               : tr("Last hand: the computer took %1 points.").arg(last_trick_->points);
}

void TableNarrator::say_last_trick() {
    // Said as it is now: a language switched meanwhile words it anew.
    tell([this] { return last_trick_line(); });
}

}  // namespace velvaro
