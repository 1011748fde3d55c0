/*
 * Works out which held card to suggest, why, and with what chance of taking the round. A request
 * passes from ask() to advise() on a worker thread, which weighs the places and has hint_reason()
 * name the motive. The finished watcher then stores the answer and emits it, and words() turns it
 * into a sentence. The deal count and plays made together identify a position, so this object must
 * hear of each deal for its repeat check to hold.
 */
#include "table/table_seats.h"
#include "round/hint_advisor.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {

namespace {

// Whether the side takes the trick it answers with this card.
bool takes(const PlayerView& view, int card) {
    Seat taker = other(view.me);
    PerSeat<int> points{};
    // decide_trick gets the card of TableSeats::you first, whichever side led, so the answering
    // card changes argument with view.me.
    if (view.me == TableSeats::you) decide_trick(card, view.led, view.trump_suit(), taker, points);
    else decide_trick(view.led, card, view.trump_suit(), taker, points);
    return taker == view.me;
}

}  // namespace

// The order of the tests matters, since the first match wins: a lone trump that takes the trick is
// still last_card. The place must hold a card, because its value is read unchecked.
HintReason hint_reason(const PlayerView& view, int place) {
    const int card = view.hand[place];
    const int trump_suit = view.trump_suit();
    const auto worth = [](int c) { return card_points(static_cast<std::uint8_t>(c)); };
    int held = 0;
    bool other_trump = false;
    for (int p = 0; p < 3; ++p) {
        if (view.hand[p] == 0) continue;
        ++held;
        if (p != place && suit(view.hand[p]) == trump_suit) other_trump = true;
    }
    if (held == 1) return HintReason::last_card;
    const bool trump = suit(card) == trump_suit;
    if (view.led == 0) {
        if (trump) return HintReason::leads_trump;
        if (worth(card) > 0) return HintReason::leads_points;
        return other_trump ? HintReason::keeps_trumps : HintReason::gives_nothing;
    }
    if (takes(view, card))
        return trump && suit(view.led) != trump_suit ? HintReason::takes_with_trump : HintReason::takes_trick;
    // The card loses the hand: which of the others would do better, and
    // whether each of those is a trump.
    bool better = false, better_plain = false;
    // Say the card is plain, worth 4 and loses, beside a plain loser worth 10 and a trump that
    // takes: better is set, better_plain is not, and the reason is keeps_trumps.
    for (int p = 0; p < 3; ++p) {
        const int c = view.hand[p];
        if (p == place || c == 0) continue;
        if (takes(view, c) || worth(c) < worth(card)) {
            better = true;
            if (suit(c) != trump_suit) better_plain = true;
        }
    }
    if (!better && worth(card) > 0) return HintReason::gives_least;
    if (!trump && other_trump && !better_plain) return HintReason::keeps_trumps;
    return worth(card) == 0 ? HintReason::gives_nothing : HintReason::gives_points;
}

HintAdvice advise(const PlayerView& view, const ChanceBudget& budget) {
    HintAdvice a;
    a.plays_made = view.plays_made;
    int held = 0;
    for (int p = 0; p < 3; ++p)
        if (view.hand[static_cast<std::size_t>(p)] != 0) {
            ++held;
            a.place = p;
        }
    // A single card needs no search: its place is already set and the chance stays -1, which
    // words() takes as no percentage to show.
    if (held > 1) {
        const PlaceChances c = *place_chances(view, budget);
        a.place = c.best_place();
        a.chance = c.best();
        a.noise = c.error[static_cast<std::size_t>(a.place)];
    }
    // An empty hand leaves the place at -1, which must not index the hand below.
    if (a.place < 0) return a;
    a.reason = hint_reason(view, a.place);
    a.points = card_points(static_cast<std::uint8_t>(view.hand[static_cast<std::size_t>(a.place)]));
    return a;
}

HintAdvisor::HintAdvisor(const ChanceBudget& budget, QObject* parent) : QObject(parent), budget_(budget) {
    connect(&watcher_, &QFutureWatcher<HintAdvice>::finished, this, [this] {
        if (watcher_.isCanceled()) return;
        advice_ = watcher_.result();
        answered_ = true;
        emit advised(advice_);
    });
}

HintAdvisor::~HintAdvisor() {
    // The search holds only its own copies: it may end on its own, unheard.
    watcher_.disconnect(this);
}

// Plays made can repeat from one deal to the next: four plays into deals 1 and 2 gives {1, 4} and
// {2, 4}, two separate hints.
void HintAdvisor::deal(int, const Deck&, Seat) { ++deals_; }

// Asking again while the search runs returns false and emits nothing yet; the running search will
// answer both requests.
bool HintAdvisor::ask(const PlayerView& view) {
    const Position here{deals_, view.plays_made};
    if (here == asked_) {
        if (answered_) emit advised(advice_);
        return false;
    }
    asked_ = here;
    answered_ = false;
    // Copied so that the worker's lambda does not capture this, as the search may outlive the
    // advisor.
    const ChanceBudget budget = budget_;
    watcher_.setFuture(QtConcurrent::run([view, budget] { return advise(view, budget); }));
    return true;
}

QString HintAdvisor::words(const HintAdvice& a) {
    QString why;
    switch (a.reason) {
    case HintReason::last_card: return tr("Your last card");
    case HintReason::takes_with_trump: why = tr("Takes the hand with a trump"); break;
    case HintReason::takes_trick: why = tr("Takes the hand"); break;
    case HintReason::keeps_trumps: why = tr("Keeps your trumps"); break;
    case HintReason::gives_nothing: why = tr("Gives away nothing"); break;
    case HintReason::gives_least: why = tr("Loses the fewest points"); break;
    //: %1 is the points of the card played, 2 or more.
    case HintReason::gives_points: why = tr("Gives away %1 points").arg(a.points); break;
    case HintReason::leads_trump: why = tr("Leads a trump"); break;
    case HintReason::leads_points: why = tr("Leads a card with points"); break;
    }
    // Otherwise the chance is rounded to a whole percentage: 0.636 shows as 64.
    if (a.chance < 0) return why;
    //: %1 is why the card is played, %2 a whole percentage.
    return tr("%1: %2 % to take the round").arg(why).arg(std::lround(a.chance * 100));
}

}  // namespace velvaro
