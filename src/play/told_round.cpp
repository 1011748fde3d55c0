/*
 * Turns one side's messages into a finished round by building a deck from them and playing it out.
 * One pass gathers the plays, this side's draws and the other side's cards; these fill the deck's
 * places, and RoundState then deals the deck and takes the plays in order. The side that was told
 * becomes seat 0, whatever its seat was. A gap, a wrong count or a play the rules refuse gives
 * nothing, not a partial record.
 */
#include "play/told_round.h"

#include <algorithm>
#include <variant>

#include "rules/deck.h"
#include "rules/round_state.h"

namespace velvaro {

namespace {

// The deck's places: the trump face up, each side's three cards and its
// draws in turn, and the last face-down card.
constexpr int kTrump = 1, kHumanHand = 2, kHumanDraws = 5, kComputerHand = 21, kComputerDraws = 24, kLast = 40;
// Draws of each side before the last pair: 3 dealt, 16 drawn and 1 last draw make 20 cards a side.
constexpr int kNormalDraws = 16;

}  // namespace

std::optional<FinishedRound> told_round(const std::vector<ToSeat>& told) {
    if (told.empty()) return std::nullopt;
    const auto* deal = std::get_if<to_seat::Deal>(&told.front());
    if (!deal) return std::nullopt;
    std::vector<int> drawn, theirs;
    std::vector<PlayedCard> plays;
    bool ended = false;
    for (const ToSeat& m : told) {
        if (const auto* p = std::get_if<to_seat::Played>(&m)) {
            const Seat side = side_of(p->by, Seat{0});
            plays.push_back({static_cast<std::int8_t>(p->card), side});
            if (side == Seat{1}) theirs.push_back(p->card);
        } else if (const auto* d = std::get_if<to_seat::Drawn>(&m); d && d->by == Who::you) {
            drawn.push_back(d->card);
        } else if (std::holds_alternative<to_seat::RoundEnd>(m)) {
            ended = true;
        }
    }
    if (!ended || plays.size() != static_cast<std::size_t>(kCards) || drawn.size() != kNormalDraws + 1)
        return std::nullopt;

    Deck deck{};
    deck[kTrump] = static_cast<std::int16_t>(deal->trump);
    for (int k = 0; k < 3; ++k) deck[kHumanHand + k] = deal->hand[static_cast<std::size_t>(k)];
    for (int k = 0; k < kNormalDraws; ++k)
        deck[kHumanDraws + k] = static_cast<std::int16_t>(drawn[static_cast<std::size_t>(k)]);
    // The last draw: the last face-down card to one side, the trump to the other.
    const bool they_took_trump = drawn.back() != deal->trump;
    if (they_took_trump) {
        // The other side's trump already has its place at kTrump, so it leaves their list, and 3 +
        // 16 = 19 cards remain to be placed.
        deck[kLast] = static_cast<std::int16_t>(drawn.back());
        std::erase(theirs, deal->trump);
    }
    if (theirs.size() != (they_took_trump ? 19u : 20u)) return std::nullopt;
    for (int k = 0; k < 3; ++k)
        deck[kComputerHand + k] = static_cast<std::int16_t>(theirs[static_cast<std::size_t>(k)]);
    for (int k = 0; k < kNormalDraws; ++k)
        deck[kComputerDraws + k] = static_cast<std::int16_t>(theirs[static_cast<std::size_t>(3 + k)]);
    // Their twentieth card played fills the last face-down place: they have drawn it by then, as
    // the last draws come before the final three hands.
    if (!they_took_trump) deck[kLast] = static_cast<std::int16_t>(theirs.back());

    if (!is_permutation_of_cards(deck)) return std::nullopt;
    // Dealt and played again, card for card, or it is no record of the round.
    const Seat opener = side_of(deal->leader, Seat{0});
    RoundState r = RoundState::deal(deck, opener);
    std::size_t next = 0;
    for (;;) {
        const RoundState::Step step = r.next_step();
        if (step == RoundState::Step::over) break;
        if (step == RoundState::Step::resolve) {
            r.resolve();
        } else if (step == RoundState::Step::draw) {
            r.draw(r.next_to_draw());
        } else {
            // The side told must be the one whose turn the rules make it, so a wrong opener or
            // hand winner shows up here.
            if (next >= plays.size() || plays[next].side != r.turn()) return std::nullopt;
            const int place = r.place_of(r.turn(), plays[next].card);
            if (place < 0 || !r.is_legal(r.turn(), place)) return std::nullopt;
            r.play(r.turn(), place);
            ++next;
        }
    }
    return finished_round(r, deal->round);
}

}  // namespace velvaro
