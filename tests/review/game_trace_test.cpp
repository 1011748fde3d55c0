// The traces the game itself writes read back whole: the simulator drives
// the real table, whose trace keeps the table's order of events (the last
// pair of draws the computer's card first, whoever took trick 17).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "review/trace_reader.h"
#include "round/simulator.h"
#include "support/fake_pictures.h"

namespace velvaro {
namespace {

std::string simulated_trace(SimOptions options) {
    testing::FakePictures pictures;
    std::ostringstream trace, summary, errors;
    EXPECT_EQ(run_simulation(options, pictures, &trace, summary, errors), 0) << errors.str();
    return trace.str();
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void expect_read_back(const std::string& trace, int rounds) {
    const TraceRead read = read_trace(trace);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(static_cast<int>(read.rounds.size()), rounds);
    EXPECT_EQ(count_of(trace, R"("event":"play")"), rounds * kCards);
    for (const RoundRecord& r : read.rounds) {
        EXPECT_TRUE(r.finished());
        EXPECT_TRUE(replay(r, Moment{kCards, true}).over());
    }
}

TEST(GameTraces, EveryRoundTheTableWritesReadsBack) {
    // Seeds enough that either side takes trick 17 many times over.
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SimOptions options;
        options.rounds = 1;
        options.seed = seed;
        expect_read_back(simulated_trace(options), 1);
    }
}

TEST(GameTraces, WholeMatchesAndSearchingPlayersReadBack) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SimOptions options;
        options.matches = 2;
        options.seed = seed;
        options.human = seed % 2 ? "expert" : "random";
        options.computer = seed % 2 ? "standard" : "expert";
        options.human_nodes = options.computer_nodes = 2000;
        const std::string trace = simulated_trace(options);
        expect_read_back(trace, count_of(trace, R"("event":"deal")"));
    }
}

}  // namespace
}  // namespace velvaro
