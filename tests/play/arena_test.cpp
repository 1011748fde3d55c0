// The arena on the model alone: the same figures for any number of jobs, both
// seats of a deal on one deck, and a trace of every event of its rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "play/arena.h"
#include "play/standing_player.h"

namespace velvaro {
namespace {

// Fields not set here keep the defaults of ArenaOptions, so a test that needs jobs or a seat maker
// sets them on the result.
ArenaOptions match(std::string a, std::string b, int deals, std::uint64_t seed = 0) {
    ArenaOptions o;
    o.a = std::move(a);
    o.b = std::move(b);
    o.deals = deals;
    o.seed = seed;
    return o;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives the raw JSON text of a value, quotes included, so callers compare with "\"deal\"" and not
// with deal. A missing key gives an empty string. An array is cut at its first ']' and other
// values at the first comma or brace, so it suits only flat arrays and strings without those
// marks.
std::string field(const std::string& line, const std::string& key) {
    const auto at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    // The 3 is for the key's two quotes and the colon: "deck": takes 4 + 3 characters.
    const auto start = at + key.size() + 3;
    const auto end = line[start] == '[' ? line.find(']', start) + 1 : line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

TEST(Arena, OneJobOrTwoGiveTheSameRoundsAndTrace) {
    ArenaOptions o = match("standard", "random", 60, 5);
    std::ostringstream one, two;
    const ArenaReport r1 = run_arena(o, &one);
    o.jobs = 2;
    const ArenaReport r2 = run_arena(o, &two);
    EXPECT_EQ(r1.rounds, 120);
    EXPECT_EQ(std::tie(r1.a_wins, r1.b_wins, r1.draws), std::tie(r2.a_wins, r2.b_wins, r2.draws));
    EXPECT_DOUBLE_EQ(r1.score, r2.score);
    // The whole trace is compared as text, so two jobs must also leave the rounds in the order one
    // job writes them.
    EXPECT_EQ(one.str(), two.str());
    EXPECT_EQ(r1.a_wins + r1.b_wins + r1.draws, r1.rounds);
    // Each of the 120 rounds has 40 plays, 20 of them by a: 120 * 20 = 60 * 40.
    EXPECT_EQ(r1.a_times.moves, 60 * 40);
}

TEST(Arena, BothSeatsOfADealShareItsCardsAndOpener) {
    std::ostringstream out;
    run_arena(match("random", "standard", 3, 9), &out);
    std::vector<std::string> deals;
    for (const auto& line : lines_of(out.str()))
        if (field(line, "event") == "\"deal\"") deals.push_back(line);
    // Stops here when the count is wrong, since the loop below indexes up to deals[5].
    ASSERT_EQ(deals.size(), 6U);
    for (int k = 0; k < 3; ++k) {
        // The trace holds the two rounds of deal k side by side, first with a in the human seat,
        // then with the players swapped.
        const auto& a_human = deals[2 * k];
        const auto& a_computer = deals[2 * k + 1];
        EXPECT_EQ(field(a_human, "deck"), field(a_computer, "deck"));
        EXPECT_EQ(field(a_human, "opener"), field(a_computer, "opener"));
        EXPECT_EQ(field(a_human, "human"), "\"random\"");
        EXPECT_EQ(field(a_human, "computer"), "\"standard\"");
        EXPECT_EQ(field(a_computer, "human"), "\"standard\"");
    }
    // Deal k is the same deal whoever plays it.
    std::ostringstream again;
    run_arena(match("standard", "standard", 3, 9), &again);
    EXPECT_EQ(field(lines_of(again.str())[0], "deck"), field(deals[0], "deck"));
}

TEST(Arena, TracesEveryEventOfItsRoundsAndNoWaits) {
    std::ostringstream out;
    run_arena(match("standard", "standard", 1, 1), &out);
    std::map<std::string, int> count;
    std::vector<std::string> ends;
    for (const auto& line : lines_of(out.str())) {
        ++count[field(line, "event")];
        if (field(line, "event") == "\"round_end\"") ends.push_back(field(line, "points"));
    }
    EXPECT_EQ(count["\"deal\""], 2);
    EXPECT_EQ(count["\"play\""], 80);
    EXPECT_EQ(count["\"hand_won\""], 40);
    // Six of the 40 cards are dealt to the hands, which leaves 34 to be drawn in each of the two
    // rounds.
    EXPECT_EQ(count["\"draw\""], 2 * 34);
    EXPECT_EQ(count["\"round_end\""], 2);
    // An event that never came has no entry, and operator[] then makes one with the count 0.
    EXPECT_EQ(count["\"pause\""] + count["\"wait\""], 0);
    for (const auto& points : ends) {
        int h = 0, c = 0;
        ASSERT_EQ(std::sscanf(points.c_str(), "[%d,%d]", &h, &c), 2);
        // The cards of a round are worth 120 points together, however the two sides share them.
        EXPECT_EQ(h + c, 120);
    }
}

TEST(Arena, StandardBeatsRandomAndMirrorsItself) {
    const ArenaReport vs_random = run_arena(match("standard", "random", 300, 2));
    EXPECT_GT(vs_random.low, 0.6);
    // The same player on both sides, with each deal played from both seats, should favour neither;
    // the score may lie between 0.45 and 0.55.
    const ArenaReport mirror = run_arena(match("standard", "standard", 300, 2));
    EXPECT_NEAR(mirror.score, 0.5, 0.05);
}

// A standing seat that plays its first card and keeps every deal it is
// handed, as its face-up card and its hand.
struct DealsSeen {
    // Face-up card first, then the hand sorted, in the same form as the keys of deals_of. It is
    // kept outside the seat because the arena owns the seat, while the test reads the deals after
    // the run.
    std::vector<std::pair<int, std::vector<int>>> deals;
};

class KeepingSeat final : public StandingPlayer {
public:
    explicit KeepingSeat(DealsSeen& seen) : seen_(seen) {}
    std::string seat_name() const override { return "keeper"; }
    int missed() const override { return 0; }
    int botched() const override { return 0; }
    std::optional<std::string> lost() const override { return std::nullopt; }
    void receive(const ToSeat& message) override {
        if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
            std::vector<int> hand(deal->hand.begin(), deal->hand.end());
            // Sorted so that a hand is found by its cards, whatever order they were dealt in.
            std::sort(hand.begin(), hand.end());
            seen_.deals.emplace_back(deal->trump, hand);
        }
    }
    // A 0 marks an empty place, so the first place that holds a card is chosen; an empty hand
    // gives no choice.
    std::optional<int> choose_now(const PlayerView& view) override {
        for (int place = 0; place < 3; ++place)
            if (view.hand[place]) return place;
        return std::nullopt;
    }

private:
    DealsSeen& seen_;
};

// Which deal of the run, and from which seat, a hand dealt with a face-up
// card is: read from the run's decks, independently of how the arena pairs.
std::map<std::pair<int, std::vector<int>>, std::pair<int, Seat>> deals_of(std::uint64_t seed, int deals) {
    std::map<std::pair<int, std::vector<int>>, std::pair<int, Seat>> found;
    for (int k = 0; k < deals; ++k) {
        const Deck deck = arena_deck(seed, k);
        // Matches the order of dealing: the face-up card at 1, the human's hand at 2 to 4 and the
        // computer's at 21 to 23.
        std::vector<int> human{deck[2], deck[3], deck[4]}, computer{deck[21], deck[22], deck[23]};
        std::sort(human.begin(), human.end());
        std::sort(computer.begin(), computer.end());
        // A later deal with the same face-up card and hand would replace this entry, so the seed
        // used must give hands that all differ. A clash would leave fewer than two entries for
        // each deal.
        found[{deck[1], human}] = {k, Seat{0}};
        found[{deck[1], computer}] = {k, Seat{1}};
    }
    return found;
}

TEST(Arena, NoStandingSeatPlaysBothRoundsOfADeal) {
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        ArenaOptions o = match("keeper", "standard", 30, 12);
        o.jobs = jobs;
        // Held by pointer because each KeepingSeat keeps a reference to its DealsSeen, which must
        // not move when the vector grows.
        std::vector<std::unique_ptr<DealsSeen>> seats;
        std::mutex making;  // the jobs' threads make their seats at once
        o.a_seat = [&](const StandingPlayerStart&) -> std::unique_ptr<StandingPlayer> {
            const std::lock_guard lock(making);
            seats.push_back(std::make_unique<DealsSeen>());
            return std::make_unique<KeepingSeat>(*seats.back());
        };
        const ArenaReport r = run_arena(o);
        EXPECT_EQ(r.rounds, 60);
        const auto deals = deals_of(12, 30);
        std::map<std::pair<int, Seat>, int> plays;
        for (const auto& seat : seats) {
            std::set<int> own;
            std::set<Seat> sides;
            for (const auto& dealt : seat->deals) {
                const auto at = deals.find(dealt);
                ASSERT_NE(at, deals.end()) << "a hand that no deal of the run holds";
                const auto [k, side] = at->second;
                // The insert fails when this seat has already met deal k, from either side of the
                // table.
                EXPECT_TRUE(own.insert(k).second) << "one seat played deal " << k << " twice";
                sides.insert(side);
                ++plays[at->second];
            }
            // Also fails for a seat that was made but never dealt a hand, as its set of sides is
            // then empty.
            EXPECT_EQ(sides.size(), 1U) << "a standing seat keeps one seat at the table";
        }
        // 30 deals from two sides give 60 different keys; the counts below then show that none was
        // played twice.
        EXPECT_EQ(plays.size(), 60U) << "every deal from both seats";
        for (const auto& [deal, count] : plays) EXPECT_EQ(count, 1) << "deal " << deal.first;
        // One job makes 2 seats and three jobs make 6, so a seat is kept from deal to deal and not
        // made anew for each round.
        EXPECT_EQ(seats.size(), static_cast<std::size_t>(2 * jobs)) << "one seat for each job and place";
    }
}

TEST(Arena, RefusesAnUnknownPlayer) { EXPECT_THROW(run_arena(match("nobody", "standard", 1)), std::invalid_argument); }

TEST(Arena, SummaryLineHasTheFormScriptsRead) {
    ArenaOptions o = match("standard", "random", 10, 4);
    const std::string line = arena_summary(o, run_arena(o));
    // A search with rfind from position 0 matches only at the start of the line. The "0." also
    // requires a score below 1, so the seed must not let standard win everything.
    EXPECT_EQ(line.rfind("standard vs random: score 0.", 0), 0U) << line;
    EXPECT_NE(line.find(" over 20 rounds; standard ms/move mean "), std::string::npos) << line;
    EXPECT_NE(line.find("; random ms/move mean "), std::string::npos) << line;
    EXPECT_NE(line.find(" rounds/s"), std::string::npos) << line;
}

}  // namespace
}  // namespace velvaro
