// The arena's streams of chance: each stream of each deal has a seed of its
// own, and a player's seed gives nothing of its deal away, even to a player
// that knows every function the arena uses and tries to undo them.
#include <gtest/gtest.h>

#include <set>

#include "opponent/opponent.h"
#include "play/arena.h"
#include "play/arena_streams.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

constexpr ArenaStream kStreams[] = {ArenaStream::deal, ArenaStream::opener, ArenaStream::human_seat,
                                    ArenaStream::computer_seat};

TEST(ArenaStreams, EveryStreamOfEveryDealHasASeedOfItsOwn) {
    std::set<std::uint64_t> seen;
    int made = 0;
    for (const std::uint64_t run_seed : {0ULL, 1ULL, 2ULL, 0x8000000000000000ULL})
        for (const ArenaStream stream : kStreams)
            for (int k = 0; k < 1000; ++k) {
                const std::uint64_t seed = arena_stream_seed(run_seed, stream, k);
                EXPECT_EQ(seed, arena_stream_seed(run_seed, stream, k));
                seen.insert(seed);
                ++made;
            }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(made));
}

// SipHash-2-4 keyed by (run seed, 0) of the stream's name, a 0 byte and the
// deal number in eight little-endian bytes, worked out apart from the code:
// a seed's deals stay the deals its published figures were measured on.
TEST(ArenaStreams, AreTheKeyedHashOfNameAndDeal) {
    EXPECT_EQ(arena_stream_seed(11, ArenaStream::deal, 0), 0x4a408f94d7cc553aULL);
    EXPECT_EQ(arena_stream_seed(11, ArenaStream::computer_seat, 1999), 0x08a5156a232a20d2ULL);
}

// SplitMix64's last step and its inverse: the kind of reversible mix a
// player could undo to reach another stream of its deal.
std::uint64_t splitmix_finish(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t inverse_of(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

std::uint64_t undo_xor_shift(std::uint64_t y, int shift) {
    std::uint64_t x = y;
    for (int known = shift; known < 64; known += shift) x = y ^ (x >> shift);
    return x;
}

std::uint64_t splitmix_undo(std::uint64_t z) {
    z = undo_xor_shift(z, 31) * inverse_of(0x94d049bb133111ebULL);
    z = undo_xor_shift(z, 27) * inverse_of(0xbf58476d1ce4e5b9ULL);
    return undo_xor_shift(z, 30);
}

TEST(ArenaStreams, TheAuditsUndoOfAMixIsRight) {
    for (const std::uint64_t z : {0ULL, 1ULL, 0x0123456789abcdefULL, ~0ULL})
        EXPECT_EQ(splitmix_undo(splitmix_finish(z)), z);
}

// What the audit player found.
struct Audit {
    int rounds = 0;
    int rebuilt_from_its_seed = 0;  // the deal rebuilt from the seed it was given
    int rebuilt_with_run_seed = 0;  // the deal rebuilt knowing the run's seed: the check works
};

bool deals_this_view(const Deck& deck, const PlayerView& v) {
    const PlayerView dealt = RoundState::deal(deck, Seat{0}).view(v.me);
    return dealt.trump_card == v.trump_card && dealt.hand == v.hand;
}

Deck shuffled(std::uint64_t seed) {
    SmallRandom rng(seed);
    Deck deck{};
    shuffle_deck(deck, rng);
    return deck;
}

// A player that, at its first move of a round, tries to rebuild the deck
// from its own seed every way it knows: the seed as the deal's own, a
// SplitMix step undone and done again for a nearby stream, the seed as the
// run's seed of any deal; then plays its first card.
class AuditPlayer : public Opponent {
public:
    AuditPlayer(std::uint64_t seed, std::uint64_t run_seed, int deals, Audit& audit)
        : seed_(seed), run_seed_(run_seed), deals_(deals), audit_(audit) {}

    int choose(const PlayerView& v) override {
        if (v.tricks_played == 0 && v.plays_made < 2) {
            ++audit_.rounds;
            bool from_seed = deals_this_view(shuffled(seed_), v);
            for (std::uint64_t step = 0; step < 16; ++step) {
                const std::uint64_t before = splitmix_undo(seed_);
                from_seed |= deals_this_view(shuffled(splitmix_finish(before - step * 0x9e3779b97f4a7c15ULL)), v);
                from_seed |= deals_this_view(shuffled(splitmix_finish(before + step * 0x9e3779b97f4a7c15ULL)), v);
            }
            bool with_run_seed = false;
            for (int k = 0; k < deals_; ++k) {
                from_seed |= deals_this_view(arena_deck(seed_, k), v);
                with_run_seed |= deals_this_view(arena_deck(run_seed_, k), v);
            }
            audit_.rebuilt_from_its_seed += from_seed;
            audit_.rebuilt_with_run_seed += with_run_seed;
        }
        for (int place = 0; place < 3; ++place)
            if (v.hand[place] != 0) return place;
        return 0;
    }

private:
    std::uint64_t seed_, run_seed_;
    int deals_;
    Audit& audit_;
};

// A player given its seed cannot tell its deal from any other deal with the
// same view: nothing it can work out from the seed gives it the deck.
TEST(ArenaStreams, NoPlayerRebuildsItsDealFromItsSeed) {
    Audit audit;
    ArenaOptions o;
    o.a = "audit";
    o.b = "standard";
    o.deals = 60;
    o.seed = 23;
    register_opponent("audit", [&](const OpponentSettings& s) -> std::unique_ptr<Opponent> {
        return std::make_unique<AuditPlayer>(s.seed, o.seed, o.deals, audit);
    });
    run_arena(o);
    EXPECT_EQ(audit.rounds, 2 * o.deals);
    EXPECT_EQ(audit.rebuilt_with_run_seed, audit.rounds);
    EXPECT_EQ(audit.rebuilt_from_its_seed, 0);
}

}  // namespace
}  // namespace velvaro
