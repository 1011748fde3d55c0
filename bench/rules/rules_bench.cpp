// Speed of the rules core: card points, hand resolution, the computer's
// choices and the shuffle.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "opponent/choice.h"
#include "opponent/standard_opponent.h"
#include "play/opponent_player.h"
#include "play/round_session.h"
#include "rules/card.h"
#include "rules/deck.h"
#include "rules/trick.h"
#include "rules/play_to_end.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

void BM_card_points(benchmark::State& state) {
    std::uint8_t card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(card_points(card));
        card = static_cast<std::uint8_t>(card == kCards ? 0 : card + 1);
    }
}
BENCHMARK(BM_card_points);

void BM_decide_trick(benchmark::State& state) {
    PerSeat<int> points{};
    int h = 1, c = 2;
    Seat leader = Seat{0};
    for (auto _ : state) {
        decide_trick(h, c, 4, leader, points);
        benchmark::DoNotOptimize(points);
        h = h % kCards + 1;
        c = (c + 6) % kCards + 1;
    }
}
BENCHMARK(BM_decide_trick);

// Hands drawn once, so that the loop times only the choice.
std::array<std::array<int, 4>, 256> some_hands() {
    SeededRandom r(3);
    std::array<std::array<int, 4>, 256> hands{};
    for (auto& h : hands)
        for (int& c : h) c = 1 + r.below(kCards);
    return hands;
}

void BM_choose_lead(benchmark::State& state) {
    const auto hands = some_hands();
    SeededRandom rng(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(choose_lead(h[0], h[1], h[2], 1, rng));
    }
}
BENCHMARK(BM_choose_lead);

void BM_choose_answer(benchmark::State& state) {
    const auto hands = some_hands();
    SeededRandom rng(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(choose_answer(h[0], h[1], h[2], h[3], 1, rng));
    }
}
BENCHMARK(BM_choose_answer);

void BM_shuffle_deck(benchmark::State& state) {
    SeededRandom rng(1);
    Deck deck{};
    for (auto _ : state) {
        shuffle_deck(deck, rng);
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BM_shuffle_deck);

// A whole round on the model, standard against standard, from the deal to the
// last hand: what the arena and a search pay for each round they play.
void BM_model_round(benchmark::State& state) {
    SeededRandom rng(1);
    std::array<Deck, 64> decks{};
    for (auto& d : decks) shuffle_deck(d, rng);
    std::size_t i = 0;
    const auto standard = [&](Seat s) {
        return [&, s](const RoundState& r) { return StandardOpponent::choose(r.view(s), rng); };
    };
    for (auto _ : state) {
        RoundState r = RoundState::deal(decks[i++ % decks.size()], Seat{0});
        play_to_end(r, standard(Seat{0}), standard(Seat{1}));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_model_round);

// The same round refereed: standard players in seats that read no messages,
// as the arena plays them. The difference to BM_model_round is what the
// referee costs a round.
void BM_session_round(benchmark::State& state) {
    SeededRandom rng(1);
    std::array<Deck, 64> decks{};
    for (auto& d : decks) shuffle_deck(d, rng);
    std::size_t i = 0;
    StandardOpponent human(std::make_unique<SmallRandom>(1)), computer(std::make_unique<SmallRandom>(2));
    OpponentPlayer human_seat(human), computer_seat(computer);
    RoundSession session(human_seat, computer_seat);
    for (auto _ : state) {
        session.start(decks[i++ % decks.size()], Seat{0});
        benchmark::DoNotOptimize(session.state());
    }
}
BENCHMARK(BM_session_round);

// Copying the model, as a search does before each line it tries.
void BM_model_copy(benchmark::State& state) {
    Deck deck{};
    SeededRandom rng(1);
    shuffle_deck(deck, rng);
    const RoundState r = RoundState::deal(deck, Seat{0});
    for (auto _ : state) {
        RoundState copy = r;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_model_copy);

}  // namespace
}  // namespace velvaro

BENCHMARK_MAIN();
