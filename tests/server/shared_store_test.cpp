// Two hubs on one shared store, as two server processes on one PostgreSQL
// database, with the store's notifications handed over by the test: the
// seats of a match on different hubs, both saying next at a round's end
// (the later one finds the log grown and goes again on top), and a seat
// that comes back to the other hub with its token.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <deque>
#include <map>
#include <set>

#include "server/hub_harness.h"
#include "server/match_bus.h"
#include "server/postgres_store.h"

namespace velvaro::server::testing {
namespace {

// The shared store's rules in memory: a version check on every append, a
// seat claimed only while empty, and a notice for every append.
class SharedMemoryStore final : public SharedStore {
public:
    bool create(const MatchRecord& r) override {
        matches[r.id] = StoredMatch{r, {}, {}};
        return true;
    }
    void seat(const std::string& m, const std::string& name, const std::string& digest) override {
        matches[m].record.names[Seat{1}] = name;
        matches[m].record.token_digests[Seat{1}] = digest;
    }
    void append(const std::string& m, const std::vector<LogEntry>& entries) override {
        append_checked({{m, matches[m].log.size(), entries}});
    }
    void finish(const std::string& m) override { finished.insert(m); }
    std::vector<StoredMatch> open_matches() override { return {}; }

    std::vector<std::string> append_checked(const std::vector<Append>& batch) override {
        std::vector<std::string> late;
        for (const Append& a : batch) {
            auto& log = matches.at(a.match).log;
            if (log.size() != a.base) {
                late.push_back(a.match);
                ++refused;
                continue;
            }
            log.insert(log.end(), a.entries.begin(), a.entries.end());
            notices.emplace_back(a.match, log.size());
        }
        return late;
    }
    bool claim_seat(const std::string& m, const std::string& name, const std::string& digest) override {
        StoredMatch& sm = matches.at(m);
        if (!sm.record.token_digests[Seat{1}].empty() || !sm.log.empty()) return false;
        seat(m, name, digest);
        return true;
    }
    std::optional<StoredMatch> find_by_code(const std::string& code) override {
        for (const auto& [id, sm] : matches)
            if (!finished.count(id) && !code.empty() && sm.record.code == code) return sm;
        return std::nullopt;
    }
    std::optional<StoredMatch> find_by_token(const std::string& digest) override {
        for (const auto& [id, sm] : matches)
            if (!finished.count(id) &&
                (sm.record.token_digests[Seat{0}] == digest || sm.record.token_digests[Seat{1}] == digest))
                return sm;
        return std::nullopt;
    }
    std::optional<StoredMatch> load(const std::string& m) override {
        if (finished.count(m) || !matches.count(m)) return std::nullopt;
        return matches.at(m);
    }
    std::vector<LogEntry> entries_after(const std::string& m, std::size_t n) override {
        const auto& log = matches.at(m).log;
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(n, log.size())), log.end()};
    }

    std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>& ids) override {
        std::vector<std::pair<std::string, std::size_t>> out;
        for (const std::string& id : ids)
            if (matches.count(id) && !finished.count(id)) out.emplace_back(id, matches.at(id).log.size());
        return out;
    }

    void seat_here(const std::string&, Seat) override {}
    void seat_away(const std::string&, Seat, std::int64_t) override {}
    std::vector<Away> sweep_away(std::int64_t, std::int64_t, std::size_t) override { return {}; }
    bool end_away(const std::string&, std::size_t, Seat, std::int64_t, const std::vector<LogEntry>&) override {
        return false;
    }

    // Hands every notice to every hub, as LISTEN does; false when there was none.
    bool deliver(const std::vector<Hub*>& hubs) {
        if (notices.empty()) return false;
        while (!notices.empty()) {
            const auto [match, version] = notices.front();
            notices.pop_front();
            for (Hub* h : hubs) h->heard(match, version);
        }
        return true;
    }

    std::map<std::string, StoredMatch> matches;
    std::set<std::string> finished;
    std::deque<std::pair<std::string, std::size_t>> notices;
    int refused = 0;
};

bool no_errors(const Wire& wire) {
    for (const Wire::Frame& f : wire.frames)
        if (f.text.find(R"("type":"error")") != std::string::npos) {
            ADD_FAILURE() << "a seat was sent " << f.text;
            return false;
        }
    return true;
}

