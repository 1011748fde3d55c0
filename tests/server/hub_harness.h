#pragma once
// A hub with everything around it made by hand: connections that keep the
// frames sent to them, a clock the test moves, a store in memory that keeps
// every log, a thinker that runs the computer's move only when the test
// says, and seats that play random legal cards from what they are told.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "play/codec.h"
#include "rules/random.h"
#include "server/hub.h"

namespace velvaro::server::testing {

class MemoryStore final : public Store {
public:
    bool create(const MatchRecord& r) override {
        if (refuse_creates > 0) {
            --refuse_creates;
            refused_codes.push_back(r.code);
            return false;
        }
        matches[r.id] = StoredMatch{r, {}, {}};
        finished.erase(r.id);
        return true;
    }
    void seat(const std::string& m, const std::string& name, const std::string& digest) override {
        matches[m].record.names[Seat{1}] = name;
        matches[m].record.token_digests[Seat{1}] = digest;
    }
    void append(const std::string& m, const std::vector<LogEntry>& entries) override {
        auto& log = matches[m].log;
        log.insert(log.end(), entries.begin(), entries.end());
    }
    void finish(const std::string& m) override { finished.insert({m, true}); }
    std::vector<StoredMatch> open_matches() override {
        std::vector<StoredMatch> out;
        for (const auto& [id, sm] : matches)
            if (!finished.count(id)) out.push_back(sm);
        return out;
    }
    std::size_t prune(std::int64_t finished_before) override {
        pruned_before.push_back(finished_before);
        return 0;
    }
    std::map<std::string, StoredMatch> matches;
    std::map<std::string, bool> finished;
    // create refuses this many records first, as for a code another process holds.
    int refuse_creates = 0;
    std::vector<std::string> refused_codes;
    std::vector<std::int64_t> pruned_before;
};

class QueueThinker final : public Thinker {
public:
    void think(std::shared_ptr<Opponent> player, const PlayerView& view, std::function<void(int)> done) override {
        jobs.push_back([player, view, done] { done(player->choose(view)); });
    }
    void think_for(const ThinkFor& who, std::shared_ptr<Opponent> player, const PlayerView& view,
                   std::function<void(int)> done) override {
        asked.push_back(who);
        // As the server's workers: a move called off before it is run is answered -1.
        jobs.push_back([cancelled = who.cancelled, player, view, done] {
            done(cancelled && cancelled->load() ? -1 : player->choose(view));
        });
    }
    void release(std::shared_ptr<Opponent> player) override {
        ++released;
        player.reset();
    }
    std::vector<ThinkFor> asked;
    int released = 0;
    // Runs the moves asked for so far (and any they lead to); false when none was.
    bool run() {
        if (jobs.empty()) return false;
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
        return true;
    }
    std::deque<std::function<void()>> jobs;
};

// Every frame any connection was sent, in the order sent: the secrecy test
// reads both seats' frames in one order.
struct Wire {
    struct Frame {
        int peer;
        std::string text;
    };
    std::vector<Frame> frames;
};

class FakePeer final : public Peer {
public:
    FakePeer(Wire& wire, int number) : wire_(wire), number_(number) {}
    void send(const std::string& text) override {
        wire_.frames.push_back({number_, text});
        inbox.push_back(text);
    }
    void close() override { closed = true; }

    // The frames not read yet, decoded (each must decode).
    std::vector<ToSeat> take();
    std::deque<std::string> inbox;
    bool closed = false;

private:
    Wire& wire_;
    int number_;
};

struct HubHarness {
    explicit HubHarness(HubOptions options = {}, std::uint64_t seed = 1, Store* store = nullptr);

    // A new connection that has said hello (with a token when given one);
    // its welcome is read. Returns its index in peers.
    int connect(const std::string& name = "Ann", const std::string& token = {},
                const std::string& address = "10.0.0.1");
    void say(int peer, const std::string& text) { hub->receive(ids[peer], text); }
    void drop(int peer) { hub->closed(ids[peer]); }
    std::vector<ToSeat> take(int peer) { return peers[peer]->take(); }
    // The token from the peer's welcome.
    std::string token(int peer) const { return tokens[peer]; }
    // Creates a friend match from a and joins it from b; returns the code.
    std::string pair(int a, int b);

    std::int64_t now = 1'000'000;
    Wire wire;
    MemoryStore memory;
    Store* store;
    QueueThinker thinker;
    SeededRandom shuffle;
    std::vector<std::string> log;
    std::unique_ptr<Hub> hub;
    std::vector<std::unique_ptr<FakePeer>> peers;
    std::vector<std::uint64_t> ids;
    std::vector<std::string> tokens;
};

// A seat that plays a random legal card at each turn and says next after
// each round; it reads only its own frames.
struct RandomSeat {
    HubHarness& h;
    int peer;
    Random& rng;
    bool match_over = false;
    bool say_next_after_match = false;
    int turns = 0;
    // Each round's end as this seat was told it.
    std::vector<to_seat::RoundEnd> round_ends{};
    // Reads what came and answers it; true when it sent something.
    bool step();
};

// Plays until both seats have seen match_end (or max_steps rounds of
// reading pass without progress). Returns whether the match ended.
bool play_out(HubHarness& h, RandomSeat& a, RandomSeat& b, int max_steps = 10'000);

template <class M>
const M* find(const std::vector<ToSeat>& messages) {
    for (const ToSeat& m : messages)
        if (const auto* p = std::get_if<M>(&m)) return p;
    return nullptr;
}

}  // namespace velvaro::server::testing
