// Hubs on one PostgreSQL database, each with a connection of its own as
// each server process has, their clocks moved by hand: where the seats
// are, seats gone too long, codes and pruning, and the listening
// connection that is lost and comes back. The cluster is the throw-away
// one of scripts/with-postgres; without it the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "server/hub_harness.h"
#include "server/match_bus.h"
#include "server/postgres_store.h"
#include "test_cluster.h"

namespace velvaro::server::testing {
namespace {

namespace asio = boost::asio;

// The tests' own tables, whatever else runs on the cluster.
const std::string& database() {
    static const std::string address = cluster_schema("postgres_hubs");
    return address;
}

// One statement on a connection of the test's own.
std::string ask(const std::string& sql) {
    PgConnection c(database());
    PGresult* r = PQexec(c.db, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
    std::string out = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    const std::string why = PQerrorMessage(c.db);
    PQclear(r);
    if (!ok) throw std::runtime_error(why);
    return out;
}

// Ends a backend as if its process had been killed, and waits (bounded) until it is gone.
void kill_backend(int pid) { ask("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 10000)"); }

// A server process as far as the store sees one: a hub on a connection of its own.
struct Process {
    explicit Process(std::uint64_t seed) : store(database()), h({}, seed, &store) {}
    PostgresStore store;
    HubHarness h;
};

// Hands the notices a listening connection hears to the hubs, as the
// server's loop does; runs until told enough, for a bounded time.
struct Listener {
    explicit Listener(std::vector<Hub*> to)
        : hubs(std::move(to)), bus(
                                   io, database(),
                                   [this](const MatchNotice& n) {
                                       for (Hub* hub : hubs) switch (n.kind) {
                                           case MatchNotice::Kind::moved: hub->heard(n.match, n.version); break;
                                           case MatchNotice::Kind::left: hub->heard_seat(n.match, n.side, false); break;
                                           case MatchNotice::Kind::back: hub->heard_seat(n.match, n.side, true); break;
                                           case MatchNotice::Kind::ended: hub->heard_end(n.match); break;
                                           }
                                   },
                                   [this](const std::string&) { ++lost; },
                                   [this] {
                                       ++back;
                                       for (Hub* hub : hubs) hub->catch_up_all();
                                   },
                                   [](int) { return std::chrono::milliseconds(0); }) {}
    // Runs the loop until until() holds; false when it did not within 10 s.
    bool run(const std::function<bool()>& until) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!until()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            io.restart();
            io.run_one_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    std::vector<Hub*> hubs;
    asio::io_context io;
    int lost = 0, back = 0;
    MatchBus bus;
};

template <class M>
int count(const std::vector<ToSeat>& messages) {
    int n = 0;
    for (const ToSeat& m : messages) n += std::holds_alternative<M>(m);
    return n;
}

// Ann on process one creates a friend's match, Bob on process two joins it,
// and the first few cards are played.
struct SplitHubs {
    Process one{1}, two{2}, three{3};
    int ann = one.h.connect("Ann"), bob = two.h.connect("Bob");
    std::string match;
    std::vector<ToSeat> bob_saw;
    Listener listener{{one.h.hub.get(), two.h.hub.get(), three.h.hub.get()}};

    SplitHubs() {
        one.h.say(ann, R"({"type":"create","opponent":"friend"})");
        const auto created = one.h.take(ann);
        match = find<to_seat::Created>(created)->match;
        two.h.say(bob, R"({"type":"join","code":")" + find<to_seat::Created>(created)->code + "\"}");
        bob_saw = two.h.take(bob);
    }
    void set_time(std::int64_t t) {
        for (Process* p : {&one, &two, &three}) p->h.now = t;
    }
    // Bob's frames so far, read into bob_saw.
    bool bob_told(const std::function<bool(const std::vector<ToSeat>&)>& enough) {
        return listener.run([&] {
            for (ToSeat& m : two.h.take(bob)) bob_saw.push_back(std::move(m));
            return enough(bob_saw);
        });
    }
    int leaves_stored() {
        return std::stoi(ask("SELECT count(*) FROM log WHERE kind = 'l' AND match = '" + match + "'"));
    }
};

TEST(PostgresHubs, ASeatThatDropsOnOneProcessIsToldToTheSeatOnAnother) {
    REQUIRE_CLUSTER();
    SplitHubs t;
    t.one.h.drop(t.ann);
    ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::OtherLeft>(saw) == 1; }));
    // Ann comes back to a third process: Bob hears it there too.
    const int again = t.three.h.connect("Ann", t.one.h.token(t.ann));
    ASSERT_NE(find<to_seat::State>(t.three.h.take(again)), nullptr);
    ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::OtherBack>(saw) == 1; }));
    EXPECT_EQ(count<to_seat::OtherLeft>(t.bob_saw), 1) << "told once, though every process heard it";
}

