// The hub on a store that fails when the test says (a database down, a
// full or read-only disk): a move taken then is told to nobody until it is
// stored, new matches, moves and resumes are refused with unavailable, the
// clocks stand still, and once the store works again what waited is stored
// and told, and play goes on. A server started on a failing store waits
// for it. A commit whose answer was lost is found in the store, not made twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "hub_harness.h"
#include "server/shared_store.h"

namespace velvaro::server::testing {
namespace {

// Forwards to another store, or throws StoreError for every call while down;
// shared when the other store is.
class FailingStore final : public SharedStore {
public:
    explicit FailingStore(Store& inner) : inner_(inner) {}
    bool down = false;
    // The next append is stored, then throws as if the answer was lost.
    bool lose_next_answer = false;
    // check() passes while down: a disk that takes its small write but not a move's.
    bool check_passes = false;
    int checks = 0;

    bool create(const MatchRecord& r) override { return gate(), inner_.create(r); }
    void seat(const std::string& m, const std::string& n, const std::string& d) override {
        gate();
        inner_.seat(m, n, d);
    }
    void append(const std::string& m, const std::vector<LogEntry>& e) override {
        gate();
        inner_.append(m, e);
    }
    void append_all(const Batch& b) override {
        gate();
        inner_.append_all(b);
        answer();
    }
    void finish(const std::string& m) override {
        gate();
        inner_.finish(m);
    }
    std::vector<StoredMatch> open_matches() override { return gate(), inner_.open_matches(); }
    void check() override {
        ++checks;
        if (!check_passes) gate();
    }
    SharedStore* shared() override { return inner_.shared() ? this : nullptr; }
    std::vector<std::string> append_checked(const std::vector<Append>& b) override {
        gate();
        auto late = inner().append_checked(b);
        answer();
        return late;
    }
    bool claim_seat(const std::string& m, const std::string& n, const std::string& d) override {
        return gate(), inner().claim_seat(m, n, d);
    }
    std::optional<StoredMatch> find_by_code(const std::string& c) override { return gate(), inner().find_by_code(c); }
    std::optional<StoredMatch> find_by_token(const std::string& d) override { return gate(), inner().find_by_token(d); }
    std::optional<StoredMatch> load(const std::string& m) override { return gate(), inner().load(m); }
    std::vector<LogEntry> entries_after(const std::string& m, std::size_t n) override {
        return gate(), inner().entries_after(m, n);
    }
    std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>& m) override {
        return gate(), inner().versions(m);
    }
    void seat_here(const std::string& m, Seat s) override {
        gate();
        inner().seat_here(m, s);
    }
    void seat_away(const std::string& m, Seat s, std::int64_t t) override {
        gate();
        inner().seat_away(m, s, t);
    }
    std::vector<Away> sweep_away(std::int64_t now, std::int64_t before, std::size_t limit) override {
        return gate(), inner().sweep_away(now, before, limit);
    }
    bool end_away(const std::string& m, std::size_t base, Seat s, std::int64_t before,
                  const std::vector<LogEntry>& e) override {
        return gate(), inner().end_away(m, base, s, before, e);
    }

private:
    void gate() const {
        if (down) throw StoreError("the disk is full");
    }
    void answer() {
        if (std::exchange(lose_next_answer, false)) throw StoreError("the connection to the database was lost");
    }
    // Asked only when shared() says the other store is shared.
    SharedStore& inner() { return *inner_.shared(); }
    Store& inner_;
};

// A shared store in memory, as PostgreSQL keeps one: each append only
// after the log's length the hub held; seats, codes and tokens looked up.
class SharedLog final : public SharedStore {
public:
    bool create(const MatchRecord& r) override {
        matches[r.id] = StoredMatch{r, {}, {}};
        return true;
    }
    void seat(const std::string& m, const std::string& name, const std::string& digest) override {
        matches.at(m).record.names[Seat{1}] = name;
        matches.at(m).record.token_digests[Seat{1}] = digest;
    }
    void append(const std::string& m, const std::vector<LogEntry>& e) override {
        append_checked({{m, matches.at(m).log.size(), e}});
    }
    void finish(const std::string& m) override { matches.erase(m); }
    std::vector<StoredMatch> open_matches() override { return {}; }
    std::vector<std::string> append_checked(const std::vector<Append>& batch) override {
        std::vector<std::string> late;
        for (const Append& a : batch) {
            auto& log = matches.at(a.match).log;
            if (log.size() != a.base) {
                late.push_back(a.match);
                continue;
            }
            log.insert(log.end(), a.entries.begin(), a.entries.end());
        }
        return late;
    }
    bool claim_seat(const std::string& m, const std::string& name, const std::string& digest) override {
        if (!matches.at(m).record.token_digests[Seat{1}].empty()) return false;
        seat(m, name, digest);
        return true;
    }
    std::optional<StoredMatch> find_by_code(const std::string& code) override {
        for (const auto& [id, sm] : matches)
            if (sm.record.code == code) return sm;
        return std::nullopt;
    }
    std::optional<StoredMatch> find_by_token(const std::string& digest) override {
        for (const auto& [id, sm] : matches)
            if (sm.record.token_digests[Seat{0}] == digest || sm.record.token_digests[Seat{1}] == digest) return sm;
        return std::nullopt;
    }
    std::optional<StoredMatch> load(const std::string& m) override {
        const auto it = matches.find(m);
        return it == matches.end() ? std::nullopt : std::optional<StoredMatch>(it->second);
    }
    std::vector<LogEntry> entries_after(const std::string& m, std::size_t n) override {
        const auto& log = matches.at(m).log;
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(n, log.size())), log.end()};
    }
    std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>& ids) override {
        std::vector<std::pair<std::string, std::size_t>> out;
        for (const std::string& id : ids)
            if (matches.count(id)) out.emplace_back(id, matches.at(id).log.size());
        return out;
    }
    void seat_here(const std::string&, Seat) override { ++seats_claimed; }
    void seat_away(const std::string&, Seat, std::int64_t) override {}
    std::vector<Away> sweep_away(std::int64_t, std::int64_t, std::size_t) override { return {}; }
    bool end_away(const std::string&, std::size_t, Seat, std::int64_t, const std::vector<LogEntry>&) override {
        return false;
    }
    std::map<std::string, StoredMatch> matches;
    int seats_claimed = 0;
};

