// The Expert and its parts: the reading of the other hand never rules out
// the truth against the standard computer, gives up against others and reads
// alike whether carried from move to move or made afresh; the
// Expert chooses alike from equal views whatever the hidden cards; with the
// deck empty its search finds the best line of hand-counted positions; and
// a short arena shows it well above the standard computer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "opponent/expert_opponent.h"
#include "opponent/hand_belief.h"
#include "opponent/montecarlo_opponent.h"
#include "opponent/search_play.h"
#include "opponent/standard_against_random.h"
#include "opponent/standard_opponent.h"
#include "opponent/world_search.h"
#include "play/arena.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

// A round of the standard computer against random moves, calling
// look(state) before each move of the side `watcher`.
template <typename Look>
void play_round(std::uint64_t seed, bool human_standard, Seat watcher, Look look) {
    play_standard_against_random(seed, human_standard, [&](const RoundState& r) {
        if (r.turn() == watcher) look(r);
    });
}

// A round that side s cannot tell from r: the hidden cards dealt afresh.
RoundState dealt_alike(const RoundState& r, Seat s, std::uint64_t seed) {
    const PlayerView v = r.view(s);
    HandBelief uniform;
    uniform.read(v, false);
    SmallRandom rng(seed);
    const RoundState alike = uniform.sample_world(v, rng);
    EXPECT_EQ(alike.view(s), v);
    return alike;
}

TEST(HandBelief, NeverRulesOutTheStandardComputersRealHand) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // One reading kept through the round carries on from its last view;
        // it must read exactly as a fresh one.
        HandBelief kept;
        play_round(seed, true, Seat{1}, [&](const RoundState& r) {
            HandBelief belief;
            belief.read(r.view(Seat{1}));
            kept.read(r.view(Seat{1}));
            ASSERT_EQ(kept.hands_allowed(), belief.hands_allowed());
            for (int c = 1; c <= kCards; ++c) ASSERT_EQ(kept.chance_of(c), belief.chance_of(c)) << seed;
            ASSERT_TRUE(belief.standard()) << seed;
            for (const int card : r.hand(Seat{0})) {
                if (card == 0) continue;
                ASSERT_GT(belief.chance_of(card), 0.0) << seed << " card " << card;
            }
            // Cards it does not hold, but the deck does, sometimes get 0:
            // no hand it may hold holds a card it has shown it lacks.
            double total = 0;
            for (int c = 1; c <= kCards; ++c) total += belief.chance_of(c);
            EXPECT_NEAR(total, belief.other_count(), 1e-9);
        });
    }
}

// How a side that is not the standard computer picks its place.
using Mover = std::function<int(const RoundState&, SmallRandom&)>;

int random_place(const RoundState& r, SmallRandom& rng) {
    int place;
    do place = rng.below(3);
    while (!r.is_legal(r.turn(), place));
    return place;
}

// The standard computer with one move in `percent` out of a hundred at random.
Mover standard_with_random_moves(int percent) {
    return [percent](const RoundState& r, SmallRandom& rng) {
        if (rng.below(100) < percent) return random_place(r, rng);
        return StandardOpponent::choose(r.view(r.turn()), rng);
    };
}

// A side that is not the standard computer, and how many rounds to play it.
struct OtherSide {
    const char* name;
    Mover move;
    std::uint64_t rounds;
};

// Plays a round with `move` in the human's seat and the standard computer in
// the computer's, calling look(r, view) before each of the computer's moves.
template <typename Look>
void play_against(const Mover& move, std::uint64_t seed, Look look) {
    SmallRandom rng(seed);
    RoundState r = dealt_round(seed, rng);
    for (advance(r); !r.over(); advance(r)) {
        const Seat t = r.turn();
        if (t == Seat{0}) {
            r.play(t, move(r, rng));
            continue;
        }
        const PlayerView v = r.view(Seat{1});
        look(r, v);
        r.play(t, StandardOpponent::choose(v, rng));
    }
}

