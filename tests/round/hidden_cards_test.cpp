// The table holds no hidden card: everything it shows comes from the human
// side's messages. Two rounds whose deals differ only in cards the human
// has not seen yet (two of the computer's draws swapped) show the same
// table, picture and all, event by event, until the computer plays one of
// those cards. The computer plays by place, at random from its own seed,
// so both rounds play the same places until then.
#include <gtest/gtest.h>

#include <QImage>

#include "table/table_seats.h"
#include "support/bare_table.h"

namespace velvaro::testing {
namespace {

struct Shown {
    SeenRound seen;
    QImage picture;
    std::string event;
};

// The table as shown after each event, up to the computer's first play of
// one of the swapped cards.
std::vector<Shown> shown_until_played(const Deck& deck, std::uint64_t seed, std::array<int, 2> swapped) {
    Table table(seed, "random");
    table.game.set_computer_opponent("random");
    table.match.deck = deck;
    table.match.replay_pending = true;
    table.game.opener = TableSeats::you;
    std::vector<Shown> shown;
    bool revealed = false;
    table.log.on_line = [&](const std::string& line) {
        if (revealed) return;
        if (line == "play computer") {
            const int card = table.game.seen().on_table(TableSeats::across);
            revealed = card == swapped[0] || card == swapped[1];
        }
        shown.push_back({table.game.seen(), table.surface.image().copy(), line});
    };
    table.game.activate();
    EXPECT_FALSE(table.game.round_running());
    return shown;
}

TEST(HiddenCards, TheTableShowsNothingOfCardsItHasNotSeen) {
    // Deck positions 30 and 38: the computer's draws after tricks 6 and 14.
    constexpr int kFirst = 30, kSecond = 38;
    for (const std::uint64_t seed : {3u, 8u, 21u}) {
        SeededRandom rng(seed);
        Deck a{};
        shuffle_deck(a, rng);
        Deck b = a;
        std::swap(b[kFirst], b[kSecond]);
        const std::array<int, 2> swapped{a[kFirst], a[kSecond]};

        const auto in_a = shown_until_played(a, seed, swapped);
        const auto in_b = shown_until_played(b, seed, swapped);
        ASSERT_EQ(in_a.size(), in_b.size()) << "seed " << seed;
        // The computer drew a swapped card after trick 6 and held it face down
        // for a while; the table showed the same all along.
        EXPECT_GT(in_a.size(), 60u) << "seed " << seed;
        for (std::size_t i = 0; i + 1 < in_a.size(); ++i) {
            ASSERT_EQ(in_a[i].event, in_b[i].event) << "seed " << seed << ", event " << i;
            ASSERT_TRUE(in_a[i].seen == in_b[i].seen) << "seed " << seed << ", after " << in_a[i].event << " " << i;
            ASSERT_TRUE(in_a[i].picture == in_b[i].picture)
                << "seed " << seed << ", after " << in_a[i].event << " " << i;
        }
        // The play that shows a swapped card shows a different one in each round.
        EXPECT_NE(in_a.back().seen.on_table(TableSeats::across), in_b.back().seen.on_table(TableSeats::across));
    }
}

}  // namespace
}  // namespace velvaro::testing