bool says_unavailable(const std::vector<ToSeat>& got) {
    const auto* e = find<to_seat::Error>(got);
    return e && e->code == ErrorCode::unavailable;
}

int count_errors(const std::vector<ToSeat>& got) {
    return static_cast<int>(std::count_if(got.begin(), got.end(),
                                          [](const ToSeat& m) { return std::holds_alternative<to_seat::Error>(m); }));
}

bool logged(const HubHarness& h, const std::string& part) {
    return std::any_of(h.log.begin(), h.log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The cards of the plays a peer was told, in order.
std::vector<int> plays_told(const HubHarness& h, int peer) {
    std::vector<int> out;
    for (const Wire::Frame& f : h.wire.frames) {
        if (f.peer != peer) continue;
        const auto d = decode_to_seat(f.text);
        if (const auto* p = d ? std::get_if<to_seat::Played>(&*d.message) : nullptr) out.push_back(p->card);
    }
    return out;
}

std::vector<int> plays_stored(const std::vector<LogEntry>& log) {
    std::vector<int> out;
    for (const LogEntry& e : log)
        if (e.kind == LogEntry::Kind::play) out.push_back(e.card);
    return out;
}

// The seat whose turn it is among what a and b were just told, and its first legal card.
std::pair<int, int> mover(const std::vector<ToSeat> (&seen)[2], int a, int b) {
    const int who = find<to_seat::Turn>(seen[0]) ? 0 : 1;
    const auto* turn = find<to_seat::Turn>(seen[who]);
    return {who == 0 ? a : b, turn ? turn->legal.cards[0] : 0};
}

std::string play(int card) { return R"({"type":"play","card":)" + std::to_string(card) + "}"; }

TEST(StoreFailure, AMoveTheStoreCannotTakeWaitsUntoldThenIsStoredToldAndPlayedOn) {
    MemoryStore memory;
    FailingStore store(memory);
    HubHarness h({}, 3, &store);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const std::vector<ToSeat> seen[2] = {h.take(a), h.take(b)};
    const auto [first, card] = mover(seen, a, b);
    ASSERT_NE(card, 0);
    const int second = first == a ? b : a;
    const std::vector<LogEntry>& log = memory.matches.begin()->second.log;
    const std::size_t stored = log.size();

    store.down = true;
    h.say(first, play(card));
    // Both seats hear why nothing follows, once, and nothing of the move.
    for (const int seat : {first, second}) {
        const auto got = h.take(seat);
        EXPECT_TRUE(says_unavailable(got));
        EXPECT_EQ(count_errors(got), 1);
        EXPECT_EQ(find<to_seat::Played>(got), nullptr) << "told before it is stored";
    }
    EXPECT_EQ(log.size(), stored);
    ASSERT_TRUE(h.hub->store_trouble());
    EXPECT_NE(h.hub->store_trouble()->find("the disk is full"), std::string::npos);
    EXPECT_TRUE(logged(h, "the store failed: the disk is full"));

    // While it fails the other seat's move (it has not been told its turn
    // yet) is kept too, told to nobody; hints, new matches and resumes are
    // refused; a hello without a token is welcome.
    const auto* second_deal = find<to_seat::Deal>(seen[second == a ? 0 : 1]);
    ASSERT_NE(second_deal, nullptr);
    const int answer = second_deal->hand[0];
    h.say(second, play(answer));
    EXPECT_TRUE(says_unavailable(h.take(second)));
    EXPECT_TRUE(h.take(first).empty());
    h.say(second, R"({"type":"hint"})");
    EXPECT_TRUE(says_unavailable(h.take(second)));
    const int cy = h.connect("Cy");
    EXPECT_FALSE(h.token(cy).empty());
    h.say(cy, R"({"type":"create","opponent":"standard"})");
    EXPECT_TRUE(says_unavailable(h.take(cy)));
    const int again = h.connect("Ann", h.token(a));
    EXPECT_TRUE(h.token(again).empty());
    EXPECT_TRUE(says_unavailable(h.take(again)));
    EXPECT_TRUE(memory.matches.size() == 1) << "no match was made";

    // The clocks stand still, and the store is asked again only after a
    // growing pause.
    const int asked = store.checks;
    h.now += 100;
    h.hub->tick();
    EXPECT_EQ(store.checks, asked) << "tried again at once";
    for (int i = 0; i < 20; ++i) {
        h.now += 6'000;
        h.hub->tick();
    }
    EXPECT_GE(store.checks, asked + 20);
    store.check_passes = true;
    h.now += 6'000;
    h.hub->tick();
    EXPECT_TRUE(h.hub->store_trouble()) << "the move still cannot be stored";
    EXPECT_EQ(std::count_if(h.log.begin(), h.log.end(),
                            [](const std::string& l) { return l.find("the store failed") != std::string::npos; }),
              1)
        << "one outage, said once";
    EXPECT_TRUE(h.take(first).empty());
    EXPECT_TRUE(h.take(second).empty()) << "the clock played while nothing could be stored";
    EXPECT_EQ(log.size(), stored);

    store.down = false;
    h.now += 5'000;
    h.hub->tick();
    EXPECT_FALSE(h.hub->store_trouble());
    EXPECT_TRUE(logged(h, "the store works again"));
    EXPECT_EQ(plays_stored({log.begin() + static_cast<std::ptrdiff_t>(stored), log.end()}),
              (std::vector<int>{card, answer}));
    // Both seats are told both plays now, in order, and nothing else went wrong.
    const auto told = h.take(second);
    const auto told_first = h.take(first);
    for (const auto* got : {&told, &told_first}) {
        std::vector<int> cards;
        for (const ToSeat& m : *got)
            if (const auto* p = std::get_if<to_seat::Played>(&m)) cards.push_back(p->card);
        EXPECT_EQ(cards, (std::vector<int>{card, answer}));
        EXPECT_EQ(count_errors(*got), 0);
    }

    // The seat on turn has its whole time: the outage is not counted.
    h.now += HubOptions{}.move_ms - 1'000;
    h.hub->tick();
    const auto after_a = h.take(a), after_b = h.take(b);
    EXPECT_EQ(find<to_seat::Played>(after_a), nullptr) << "the clock played at once after the outage";

    for (const auto* got : {&told, second == a ? &after_a : &after_b})
        for (const ToSeat& m : *got) h.peers[second]->inbox.push_back(encode(m));
    for (const auto* got : {&told_first, first == a ? &after_a : &after_b})
        for (const ToSeat& m : *got) h.peers[first]->inbox.push_back(encode(m));
    SeededRandom rng(5);
    RandomSeat sa{h, a, rng}, sb{h, b, rng};
    ASSERT_TRUE(play_out(h, sa, sb));
    // Every play a seat was told is in the store, in order.
    EXPECT_EQ(plays_told(h, a), plays_stored(log));
    EXPECT_EQ(plays_told(h, b), plays_stored(log));
}

TEST(StoreFailure, AServerStartedOnAFailingStoreServesAndTakesItsMatchesBackOnceItWorks) {
    MemoryStore memory;
    FailingStore store(memory);
    std::string code;
    {
        HubHarness before({}, 1, &store);
        const int a = before.connect("Ann");
        before.say(a, R"({"type":"create","opponent":"friend"})");
        const auto got = before.take(a);
        const auto* created = find<to_seat::Created>(got);
        ASSERT_NE(created, nullptr);
        code = created->code;
    }
    store.down = true;
    HubHarness h({}, 2, &store);
    EXPECT_EQ(h.hub->restore(), 0U);
    EXPECT_TRUE(h.hub->store_trouble());
    EXPECT_TRUE(logged(h, "the store failed"));
    const int bob = h.connect("Bob");
    ASSERT_FALSE(h.token(bob).empty());
    h.say(bob, R"({"type":"join","code":")" + code + "\"}");
    EXPECT_TRUE(says_unavailable(h.take(bob)));

    store.down = false;
    h.now += 1'000;
    h.hub->tick();
    EXPECT_FALSE(h.hub->store_trouble());
    EXPECT_TRUE(logged(h, "1 matches restored"));
    h.say(bob, R"({"type":"join","code":")" + code + "\"}");
    EXPECT_NE(find<to_seat::MatchStart>(h.take(bob)), nullptr);
}