// The reading kept from move to move must read as a fresh one against any
// other side, not only the standard computer: the cards this side sees rule
// hands out between two of its moves, and when they rule out every hand left
// while the other side has made no move since (this side took the trick, drew
// and leads again), the reading must give up just as it does on a move the
// standard computer could not have made.
TEST(HandBelief, CarriedReadingReadsAsAFreshOneAgainstAnyOtherSide) {
    MonteCarloOpponent montecarlo(5, 20);
    const OtherSide cases[] = {
        {"random", random_place, 40},
        {"montecarlo", [&](const RoundState& r, SmallRandom&) { return montecarlo.choose(r.view(r.turn())); }, 30},
        {"standard with 15 % random moves", standard_with_random_moves(15), 100},
        {"standard with 40 % random moves", standard_with_random_moves(40), 40},
    };
    int emptied_between_its_moves = 0;
    for (const OtherSide& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 1; seed <= c.rounds; ++seed) {
            HandBelief kept;
            bool kept_standard = true;
            int their_plays_read = 0;
            play_against(c.move, seed, [&](const RoundState&, const PlayerView& v) {
                HandBelief fresh;
                fresh.read(v);
                kept.read(v);
                int their_plays = 0;
                for (int j = 0; j < v.plays_made; ++j) their_plays += v.plays[j].side == Seat{0};
                if (kept_standard && !fresh.standard() && their_plays == their_plays_read) ++emptied_between_its_moves;
                kept_standard = kept.standard();
                their_plays_read = their_plays;

                ASSERT_EQ(kept.standard(), fresh.standard()) << "round " << seed << " hand " << int{v.tricks_played};
                ASSERT_EQ(kept.hands_allowed(), fresh.hands_allowed()) << "round " << seed;
                ASSERT_EQ(kept.other_holds_trump(), fresh.other_holds_trump()) << "round " << seed;
                for (int card = 1; card <= kCards; ++card)
                    ASSERT_EQ(kept.chance_of(card), fresh.chance_of(card)) << "round " << seed << " card " << card;
                SmallRandom guesses(seed);
                ASSERT_EQ(kept.sample_world(v, guesses).view(Seat{1}), v) << "round " << seed;
            });
        }
    }
    // The rounds above do come to a reading emptied between two of this
    // side's moves.
    EXPECT_GT(emptied_between_its_moves, 0);
}

// The reading of a rational player, alone after the standard one gave up or
// mixed with it from the deal, weighs every hand and rules none out: against
// any other side the real hand keeps a chance, the chances of its cards add
// up to its count, and the reading carried from move to move reads as a
// fresh one.
TEST(HandBelief, RationalReadingKeepsTheRealHandAndCarriesOn) {
    struct Reading {
        const char* name;
        double rational, prior;
        // The standard reading alone, while it lasts, rules hands out.
        bool keeps_real_hand;
    };
    const Reading readings[] = {{"after the standard one gives up", 0.03, 1, false},
                                {"mixed from the deal", 0.05, 0.3, true},
                                {"mixed, the standard computer likelier", 0.02, 0.9, true},
                                {"by the fitted strengths, mixed from the deal", -1.5, 0.5, true}};
    MonteCarloOpponent montecarlo(7, 20);
    const OtherSide cases[] = {
        {"random", random_place, 8},
        {"montecarlo", [&](const RoundState& r, SmallRandom&) { return montecarlo.choose(r.view(r.turn())); }, 8},
        {"standard with 15 % random moves", standard_with_random_moves(15), 8},
        {"standard", standard_with_random_moves(0), 8},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.name);
        for (const OtherSide& c : cases) {
            SCOPED_TRACE(c.name);
            for (std::uint64_t seed = 1; seed <= c.rounds; ++seed) {
                HandBelief kept;
                play_against(c.move, seed, [&](const RoundState& r, const PlayerView& v) {
                    HandBelief fresh;
                    fresh.read(v, true, reading.rational, reading.prior);
                    kept.read(v, true, reading.rational, reading.prior);
                    const auto real = r.hand(Seat{0});
                    ASSERT_TRUE(fresh.weighed());
                    if (reading.keeps_real_hand || !fresh.standard()) {
                        ASSERT_GT(fresh.chance_of_hand(real), 0.0)
                            << "round " << seed << " hand " << int{v.tricks_played};
                    }
                    EXPECT_NEAR(kept.chance_of_hand(real), fresh.chance_of_hand(real), 1e-12) << "round " << seed;
                    double total = 0;
                    for (int card = 1; card <= kCards; ++card) {
                        total += fresh.chance_of(card);
                        ASSERT_NEAR(kept.chance_of(card), fresh.chance_of(card), 1e-12) << "round " << seed;
                    }
                    ASSERT_NEAR(total, fresh.other_count(), 1e-9) << "round " << seed;
                    SmallRandom guesses(seed);
                    ASSERT_EQ(kept.sample_world(v, guesses).view(Seat{1}), v) << "round " << seed;
                });
            }
        }
    }
}

