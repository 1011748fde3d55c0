/*
 * Drives a Hub in-process against fake peers, so whole matches can be played with a clock the test
 * moves by hand. Connecting yields a peer number, pairing puts two peers in one friend match, and
 * random seats then answer whatever frames wait in their inboxes. The play loop advances the
 * shared clock and alternates seats with the thinker until the match ends or nothing moves.
 */
#include "hub_harness.h"

#include <stdexcept>

namespace velvaro::server::testing {

// Decodes and empties the inbox in arrival order. A frame that fails to decode throws before it is
// popped, so it stays at the front.
std::vector<ToSeat> FakePeer::take() {
    std::vector<ToSeat> out;
    while (!inbox.empty()) {
        auto d = decode_to_seat(inbox.front());
        if (!d) throw std::runtime_error("the server sent a frame that is not a message: " + inbox.front());
        out.push_back(*d.message);
        inbox.pop_front();
    }
    return out;
}

// A null store falls back to the harness's own memory store. The clock and log callbacks capture
// this, so the harness must stay at one address while the hub lives.
HubHarness::HubHarness(HubOptions options, std::uint64_t seed, Store* s) : store(s ? s : &memory), shuffle(seed) {
    hub = std::make_unique<Hub>(
        options, *store, thinker, [this] { return now; }, shuffle,
        [this](const std::string& line) { log.push_back(line); });
}

int HubHarness::connect(const std::string& name, const std::string& token, const std::string& address) {
    // The returned number indexes peers, ids and tokens alike, so each call must append exactly
    // once to all three.
    const int n = static_cast<int>(peers.size());
    peers.push_back(std::make_unique<FakePeer>(wire, n));
    ids.push_back(hub->open(*peers.back(), address));
    std::string hello = R"({"type":"hello","protocol":1,"name":")" + name + "\"";
    if (!token.empty()) hello += R"(,"token":")" + token + "\"";
    hub->receive(ids.back(), hello + "}");
    std::string got;
    if (!peers.back()->inbox.empty()) {
        auto d = decode_to_seat(peers.back()->inbox.front());
        // Only a welcome is consumed. Any other first answer stays in the inbox for the test to
        // read, and an empty token is recorded.
        if (d && std::holds_alternative<to_seat::Welcome>(*d.message)) {
            got = std::get<to_seat::Welcome>(*d.message).token;
            peers.back()->inbox.pop_front();
        }
    }
    tokens.push_back(got);
    return n;
}

std::string HubHarness::pair(int a, int b) {
    say(a, R"({"type":"create","opponent":"friend"})");
    const auto created = take(a);
    const auto* c = find<to_seat::Created>(created);
    if (!c) throw std::runtime_error("no created");
    say(b, R"({"type":"join","code":")" + c->code + "\"}");
    return c->code;
}

bool RandomSeat::step() {
    bool acted = false;
    const auto got = h.take(peer);
    // round_end and match_end come together after the deciding round: a
    // next then would ask for a new match.
    const bool ends_match = find<to_seat::MatchEnd>(got) != nullptr;
    for (const ToSeat& m : got) {
        if (const auto* t = std::get_if<to_seat::Turn>(&m)) {
            const int card = t->legal.cards[static_cast<std::size_t>(rng.below(t->legal.count))];
            ++turns;
            h.say(peer, R"({"type":"play","card":)" + std::to_string(card) + "}");
            acted = true;
        } else if (const auto* end = std::get_if<to_seat::RoundEnd>(&m)) {
            round_ends.push_back(*end);
            if (ends_match) continue;
            h.say(peer, R"({"type":"next"})");
            acted = true;
        } else if (std::holds_alternative<to_seat::MatchEnd>(m)) {
            match_over = true;
            if (say_next_after_match) {
                h.say(peer, R"({"type":"next"})");
                acted = true;
            }
        }
    }
    return acted;
}

bool play_out(HubHarness& h, RandomSeat& a, RandomSeat& b, int max_steps) {
    // A seat with no connection (peer -1) is a computer player's: it reads nothing.
    const auto over = [&] { return a.match_over && (b.peer < 0 || b.match_over); };
    for (int i = 0; i < max_steps && !over(); ++i) {
        h.now += 100;  // a seat that answers at once keeps under the rate limit
        // The single | runs every operand; || would skip the others once one had moved.
        const bool moved = a.step() | (b.peer >= 0 && b.step()) | h.thinker.run();
        if (!moved) break;
    }
    return over();
}

}  // namespace velvaro::server::testing
