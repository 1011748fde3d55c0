// The arena on the model alone: the same figures for any number of jobs, both
// seats of a deal on one deck, and a trace of every event of its rounds.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "play/arena.h"

namespace velvaro {
namespace {

// Options not set here, such as the number of jobs, keep the defaults of ArenaOptions.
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

// Cuts the raw text of one value out of a trace line, so a string keeps its quotes and callers
// compare with "\"deal\"". A key that is absent gives an empty string.
std::string field(const std::string& line, const std::string& key) {
    const auto at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    // The 3 covers the key's two quotes and its colon. A list runs through its first ']', so
    // [70,50] comes back whole; other values stop before the next comma or brace, so a string
    // holding either would be cut.
    const auto start = at + key.size() + 3;
    const auto end = line[start] == '[' ? line.find(']', start) + 1 : line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

// Each deal is played twice with the seats exchanged, so 60 deals make 120 rounds. A side plays 20
// of a round's 40 cards, which gives player a 120 * 20 = 60 * 40 moves.
TEST(Arena, OneJobOrTwoGiveTheSameRoundsAndTrace) {
    ArenaOptions o = match("standard", "random", 60, 5);
    std::ostringstream one, two;
    const ArenaReport r1 = run_arena(o, &one);
    o.jobs = 2;
    const ArenaReport r2 = run_arena(o, &two);
    EXPECT_EQ(r1.rounds, 120);
    EXPECT_EQ(std::tie(r1.a_wins, r1.b_wins, r1.draws), std::tie(r2.a_wins, r2.b_wins, r2.draws));
    EXPECT_DOUBLE_EQ(r1.score, r2.score);
    // The traces are compared as whole texts, so the order of events may not depend on which job
    // ends first.
    EXPECT_EQ(one.str(), two.str());
    EXPECT_EQ(r1.a_wins + r1.b_wins + r1.draws, r1.rounds);
    EXPECT_EQ(r1.a_times.moves, 60 * 40);
}

TEST(Arena, BothSeatsOfADealShareItsCardsAndOpener) {
    std::ostringstream out;
    run_arena(match("random", "standard", 3, 9), &out);
    std::vector<std::string> deals;
    for (const auto& line : lines_of(out.str()))
        if (field(line, "event") == "\"deal\"") deals.push_back(line);
    ASSERT_EQ(deals.size(), 6U);
    for (int k = 0; k < 3; ++k) {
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

// One deal is two rounds. Each round plays 40 cards in 20 hands, and draws the 34 cards left once
// both sides hold three.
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
    EXPECT_EQ(count["\"draw\""], 2 * 34);
    EXPECT_EQ(count["\"round_end\""], 2);
    // Looking up an event that never occurred adds it to the map with a count of 0.
    EXPECT_EQ(count["\"pause\""] + count["\"wait\""], 0);
    for (const auto& points : ends) {
        int h = 0, c = 0;
        ASSERT_EQ(std::sscanf(points.c_str(), "[%d,%d]", &h, &c), 2);
        EXPECT_EQ(h + c, 120);
    }
}

TEST(Arena, StandardBeatsRandomAndMirrorsItself) {
    const ArenaReport vs_random = run_arena(match("standard", "random", 300, 2));
    EXPECT_GT(vs_random.low, 0.6);
    // Both players meet the same decks from both seats, so lucky cards favour neither and the
    // score stays near one half.
    const ArenaReport mirror = run_arena(match("standard", "standard", 300, 2));
    EXPECT_NEAR(mirror.score, 0.5, 0.05);
}

TEST(Arena, RefusesAnUnknownPlayer) {
    EXPECT_THROW(run_arena(match("nobody", "standard", 1)), std::invalid_argument);
}

TEST(Arena, SummaryLineHasTheFormScriptsRead) {
    ArenaOptions o = match("standard", "random", 10, 4);
    const std::string line = arena_summary(o, run_arena(o));
    // A search from position 0 that must return 0 is a test of the prefix. It also needs a score
    // below 1, which the fixed seed keeps repeatable; timings vary, so only their labels are
    // checked.
    EXPECT_EQ(line.rfind("standard vs random: score 0.", 0), 0U) << line;
    EXPECT_NE(line.find(" over 20 rounds; standard ms/move mean "), std::string::npos) << line;
    EXPECT_NE(line.find("; random ms/move mean "), std::string::npos) << line;
    EXPECT_NE(line.find(" rounds/s"), std::string::npos) << line;
}

}  // namespace
}  // namespace velvaro
