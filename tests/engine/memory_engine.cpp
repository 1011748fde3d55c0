// An engine that remembers every deal it is given, for the tests of the
// arena's pairs. Each seat of a deal takes the same cards in the same order
// whoever wins the hands, so a process that has played a deal from one seat
// knows, when the same deal comes from the other seat, every card the other
// side holds and will draw, and the cards it will draw itself.
//   memory-engine remember|forget [SEED]
// It plays as the standard computer. With remember, a deal it recognizes
// (the same face-up card, and its hand among the cards the other side
// played in a round it remembers, and its plays agreeing with that round)
// it plays with the hidden cards filled in from its memory, each card chosen
// by a search of that one world; at the end of such a round it writes "seen
// before" on stderr. With forget it keeps nothing. Both say
// hello as "memory", so that the two can be compared in the arena.
#include <array>
#include <bit>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "engine/seat_view.h"
#include "opponent/opponent.h"
#include "opponent/world_search.h"
#include "play/codec.h"
#include "rules/round_state.h"

using namespace velvaro;

namespace {

constexpr int kNormalDrawPairs = 16;  // the pairs of draws before the last face-down card and the trump

// One round as this side saw it.
struct Remembered {
    int trump = 0;
    std::vector<int> mine;          // the three cards dealt, then each card drawn, in order
    std::vector<int> other_played;  // the other side's cards, in the order it played them
};

bool contains(const std::vector<int>& cards, int card) {
    for (const int c : cards)
        if (c == card) return true;
    return false;
}

// The remembered rounds that may be this deal from the other seat: the same
// face-up card, and this hand among the cards the other side played there.
std::vector<std::size_t> candidates(const std::vector<Remembered>& memory, const to_seat::Deal& deal) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < memory.size(); ++i) {
        const Remembered& r = memory[i];
        if (r.trump != deal.trump) continue;
        bool twin = true;
        for (const int card : deal.hand) twin = twin && contains(r.other_played, card) && !contains(r.mine, card);
        if (twin) found.push_back(i);
    }
    return found;
}

// What this round has shown so far: the other side's plays, each with the
// pairs of draws made before it, and this side's draws.
struct Shown {
    std::vector<std::pair<int, int>> other_plays;
    std::vector<int> my_draws;
    int draws = 0;  // draws of both sides
};

// Whether the twin agrees with all that this round has shown: the other
// side plays only cards it has received by then in the twin's order, and
// this side draws only cards the other side had there.
bool agrees(const Remembered& twin, const Shown& shown) {
    for (const auto& [card, pairs] : shown.other_plays) {
        if (pairs > kNormalDrawPairs) continue;  // the last face-down card or the trump: either
        const auto received = static_cast<std::size_t>(3 + pairs);
        if (twin.mine.size() < received) return false;
        if (!contains({twin.mine.begin(), twin.mine.begin() + static_cast<std::ptrdiff_t>(received)}, card))
            return false;
    }
    for (const int card : shown.my_draws)
        if (card != twin.trump && !contains(twin.other_played, card)) return false;
    return true;
}

// The round as it stands with the hidden cards that the twin tells; none
// when what it tells does not fit what this side sees.
std::optional<RoundState> world_of(const PlayerView& v, const Remembered& twin, const std::vector<int>& dealt) {
    const int drawn = RoundState::kDeckAfterDeal - v.deck_left;
    const int pairs_done = drawn / 2;
    std::uint64_t known = v.played;
    for (const int card : v.hand)
        if (card) known |= std::uint64_t{1} << card;
    // The other side's cards: those it was dealt and has drawn, which this
    // side took in its twin, less those it has played; all the rest once the
    // deck is empty.
    std::vector<int> other_hand;
    if (v.deck_left == 0) {
        for (int card = 1; card <= kCards; ++card)
            if (!((known >> card) & 1U)) other_hand.push_back(card);
    } else {
        const int received = 3 + std::min(pairs_done, kNormalDrawPairs);
        if (static_cast<int>(twin.mine.size()) < received) return std::nullopt;
        for (int i = 0; i < received; ++i)
            if (!((known >> twin.mine[static_cast<std::size_t>(i)]) & 1U))
                other_hand.push_back(twin.mine[static_cast<std::size_t>(i)]);
    }
    int my_cards = 0;
    for (const int card : v.hand) my_cards += card != 0;
    if (static_cast<int>(other_hand.size()) != my_cards - (v.led != 0 ? 1 : 0)) return std::nullopt;
    std::array<std::int8_t, 3> other{};
    for (std::size_t i = 0; i < other_hand.size(); ++i) other[i] = static_cast<std::int8_t>(other_hand[i]);

    // The face-down cards still to come, each pair this side's first (it is
    // the view's human) and the other side's second, then the last one.
    std::vector<int> my_draws;  // the other side's draws in the twin, in the order it played them
    for (const int card : twin.other_played)
        if (card != twin.trump && !contains(dealt, card) && !((known >> card) & 1U)) my_draws.push_back(card);
    std::vector<std::int8_t> face_down;
    if (v.deck_left > 0) {
        int last = 0;
        if (twin.mine.size() == 20 && twin.mine.back() != twin.trump) last = twin.mine.back();
        std::erase(my_draws, last);
        if (last == 0) {
            if (my_draws.empty()) return std::nullopt;
            last = my_draws.back();
            my_draws.pop_back();
        }
        if (static_cast<int>(my_draws.size()) != kNormalDrawPairs - pairs_done) return std::nullopt;
        for (int pair = pairs_done; pair < kNormalDrawPairs; ++pair) {
            face_down.push_back(static_cast<std::int8_t>(my_draws[static_cast<std::size_t>(pair - pairs_done)]));
            face_down.push_back(static_cast<std::int8_t>(twin.mine[static_cast<std::size_t>(3 + pair)]));
        }
        face_down.push_back(static_cast<std::int8_t>(last));
    }
    return RoundState::from_view(v, other, face_down.data(), static_cast<int>(face_down.size()));
}