struct TwoHubs {
    SharedMemoryStore store;
    HubHarness one{{}, 1, &store}, two{{}, 2, &store};
    SeededRandom rng{5};
    // Ann on hub one creates, Bob on hub two joins by the code.
    int ann = one.connect("Ann"), bob = two.connect("Bob");
    RandomSeat a{one, ann, rng}, b{two, bob, rng};

    TwoHubs() {
        one.say(ann, R"({"type":"create","opponent":"friend"})");
        const auto created = one.take(ann);
        two.say(bob, R"({"type":"join","code":")" + find<to_seat::Created>(created)->code + "\"}");
    }
    // Both seats answer what they were told before either hub hears of
    // the other's moves: at a round's end both say next at once.
    bool step() {
        one.now += 100;
        two.now += 100;
        const bool moved = a.step() | b.step();
        return store.deliver({one.hub.get(), two.hub.get()}) || moved;
    }
};

TEST(SharedStore, SeatsOnTwoHubsPlayTheirMatchToItsEnd) {
    TwoHubs t;
    for (int i = 0; i < 10'000 && !(t.a.match_over && t.b.match_over); ++i)
        if (!t.step()) break;
    EXPECT_TRUE(t.a.match_over && t.b.match_over);
    EXPECT_GT(t.store.refused, 0) << "the seats' next at a round's end should have clashed";
    EXPECT_TRUE(no_errors(t.one.wire));
    EXPECT_TRUE(no_errors(t.two.wire));
    EXPECT_GT(t.a.turns + t.b.turns, 40);
}

TEST(SharedStore, ASeatComesBackToTheOtherHubWithItsToken) {
    TwoHubs t;
    while (t.a.turns < 3) ASSERT_TRUE(t.step());
    // Ann's connection drops: hub one holds no seat of the match and forgets it.
    t.one.drop(t.ann);
    EXPECT_EQ(t.one.hub->match_count(), 0u);
    const int back = t.two.connect("Ann", t.one.token(t.ann));
    const auto told = t.two.take(back);
    ASSERT_NE(find<to_seat::State>(told), nullptr);
    RandomSeat again{t.two, back, t.rng};
    // The turn, if it was Ann's, came with the state: answer it first.
    if (const auto* turn = find<to_seat::Turn>(told))
        t.two.say(back, R"({"type":"play","card":)" + std::to_string(turn->legal.cards[0]) + "}");
    EXPECT_TRUE(play_out(t.two, again, t.b));
    EXPECT_TRUE(no_errors(t.two.wire));
}

TEST(SharedStore, HubsThatMissedNoticesCatchUpFromTheStore) {
    TwoHubs t;
    while (t.a.turns + t.b.turns < 3) ASSERT_TRUE(t.step());
    // A seat moves and the notice is lost: the other seat waits for ever.
    ASSERT_TRUE(t.a.step() | t.b.step());
    t.store.notices.clear();
    ASSERT_FALSE(t.step()) << "stalled without the notice";
    // As when the listening connection comes back.
    t.one.hub->catch_up_all();
    t.two.hub->catch_up_all();
    for (int i = 0; i < 10'000 && !(t.a.match_over && t.b.match_over); ++i)
        if (!t.step()) break;
    EXPECT_TRUE(t.a.match_over && t.b.match_over);
    EXPECT_TRUE(no_errors(t.one.wire));
    EXPECT_TRUE(no_errors(t.two.wire));
}

TEST(SharedStore, WhereASeatIsIsToldOnceToTheOtherSeat) {
    TwoHubs t;
    t.two.take(t.bob);
    const std::string match = t.store.matches.begin()->first;
    // Heard from another process, and heard again: told once each way.
    for (int i = 0; i < 2; ++i) t.two.hub->heard_seat(match, Seat{0}, false);
    for (int i = 0; i < 2; ++i) t.two.hub->heard_seat(match, Seat{0}, true);
    const auto told = t.two.take(t.bob);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<to_seat::OtherLeft>(told[0]));
    EXPECT_TRUE(std::holds_alternative<to_seat::OtherBack>(told[1]));
    // A seat held by this hub is not moved by a notice about it.
    t.two.hub->heard_seat(match, Seat{1}, false);
    EXPECT_TRUE(t.two.take(t.bob).empty());
    // Ended by another process: the match leaves this one's memory.
    t.two.hub->heard_end(match);
    EXPECT_EQ(t.two.hub->match_count(), 0u);
}

}  // namespace
}  // namespace velvaro::server::testing

