// The workers of the computer players: addresses take turns in a lane, and
// a search or a slow program never holds up a quick player's answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "opponent/opponent.h"
#include "rules/round_state.h"
#include "server/fair_queue.h"
#include "server/pool_thinker.h"

namespace velvaro::server {
namespace {

TEST(FairQueue, AddressesTakeTurnsAndUrgentWorkComesFirst) {
    FairQueue<std::string> q;
    for (int i = 0; i < 64; ++i) q.push("crowd", "crowd " + std::to_string(i));
    q.push("lone", "lone");
    q.push("pair", "pair 0");
    q.push("pair", "pair 1");
    q.push_urgent("urgent");
    EXPECT_EQ(q.size(), 68U);
    EXPECT_EQ(q.keys(), 3U);
    std::vector<std::string> order;
    while (auto job = q.pop()) order.push_back(*job);
    ASSERT_EQ(order.size(), 68U);
    const std::vector<std::string> first(order.begin(), order.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::string>{"urgent", "crowd 0", "lone", "pair 0", "crowd 1", "pair 1", "crowd 2"}));
    EXPECT_EQ(order.back(), "crowd 63");
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.keys(), 0U) << "an address with nothing waiting is forgotten";
    q.push("lone", "again");
    EXPECT_EQ(q.pop(), "again");
}

// A player that thinks until the test lets it answer.
class HeldPlayer final : public Opponent {
public:
    explicit HeldPlayer(std::shared_future<void> go) : go_(std::move(go)) {}
    int choose(const PlayerView&) override {
        go_.wait();
        return 2;
    }

private:
    std::shared_future<void> go_;
};

class FirstPlace final : public Opponent {
public:
    int choose(const PlayerView&) override { return 0; }
};

TEST(PoolThinker, ASearchOrASlowProgramNeverHoldsUpAQuickAnswer) {
    boost::asio::io_context sockets;
    auto guard = boost::asio::make_work_guard(sockets);
    // One worker for the searches and one for the programs, each taken by a player that does not answer.
    PoolThinker thinker(sockets, 1, 1);
    std::promise<void> go;
    const std::shared_future<void> released = go.get_future().share();
    Deck deck{};
    for (int c = 1; c <= kCards; ++c) deck[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c);
    const PlayerView view = RoundState::deal(deck, Seat{0}).view(Seat{1});
    std::vector<std::pair<std::string, int>> answered;
    const auto note = [&answered](std::string who) {
        return [&answered, who](int place) { answered.emplace_back(who, place); };
    };
    const auto off = std::make_shared<std::atomic<bool>>(false);
    // The hub keeps each player while it wants its move.
    const auto search = std::make_shared<HeldPlayer>(released), program = std::make_shared<HeldPlayer>(released);
    const auto quick = std::make_shared<FirstPlace>();
    const auto called_off = std::make_shared<HeldPlayer>(released);
    auto let_go = std::make_shared<HeldPlayer>(released);
    const std::weak_ptr<Opponent> let_go_seen = let_go;
    thinker.think_for({"10.0.0.1", ThinkLane::costly, {}}, search, view, note("search"));
    thinker.think_for({"10.0.0.1", ThinkLane::engine, {}}, program, view, note("program"));
    // These wait behind the search and the program: one is called off, the
    // other let go, before their turn; neither is thought about.
    thinker.think_for({"10.0.0.3", ThinkLane::costly, off}, called_off, view, note("called off"));
    thinker.think_for({"10.0.0.3", ThinkLane::engine, {}}, let_go, view, note("let go"));
    thinker.think_for({"10.0.0.2", ThinkLane::quick, {}}, quick, view, note("quick"));
    // Bounded, not a sleep: the quick answer comes at once, or the test fails here.
    sockets.run_one_for(std::chrono::seconds(30));
    ASSERT_EQ(answered.size(), 1U);
    EXPECT_EQ(answered[0], std::make_pair(std::string("quick"), 0));
    off->store(true);
    let_go.reset();
    EXPECT_TRUE(let_go_seen.expired()) << "a waiting move does not keep its player (an engine's program) alive";
    go.set_value();
    for (int i = 0; i < 4 && answered.size() < 5; ++i) sockets.run_one_for(std::chrono::seconds(30));
    ASSERT_EQ(answered.size(), 5U);
    for (const auto& [who, place] : answered)
        EXPECT_EQ(place, who == "called off" || who == "let go" ? -1 : who == "quick" ? 0 : 2) << who;
    thinker.stop();
}

}  // namespace
}  // namespace velvaro::server