int searched_place(const PlayerView& v, const RoundState& world, std::uint64_t seed) {
    WorldSearchSettings settings;
    settings.horizon = 3;
    settings.other_standard = true;
    settings.exact_from_deck = 6;
    int best = -1;
    double best_value = -1e9;
    for (int place = 0; place < 3; ++place) {
        if (!v.hand[place]) continue;
        RoundState child = world;
        child.play(v.me, place);
        WorldSearch search(v.me, settings, seed);
        const double value = search.value(child, v.tricks_played);
        if (value > best_value) {
            best_value = value;
            best = place;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const bool remember = argc > 1 && std::string(argv[1]) == "remember";
    const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : 1;
    auto standard = make_opponent("standard", seeded(seed));
    std::ios::sync_with_stdio(false);
    std::cout << encode(from_seat::Hello{kProtocolVersion, std::string("memory"), std::nullopt}) << std::endl;

    SeatView seat;
    std::vector<Remembered> memory;
    std::optional<Remembered> round;
    std::vector<std::size_t> twins;  // the rounds in memory that may be this one's twin
    Shown shown;
    std::vector<int> dealt;
    int rounds = 0;
    // A twin once the round has shown it: two of the other side's plays at
    // least, so that another deal that happens to fit the first cards is
    // not taken for one.
    const auto twin = [&]() -> const Remembered* {
        if (shown.other_plays.size() < 2) return nullptr;
        for (const std::size_t i : twins)
            if (agrees(memory[i], shown)) return &memory[i];
        return nullptr;
    };
    // A round ends at round_end, or at the next deal where none comes.
    const auto end_round = [&] {
        if (!round) return;
        const bool was_seen = round->other_played.size() == 20 && twin();
        if (was_seen) std::cerr << "memory-engine: seen before: round " << rounds << std::endl;
        if (remember) memory.push_back(std::move(*round));
        round.reset();
    };
    for (std::string line; std::getline(std::cin, line);) {
        const auto decoded = decode_to_seat(line);
        if (!decoded) continue;
        const ToSeat& message = *decoded.message;
        seat.receive(message);
        if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
            end_round();
            ++rounds;
            round = Remembered{deal->trump, {deal->hand.begin(), deal->hand.end()}, {}};
            dealt.assign(deal->hand.begin(), deal->hand.end());
            shown = {};
            standard->new_round();
            twins = candidates(memory, *deal);
        } else if (std::holds_alternative<to_seat::RoundEnd>(message)) {
            end_round();
        } else if (const auto* played = std::get_if<to_seat::Played>(&message)) {
            if (round && played->by == Who::other) {
                round->other_played.push_back(played->card);
                shown.other_plays.emplace_back(played->card, shown.draws / 2);
            }
        } else if (const auto* drawn = std::get_if<to_seat::Drawn>(&message)) {
            ++shown.draws;
            if (round && drawn->by == Who::you && drawn->card) {
                round->mine.push_back(drawn->card);
                shown.my_draws.push_back(drawn->card);
            }
        } else if (std::holds_alternative<to_seat::Turn>(message)) {
            const PlayerView& view = seat.view();
            std::optional<RoundState> world;
            if (const Remembered* known = twin()) world = world_of(view, *known, dealt);
            const int place = world ? searched_place(view, *world, seed + static_cast<std::uint64_t>(rounds))
                                    : standard->choose(view);
            std::cout << encode(from_seat::Play{seat.card_at(place)}) << std::endl;
        }
    }
    return 0;
}