namespace velvaro::server {
namespace {

TEST(MatchNotices, PayloadsAreReadOrLeftAlone) {
    using K = MatchNotice::Kind;
    const struct {
        const char* payload;
        std::optional<K> kind;
        std::size_t version;
        Seat side;
    } cases[] = {
        {"m1 12", K::moved, 12, Seat{0}},
        {"m1 left 0", K::left, 0, Seat{0}},
        {"m1 back 1", K::back, 0, Seat{1}},
        {"m1 ended", K::ended, 0, Seat{0}},
        {"m1", std::nullopt, 0, Seat{0}},
        {" 12", std::nullopt, 0, Seat{0}},
        {"m1 12x", std::nullopt, 0, Seat{0}},
        {"m1 -3", std::nullopt, 0, Seat{0}},
        {"m1 left 2", std::nullopt, 0, Seat{0}},
        {"m1 left", std::nullopt, 0, Seat{0}},
        {"m1 99999999999999999999999", std::nullopt, 0, Seat{0}},
        {"", std::nullopt, 0, Seat{0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto n = read_notice(c.payload);
        ASSERT_EQ(n.has_value(), c.kind.has_value());
        if (!n) continue;
        EXPECT_EQ(n->kind, *c.kind);
        EXPECT_EQ(n->match, "m1");
        EXPECT_EQ(n->version, c.version);
        EXPECT_EQ(n->side, c.side);
    }
}

TEST(PostgresAddress, APasswordIsBlankedInPlaceAndNothingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://ann:secret@db.example/velvaro", "postgresql://ann:******@db.example/velvaro"},
        {"postgres://ann:p@ss@db/velvaro?sslmode=require", "postgres://ann:****@db/velvaro?sslmode=require"},
        {"postgresql://ann@db/velvaro", "postgresql://ann@db/velvaro"},
        {"postgresql:///velvaro?host=/tmp/x&port=5432", "postgresql:///velvaro?host=/tmp/x&port=5432"},
        {"postgresql://db:5432/velvaro", "postgresql://db:5432/velvaro"},
        {"/var/lib/velvaro/server.db", "/var/lib/velvaro/server.db"},
        // Among a URI's parameters, and among keywords and values.
        {"postgresql://ann@db/velvaro?sslmode=require&password=secret&port=5432",
         "postgresql://ann@db/velvaro?sslmode=require&password=******&port=5432"},
        {"postgresql://ann:one@db/velvaro?password=two", "postgresql://ann:***@db/velvaro?password=***"},
        {"host=db dbname=velvaro password=secret user=ann", "host=db dbname=velvaro password=****** user=ann"},
        {"host=db password = 'se cr\\'et' dbname=velvaro", "host=db password = '*********' dbname=velvaro"},
        {"host=db passfile=/etc/pgpass dbname=velvaro", "host=db passfile=/etc/pgpass dbname=velvaro"},
        {"/srv/a=b/server.db", "/srv/a=b/server.db"},
    };
    for (const auto& [given, shown] : cases) {
        std::string text = given;
        EXPECT_EQ(blank_password(text.data()), given != shown) << given;
        EXPECT_EQ(text, shown);
        // libpq's own reading: the same settings, but each password's letters
        // blanked. (An @ left unescaped in a password: libpq takes what
        // follows it for the host, but up to the last @ is what was meant as
        // the password, and is hidden.)
        if (given.find("p@ss@") != std::string::npos) continue;
        const auto settings = [](const std::string& conninfo) {
            std::map<std::string, std::string> read;
            char* error = nullptr;
            PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
            PQfreemem(error);
            if (!options) return read;
            for (const PQconninfoOption* o = options; o->keyword; ++o)
                if (o->val) read[o->keyword] = o->val;
            PQconninfoFree(options);
            return read;
        };
        std::map<std::string, std::string> before = settings(given);
        std::map<std::string, std::string> after = settings(text);
        EXPECT_EQ(before.erase("password"), after.count("password")) << given;
        if (after.count("password")) {
            EXPECT_EQ(after["password"].find_first_not_of('*'), std::string::npos) << given;
        }
        after.erase("password");
        EXPECT_EQ(after, before) << given;
    }
}

}  // namespace
}  // namespace velvaro::server
