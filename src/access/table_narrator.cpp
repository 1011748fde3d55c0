#include "access/table_narrator.h"

#include <QTimer>

#include "table/card_names.h"

namespace velvaro {

TableNarrator::TableNarrator(QObject* parent) : QObject(parent) {}

void TableNarrator::tell(Line line) {
    pending_.push_back(std::move(line));
    if (publish_queued_) return;
    publish_queued_ = true;
    QTimer::singleShot(0, this, &TableNarrator::publish);
}

QString TableNarrator::joined(const std::vector<Line>& lines) {
    QStringList words;
    for (const Line& line : lines) words << line();
    return words.join(QLatin1Char(' '));
}

void TableNarrator::publish() {
    publish_queued_ = false;
    if (pending_.empty()) return;
    said_ = std::move(pending_);
    pending_.clear();
    status_ = joined(said_);
    emit status_changed(status_);
}

void TableNarrator::retranslate() {
    if (said_.empty()) return;
    const QString again = joined(said_);
    if (again == status_) return;
    status_ = again;
    emit status_changed(status_);
}

void TableNarrator::deal(int, const Deck& deck, Side opener) {
    points_ = {};
    computer_card_down_ = false;
    const int trump = deck[1];
    tell([trump] { return tr("Trump: %1.").arg(card_name(trump)); });
    tell([opener] { return opener == Side::human ? tr("You lead.") : tr("The computer leads."); });
}

void TableNarrator::wait(WaitFor what) {
    switch (what) {
    case WaitFor::start: tell([] { return tr("Press Start to play."); }); break;
    case WaitFor::card: tell([] { return tr("Your turn: play a card."); }); break;
    case WaitFor::deck: tell([] { return tr("Draw a card."); }); break;
    }
}

void TableNarrator::play(Side side, int, int card, std::array<int, 3>) {
    if (side == Side::computer) {
        computer_card_down_ = true;
        tell([card] { return tr("Computer plays %1.").arg(card_name(card)); });
        return;
    }
    tell([card] { return tr("You play %1.").arg(card_name(card)); });
    if (!computer_card_down_) tell([] { return tr("Computer's turn."); });
}

void TableNarrator::hand_won(int, Side winner, std::array<int, 3> points) {
    const int p = winner == Side::human ? 1 : 2;
    const int taken = points[p] - points_[p];
    points_ = points;
    computer_card_down_ = false;
    tell([winner, taken] {
        return winner == Side::human ? tr("You take the hand, %1 points.").arg(taken)
                                     : tr("Computer takes the hand, %1 points.").arg(taken);
    });
}

void TableNarrator::draw(Side side, int, int card) {
    tell([side, card] {
        return side == Side::human ? tr("You draw %1.").arg(card_name(card)) : tr("Computer draws a card.");
    });
}

void TableNarrator::round_end(std::array<int, 3> points) {
    tell([points] { return tr("Round over: you %1 points, computer %2 points.").arg(points[1]).arg(points[2]); });
}

}  // namespace velvaro