// Against the standard computer, the mixed reading still reads its hand: of
// what the standard reading alone gains over card counting (in the log-chance
// it gives the real hand) it keeps more than half.
TEST(HandBelief, MixedReadingStillReadsTheStandardComputer) {
    double counting = 0, standard = 0, mixed = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        HandBelief count, alone, mix;
        play_round(seed, true, Seat{1}, [&](const RoundState& r) {
            const PlayerView v = r.view(Seat{1});
            count.read(v, false);
            alone.read(v);
            mix.read(v, true, 0.05, 0.3);
            counting += std::log(count.chance_of_hand(r.hand(Seat{0})));
            standard += std::log(alone.chance_of_hand(r.hand(Seat{0})));
            mixed += std::log(mix.chance_of_hand(r.hand(Seat{0})));
        });
    }
    EXPECT_GT(mixed - counting, (standard - counting) / 2) << mixed << " " << standard << " " << counting;
}

TEST(HandBelief, GivesUpOnAPlayerThatIsNotTheStandardComputer) {
    int gave_up = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        bool standard = true;
        play_round(seed, false, Seat{1}, [&](const RoundState& r) {
            HandBelief belief;
            belief.read(r.view(Seat{1}));
            standard = belief.standard();
        });
        gave_up += !standard;
    }
    EXPECT_GE(gave_up, 36);
}

TEST(HandBelief, SampledWorldsAgreeWithTheView) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        play_round(seed, seed % 2 == 0, Seat{1}, [&](const RoundState& r) {
            const PlayerView v = r.view(Seat{1});
            HandBelief belief;
            belief.read(v);
            SmallRandom rng(seed);
            for (int k = 0; k < 5; ++k) ASSERT_EQ(belief.sample_world(v, rng).view(Seat{1}), v) << seed;
        });
    }
}

// Two rounds whose views are equal, but whose hidden cards differ, get the
// same card from the Expert, for the same seed and budget.
TEST(ExpertOpponent, ChoosesAlikeFromEqualViewsWhateverTheHiddenCards) {
    ExpertSettings settings;
    settings.node_budget = 3000;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // A quarter of the rounds each: as it plays, with the greedy
        // rational reading mixed in and the other side's lapses, with the
        // rational reading alone and no wary answers, and with a hand
        // searched past the current one and no reading of the moves.
        const int kind = static_cast<int>(seed % 4);
        const ExpertSettings defaults;
        settings.rational = kind == 1 ? 0.05 : kind == 2 ? -1.5 : defaults.rational;
        settings.standard_prior = kind == 1 ? 0.3 : kind == 2 ? 0 : defaults.standard_prior;
        settings.lapse = kind == 1 ? 0.2 : defaults.lapse;
        settings.wary = kind == 2 ? 0 : defaults.wary;
        settings.horizon = kind == 3 ? 1 : defaults.horizon;
        settings.model = kind != 3;
        play_round(seed, true, Seat{1}, [&](const RoundState& r) {
            const PlayerView v = r.view(Seat{1});
            const RoundState other = dealt_alike(r, Seat{1}, seed * 77);
            settings.seed = seed;
            ExpertOpponent a(settings), b(settings);
            EXPECT_EQ(a.choose(v), b.choose(other.view(Seat{1}))) << seed << " hand " << r.tricks_played();
        });
    }
}