// With a shared store the append checks the log's length: a commit that
// went through but whose answer was lost is refused when tried again, and
// the hub finds its own moves there, told once, not played a second time.
TEST(StoreFailure, ACommitWhoseAnswerWasLostIsFoundInTheStoreNotMadeTwice) {
    SharedLog shared;
    FailingStore store(shared);
    HubHarness h({}, 4, &store);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const std::vector<ToSeat> seen[2] = {h.take(a), h.take(b)};
    const auto [first, card] = mover(seen, a, b);
    ASSERT_NE(card, 0);
    const int second = first == a ? b : a;
    const std::vector<LogEntry>& log = shared.matches.begin()->second.log;
    const std::size_t stored = log.size();

    store.lose_next_answer = true;
    h.say(first, play(card));
    EXPECT_TRUE(says_unavailable(h.take(first)));
    EXPECT_TRUE(says_unavailable(h.take(second)));
    EXPECT_EQ(log.size(), stored + 1) << "the commit went through";

    const int claimed = shared.seats_claimed;
    h.now += 1'000;
    h.hub->tick();
    EXPECT_FALSE(h.hub->store_trouble());
    EXPECT_EQ(log.size(), stored + 1) << "stored twice";
    const auto to_first = h.take(first), to_second = h.take(second);
    EXPECT_EQ(count_errors(to_first), 0) << "the move was made a second time";
    EXPECT_EQ(count_errors(to_second), 0);
    ASSERT_NE(find<to_seat::Played>(to_second), nullptr);
    EXPECT_EQ(find<to_seat::Played>(to_second)->card, card);
    EXPECT_NE(find<to_seat::Played>(to_first), nullptr);
    EXPECT_EQ(shared.seats_claimed, claimed + 2) << "the seats held here are claimed again on the new connection";
}

}  // namespace
}  // namespace velvaro::server::testing
