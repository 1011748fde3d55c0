// What waits for the store, on its own: a store that fails is asked again
// after a pause that doubles from a quarter of a second up to 5 s, and
// starts short again for the next outage; nothing waiting is sent before
// its commit, and a message of a match the store refused is not sent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "server/hub_store_keeper.h"

namespace velvaro::server::testing {
namespace {

// A store in memory that throws while down, and counts the times it is checked.
class DownStore final : public Store {
public:
    bool down = false;
    std::vector<std::int64_t> checked_at;
    const std::int64_t* now = nullptr;
    bool create(const MatchRecord&) override { return true; }
    void seat(const std::string&, const std::string&, const std::string&) override {}
    void append(const std::string& m, const std::vector<LogEntry>& e) override {
        if (down) throw StoreError("the disk is full");
        appended[m] += e.size();
    }
    void finish(const std::string&) override {}
    std::vector<StoredMatch> open_matches() override { return {}; }
    void check() override {
        checked_at.push_back(*now);
        if (down) throw StoreError("the disk is full");
    }
    std::map<std::string, std::size_t> appended;
};

struct Sent : StoreKeeper::Routes {
    std::vector<std::string> texts;
    std::vector<std::uint64_t> warned;
    int backs = 0;
    void deliver(std::uint64_t, const std::string& text, bool) override { texts.push_back(text); }
    void warn(std::uint64_t client) override { warned.push_back(client); }
    void moved_first(const Store::Append&) override { ADD_FAILURE() << "a store of one process refuses nothing"; }
    void store_back(std::int64_t) override { ++backs; }
};

struct Keeper {
    std::int64_t now = 0;
    DownStore store;
    Metrics metrics;
    Sent sent;
    std::vector<std::string> log;
    StoreKeeper keeper{store, [this] { return now; }, [this](const std::string& l) { log.push_back(l); }, metrics,
                       sent};
    Keeper() { store.now = &now; }
    // The tick every 50 ms for ms: the times the store was checked, from when it failed.
    std::vector<std::int64_t> ticks_for(std::int64_t ms) {
        const std::int64_t from = now;
        const std::size_t before = store.checked_at.size();
        for (std::int64_t t = 0; t < ms; t += 50) {
            now += 50;
            keeper.retry_if_due();
        }
        std::vector<std::int64_t> out;
        for (std::size_t i = before; i < store.checked_at.size(); ++i) out.push_back(store.checked_at[i] - from);
        return out;
    }
    void fail_a_move(const std::string& match) {
        keeper.add_entries(match, 0, {LogEntry{LogEntry::Kind::next, Seat{0}, 0, {}}});
        keeper.add_message(7, match, "told once stored", false);
        keeper.flush();
    }
};

TEST(StoreKeeper, AFailingStoreIsAskedAgainAfterAPauseThatDoublesUpToFiveSeconds) {
    Keeper k;
    k.store.down = true;
    k.fail_a_move("m1");
    ASSERT_TRUE(k.keeper.trouble());
    EXPECT_EQ(k.sent.warned, (std::vector<std::uint64_t>{7})) << "the seat whose move waits hears why";
    EXPECT_TRUE(k.sent.texts.empty());
    // 250, then 500, 1000, 2000, 4000 after each, then 5000 each time.
    EXPECT_EQ(k.ticks_for(23'000), (std::vector<std::int64_t>{250, 750, 1750, 3750, 7750, 12750, 17750, 22750}));

    k.store.down = false;
    const std::vector<std::int64_t> after = k.ticks_for(5'000);
    ASSERT_EQ(after.size(), 1U) << "checked once more, and it works";
    EXPECT_FALSE(k.keeper.trouble());
    EXPECT_EQ(k.sent.texts, (std::vector<std::string>{"told once stored"}));
    EXPECT_EQ(k.store.appended["m1"], 1U);
    EXPECT_EQ(k.sent.backs, 1);

    // The next outage starts again at a quarter of a second.
    k.store.down = true;
    k.fail_a_move("m2");
    EXPECT_EQ(k.ticks_for(1'000), (std::vector<std::int64_t>{250, 750}));
}

}  // namespace
}  // namespace velvaro::server::testing