// A play-out plays only places it may play, to the end of the round, from
// either seat (play_to_end throws on a place it may not play).
TEST(PlayOut, PlaysRoundsToTheirEnd) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SmallRandom rng(seed);
        RoundState r = dealt_round(seed, rng);
        ASSERT_EQ(play_out(r, rng), 2 * RoundState::kTricks);
        ASSERT_TRUE(r.over());
        EXPECT_EQ(r.points(Seat{0}) + r.points(Seat{1}), 120);
    }
}

// Positions with the deck empty, counted by hand. The trump suit is coins
// (the Five of coins turned up, long played); the Expert is the computer.
// Cards: coins 1-10, cups 11-20, batons 21-30, swords 31-40, each suit Ace,
// Two..Seven, Jack, Knight, King.
struct Endgame {
    const char* why;
    std::array<std::int8_t, 3> mine, theirs;
    int led;  // their card led to me, or 0 when I lead
    int my_points, their_points;
    int best_card;
    int final_points;  // mine, both sides playing their best
};

const Endgame kEndgames[] = {
    // Lead the Knight of cups, which they can neither follow nor trump: they
    // throw the Jack, then take my Five with their Knight: 64 to 56. Leading
    // the Five first lets them take both hands: 59 to 61.
    {"lead the card they cannot take", {35, 19, 0}, {39, 38, 0}, 0, 59, 53, 19, 64},
    // The Ace of swords takes their Five of batons, and 61 is won whatever
    // follows; the Knight of batons falls to their Ace and loses 50 to 70.
    {"cash the Ace nobody can catch", {31, 29, 27}, {25, 19, 21}, 0, 50, 42, 31, 61},
    // The Knight of batons forces their Four of swords (the Ace would give
    // me 71); then their Ace takes my Two of cups: 60 all. Leading the Two
    // of cups loses 57 to 63.
    {"draw by making them follow cheaply", {12, 29, 0}, {11, 34, 0}, 0, 57, 49, 29, 60},
    // Trumping their King with the Seven of coins wins 62 to 58, even though
    // their Ace of coins then takes my Two of swords; the Two under the King
    // loses 58 to 62.
    {"trump the King now", {32, 7, 0}, {1, 0, 0}, 40, 58, 47, 7, 62},
};

PlayerView endgame_view(const Endgame& e) {
    PlayerView v;
    v.me = Seat{1};
    v.hand = e.mine;
    v.trump_card = 5;
    v.led = static_cast<std::int8_t>(e.led);
    v.deck_left = 0;
    int held = 0;
    for (const auto c : e.mine) held += c != 0;
    v.tricks_played = static_cast<std::int8_t>(RoundState::kTricks - held);
    v.points[Seat{0}] = e.their_points;
    v.points[Seat{1}] = e.my_points;
    for (int c = 1; c <= kCards; ++c) v.played |= std::uint64_t{1} << c;
    for (const auto c : e.mine) v.played &= ~(std::uint64_t{1} << c);
    for (const auto c : e.theirs) v.played &= ~(std::uint64_t{1} << c);
    return v;
}

TEST(ExpertOpponent, FindsTheBestLineWithTheDeckEmpty) {
    for (const Endgame& e : kEndgames) {
        SCOPED_TRACE(e.why);
        const PlayerView v = endgame_view(e);
        ExpertSettings settings;
        settings.node_budget = 1;
        ExpertOpponent expert(settings);
        const int place = expert.choose(v);
        EXPECT_EQ(v.hand[place], e.best_card);

        // The value of the best line: its outcome, then its margin.
        const RoundState s = RoundState::from_view(v, e.theirs, nullptr, 0);
        RoundState after = s;
        after.play(Seat{1}, place);
        WorldSearchSettings exact;
        exact.margin_weight = 0.1;
        WorldSearch search(Seat{1}, exact, 1);
        const int their_final = 120 - e.final_points;
        const double outcome = e.final_points > 60 ? 1 : e.final_points == 60 ? 0.5 : 0;
        EXPECT_NEAR(search.value(after, v.tricks_played), outcome + 0.1 * (e.final_points - their_final) / 120, 1e-9);
    }
}