// A seat that comes back to a process that held neither seat takes the
// match up from the store, and hears there that the other seat is away.
TEST(PostgresHubs, ASeatTakingItsMatchUpOnAnotherProcessHearsThatTheOtherIsAway) {
    REQUIRE_CLUSTER();
    SplitHubs t;
    const std::string ann = t.one.h.token(t.ann);
    t.one.h.drop(t.ann);
    ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::OtherLeft>(saw) == 1; }));
    const std::string bob_token = t.two.h.token(t.bob);
    t.two.h.drop(t.bob);
    const int bob = t.three.h.connect("Bob", bob_token);
    const auto got = t.three.h.take(bob);
    ASSERT_NE(find<to_seat::State>(got), nullptr);
    EXPECT_EQ(count<to_seat::OtherLeft>(got), 1) << "Ann is away from every process";
    // Ann comes back where Bob is now: he hears it there, and she hears of no one away.
    const int again = t.three.h.connect("Ann", ann);
    const auto ann_got = t.three.h.take(again);
    ASSERT_NE(find<to_seat::State>(ann_got), nullptr);
    EXPECT_EQ(count<to_seat::OtherLeft>(ann_got), 0);
    EXPECT_EQ(count<to_seat::OtherBack>(t.three.h.take(bob)), 1);
}

TEST(PostgresHubs, ASeatGoneTooLongLosesTheMatchToTheSeatThatStayedExactlyOnce) {
    REQUIRE_CLUSTER();
    const struct {
        const char* name;
        bool killed;      // Ann's process dies without a word, rather than her connection
        bool two_sweeps;  // the process of the seat that stayed finds it out, or one that holds neither
        bool comes_back;  // Ann comes back just in time
    } cases[] = {
        {"dropped, found by the stayer's process", false, true, false},
        {"dropped, found by another process", false, false, false},
        {"process killed, found by the stayer's process", true, true, false},
        {"process killed, found by another process", true, false, false},
        {"dropped, back just in time", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplitHubs t;
        const std::int64_t t0 = t.one.h.now;
        const std::int64_t resume = HubOptions{}.resume_ms;
        if (c.killed) {
            // Nothing of process one runs from now on.
            t.listener.hubs.erase(t.listener.hubs.begin());
            kill_backend(t.one.store.backend_pid());
            // The sweep finds Ann's process gone and marks her away from now.
            t.two.h.hub->tick();
        } else {
            t.one.h.drop(t.ann);
        }
        ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::OtherLeft>(saw) == 1; }));
        Process& sweeper = c.two_sweeps ? t.two : t.three;
        Process& other = c.two_sweeps ? t.three : t.two;
        t.set_time(t0 + resume - 1);
        if (c.comes_back) {
            const int again = t.three.h.connect("Ann", t.one.h.token(t.ann));
            ASSERT_NE(find<to_seat::State>(t.three.h.take(again)), nullptr);
        }
        sweeper.h.hub->tick();
        t.set_time(t0 + resume + 1);
        // Both find the seat gone at once: the store lets one of them end the match.
        sweeper.h.hub->tick();
        other.h.hub->tick();
        if (c.comes_back) {
            EXPECT_EQ(t.leaves_stored(), 0);
            EXPECT_EQ(ask("SELECT finished FROM matches WHERE id = '" + t.match + "'"), "f");
            continue;
        }
        ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::MatchEnd>(saw) > 0; }));
        EXPECT_EQ(count<to_seat::MatchEnd>(t.bob_saw), 1);
        EXPECT_EQ(find<to_seat::MatchEnd>(t.bob_saw)->winner, Who::you);
        EXPECT_EQ(t.leaves_stored(), 1);
        EXPECT_EQ(ask("SELECT finished FROM matches WHERE id = '" + t.match + "'"), "t");
        EXPECT_EQ(t.two.h.hub->match_count(), 0u) << "the match left the memory of the stayer's process";
    }
}

TEST(PostgresHubs, AMoveMissedWhileTheListenerWasLostIsCaughtUpFromTheStore) {
    REQUIRE_CLUSTER();
    SplitHubs t;
    Listener& l = t.listener;
    std::vector<ToSeat> ann_saw;
    const auto ann_told = [&](const auto& enough) {
        return l.run([&] {
            for (ToSeat& m : t.one.h.take(t.ann)) ann_saw.push_back(std::move(m));
            return enough();
        });
    };
    ASSERT_TRUE(ann_told([&] { return find<to_seat::MatchStart>(ann_saw) != nullptr; }));
    kill_backend(l.bus.backend_pid());
    // A play stored while nobody listens: its notice is lost.
    const bool bob_leads = find<to_seat::Turn>(t.bob_saw) != nullptr;
    if (bob_leads) {
        t.two.h.say(t.bob,
                    R"({"type":"play","card":)" + std::to_string(find<to_seat::Turn>(t.bob_saw)->legal.cards[0]) + "}");
        ASSERT_TRUE(ann_told([&] { return find<to_seat::Played>(ann_saw) != nullptr; }));
    } else {
        ASSERT_TRUE(ann_told([&] { return find<to_seat::Turn>(ann_saw) != nullptr; }));
        t.one.h.say(t.ann,
                    R"({"type":"play","card":)" + std::to_string(find<to_seat::Turn>(ann_saw)->legal.cards[0]) + "}");
        ASSERT_TRUE(t.bob_told([](const auto& saw) { return find<to_seat::Played>(saw) != nullptr; }));
    }
    EXPECT_GE(l.lost, 1);
    EXPECT_GE(l.back, 1);
    // And what is stored later is heard on the new connection.
    t.one.h.drop(t.ann);
    ASSERT_TRUE(t.bob_told([](const auto& saw) { return count<to_seat::OtherLeft>(saw) == 1; }));
}

}  // namespace
}  // namespace velvaro::server::testing
