// An engine as the desktop game's computer player: it plays rounds handed
// views alone, keeps one process across them, and a broken one is said to be
// lost once while the standard computer plays on.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/command_words.h"
#include "engine/engine_opponent.h"
#include "play/model_round.h"
#include "rules/random.h"

namespace velvaro {
namespace {

struct Lost {
    std::string name, why;
};

std::vector<RoundResult> play_rounds(EngineOpponent& engine, int rounds) {
    std::vector<RoundResult> results;
    SmallRandom deals(11);
    for (int k = 0; k < rounds; ++k) {
        auto standard = make_opponent("standard", seeded(static_cast<std::uint64_t>(k)));
        Deck deck{};
        shuffle_deck(deck, deals);
        engine.new_round();
        standard->new_round();
        results.push_back(play_model_round(deck, k % 2 ? Seat{0} : Seat{1}, {*standard, engine}));
    }
    return results;
}

TEST(EngineOpponent, PlaysRoundsFromViewsAndSaysOnceWhenItBreaks) {
    const struct {
        std::string command;
        const char* lost;  // nullptr: it plays every round through
    } cases[] = {
        {"'" FIRST_TAKER "'", nullptr},
        {"'" VELVARO_ENGINE "' --player standard", nullptr},
        {"'" FAULT_ENGINE "' exit", "it exited"},
        {"'" FAULT_ENGINE "' illegal", "it played a card it may not play three times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<Lost> lost;
        pid_t pid = -1;
        {
            EngineOpponent engine(command_words(c.command).words, std::chrono::seconds(10), 1,
                                  [&](const std::string& name, const std::string& why) {
                                      lost.push_back({name, why});
                                  });
            EXPECT_EQ(play_rounds(engine, 3).size(), 3U);
            pid = engine.seat().pid();
            EXPECT_EQ(engine.seat().faults().missed, 0);
            if (!c.lost) {
                EXPECT_TRUE(engine.seat().playing());
                EXPECT_GT(pid, 0);
            }
        }
        if (c.lost) {
            ASSERT_EQ(lost.size(), 1U);
            EXPECT_EQ(lost[0].why, c.lost);
            EXPECT_EQ(lost[0].name.rfind("fault-", 0), 0U) << lost[0].name;
        } else {
            EXPECT_TRUE(lost.empty());
        }
    }
}

TEST(EngineOpponent, AnInterruptEndsTheWaitOfAnEngineThatThinksOnAnotherThread) {
    // It would answer in two hours; the program quits now.
    EngineOpponent engine(command_words("'" FAULT_ENGINE "' sleep").words, std::chrono::hours(1), 1, {});
    auto round = std::async(std::launch::async, [&] { return play_rounds(engine, 1); });
    interrupt_engine_opponents();
    EXPECT_EQ(round.get().size(), 1U);
}

}  // namespace
}  // namespace velvaro