// Both sides at their best to the end of the round, every line tried.
double best_play_value(RoundState s, Seat me) {
    advance(s);
    if (s.over()) return round_value(s, me, 0.1);
    const Seat t = s.turn();
    double best = t == me ? -1e9 : 1e9;
    for (int place = 0; place < 3; ++place) {
        if (!s.is_legal(t, place)) continue;
        RoundState child = s;
        child.play(t, place);
        const double v = best_play_value(child, me);
        best = t == me ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// With few cards left in the deck the search may go to the end instead of
// playing the round out by chance: then its value is that of both sides'
// best play, whatever its seed.
TEST(WorldSearch, SearchesToTheEndWithFewCardsInTheDeck) {
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        bool done = false;
        play_round(seed, true, Seat{1}, [&](const RoundState& r) {
            if (done || r.deck_left() > 4 || r.deck_left() == 0) return;
            done = true;
            WorldSearchSettings settings;
            settings.exact_from_deck = 4;
            settings.best_in_search_to_end = true;
            settings.other_standard = true;
            for (int place = 0; place < 3; ++place) {
                if (!r.is_legal(Seat{1}, place)) continue;
                RoundState after = r;
                after.play(Seat{1}, place);
                WorldSearch one(Seat{1}, settings, 1), other(Seat{1}, settings, 99);
                const double v = one.value(after, r.tricks_played());
                EXPECT_EQ(v, other.value(after, r.tricks_played())) << seed;
                EXPECT_NEAR(v, best_play_value(after, Seat{1}), 1e-12) << seed;
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 12);
}

// Every line tried to the end, my turns at my best and the other side's
// at its best for me: the most any play of the other side could leave me.
double kindest_value(RoundState s, Seat me) {
    advance(s);
    if (s.over()) return round_value(s, me, 0.1);
    const Seat t = s.turn();
    double best = -1e9;
    for (int place = 0; place < 3; ++place) {
        if (!s.is_legal(t, place)) continue;
        RoundState child = s;
        child.play(t, place);
        best = std::max(best, kindest_value(child, me));
    }
    return best;
}

// With the other side's best mixed with the standard computer's move, a
// round is worth no less to me than against the other side at its best and
// no more than against its kindest play, whatever card the standard
// computer picks; and the mix moves the value off both in some rounds (a
// lapse that was not searched, or that made the other side play for me,
// would leave it on one of them).
TEST(WorldSearch, ALapseOfTheOtherSideLiesBetweenItsBestAndItsKindestPlay) {
    int above_best = 0, below_kindest = 0, checked = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        play_round(seed, seed % 2 == 0, Seat{1}, [&](const RoundState& r) {
            if (r.deck_left() > 4) return;
            WorldSearchSettings settings;
            settings.exact_from_deck = 4;
            settings.best_in_search_to_end = true;
            settings.other_standard = true;
            settings.lapse = 0.3;
            for (int place = 0; place < 3; ++place) {
                if (!r.is_legal(Seat{1}, place)) continue;
                RoundState after = r;
                after.play(Seat{1}, place);
                WorldSearch lapsing(Seat{1}, settings, seed);
                const double v = lapsing.value(after, r.tricks_played());
                const double best = best_play_value(after, Seat{1});
                const double kindest = kindest_value(after, Seat{1});
                EXPECT_GE(v, best - 1e-12) << seed;
                EXPECT_LE(v, kindest + 1e-12) << seed;
                above_best += v > best + 1e-9;
                below_kindest += v < kindest - 1e-9;
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(above_best, 0);
    EXPECT_GT(below_kindest, 0);
}

// A short arena with a node budget: the Expert well above the standard
// computer (which scores one half against itself). A fault such as a wrong
// sign in the search drops it far below.
TEST(ExpertOpponent, BeatsTheStandardComputerClearly) {
    ArenaOptions o;
    o.a = "expert";
    o.b = "standard";
    o.deals = 100;
    o.seed = 2026;
    o.a_settings.node_budget = 2000;
    const ArenaReport report = run_arena(o);
    EXPECT_GT(report.score, 0.62) << arena_summary(o, report);
}

}  // namespace
}  // namespace velvaro
