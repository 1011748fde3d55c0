// The hub's matches: created and joined, their moves and hints, what
// each move is settled into, their end, and those taken back from the
// store at start-up.
#include <algorithm>
#include <utility>

#include "play/codec.h"
#include "server/hub.h"
#include "server/seat_hint.h"
#include "server/secrets.h"

namespace velvaro::server {

namespace {

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

void Hub::create(Connection& c, const from_seat::Create& m) {
    if (draining_) return connections_.error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty())
        return connections_.error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    if (refused_for_store(c)) return;
    const bool against_friend = m.opponent == "friend";
    if (!against_friend &&
        std::find(options_.computers.begin(), options_.computers.end(), m.opponent) == options_.computers.end()) {
        std::string names = "\"friend\"";
        for (const std::string& name : options_.computers) names += ", \"" + name + "\"";
        return connections_.error(c, ErrorCode::bad_json, "\"opponent\" is one of " + names);
    }
    if (matches_.is_engine(m.opponent) && engines_running() >= static_cast<std::size_t>(options_.max_engines))
        return connections_.error(c, ErrorCode::match_full,
                                  "every seat of the engine players is taken (" + std::to_string(options_.max_engines) +
                                      " at once): try again later, or play \"standard\"");
    if (const auto refusal = limits_.refuse_create(c.address, now_()))
        return connections_.error(c, ErrorCode::rate_limited, *refusal);
    MatchRecord r;
    r.id = new_match_id();
    r.opponent = m.opponent;
    r.names = {c.name, against_friend ? std::string() : capitalised(m.opponent)};
    r.token_digests = {c.token_digest, {}};
    // A code drawn twice, here or by another process on a shared store, is
    // drawn again: the store holds one open match a code.
    for (int tries = 0;; ++tries) {
        if (against_friend) {
            do r.code = new_match_code();
            while (matches_.code_taken(r.code));
        }
        if (keeper_.store().create(r)) break;
        if (tries == 20) return connections_.error(c, ErrorCode::match_full, "no free match code now: try again later");
        r.id = new_match_id();
    }
    HeldMatch& h = matches_.hold(matches_.make(r), c.address);
    limits_.match_held(c.address);
    ++metrics_.matches_total;
    matches_.seat_token(c.token_digest, r.id, Seat{0});
    seat_client(h, Seat{0}, c);
    connections_.send(c, to_seat::Created{r.id, r.code});
    if (against_friend) {
        matches_.open_code(r.code, r.id);
        log_(Matches::describe(h) + " created; code " + r.code);
        return;
    }
    log_(Matches::describe(h) + " started");
    h.match->start(shuffle_.below(2) == 0 ? Seat{0} : Seat{1});
    settle(h);
}

void Hub::join(Connection& c, const from_seat::Join& m) {
    if (draining_) return connections_.error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty())
        return connections_.error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    if (!limits_.guess_allowed(c.address, now_()))
        return connections_.error(c, ErrorCode::rate_limited, "too many wrong codes: wait a minute");
    if (refused_for_store(c)) return;
    const std::string code = normal_code(m.code);
    HeldMatch* h = matches_.by_code(code);
    if (!h && news_) {
        // Created on another process: the match is taken from the store.
        if (std::optional<StoredMatch> stored = news_->store().find_by_code(code)) {
            h = matches_.find(stored->record.id);
            if (!h) h = matches_.adopt(std::move(*stored), true);
        }
    }
    if (!h) {
        limits_.wrong_guess(c.address, now_());
        return connections_.error(c, ErrorCode::bad_code, "no match waits with that code");
    }
    ServerMatch& sm = *h->match;
    // Two processes may seat a friend at once: the store keeps the first.
    const auto claimed = [&] {
        if (news_) return news_->store().claim_seat(sm.id(), c.name, c.token_digest);
        keeper_.store().seat(sm.id(), c.name, c.token_digest);
        return true;
    };
    if (sm.started() || !sm.record().token_digests[Seat{1}].empty() || !claimed()) {
        if (news_ && !h->client[Seat{0}] && !h->client[Seat{1}]) forget(*h);
        return connections_.error(c, ErrorCode::match_full, "that match has both its players");
    }
    sm.record().names[Seat{1}] = c.name;
    sm.record().token_digests[Seat{1}] = c.token_digest;
    // The code stays known while the match is held: a third player who has
    // it is told that the match is full, not that no match has that code.
    matches_.seat_token(c.token_digest, sm.id(), Seat{1});
    seat_client(*h, Seat{1}, c);
    // The names match_start gives are the session's; it was made before the friend came.
    h->match = matches_.make(sm.record());
    log_(Matches::describe(*h) + " started");
    h->match->start(shuffle_.below(2) == 0 ? Seat{0} : Seat{1});
    settle(*h);
}

void Hub::hint(Connection& c) {
    const HeldMatch* h = c.match.empty() ? nullptr : matches_.find(c.match);
    if (!h) return connections_.error(c, ErrorCode::no_match, "you are in no match: create one or join one");
    // The match may hold moves its seats were not told yet.
    if (refused_for_store(c)) return;
    connections_.send(c, hint_for(*h->match, c.side, shuffle_));
}

void Hub::match_move(Connection& c, const FromSeat& m) {
    HeldMatch* h = c.match.empty() ? nullptr : matches_.find(c.match);
    if (!h) return connections_.error(c, ErrorCode::no_match, "you are in no match: create one or join one");
    if (!h->match->started()) {
        if (!std::holds_alternative<from_seat::Leave>(m))
            return connections_.error(c, ErrorCode::no_match, "the match waits for a friend to join");
        return end(*h, "given up before a friend came");
    }
    const bool play = std::holds_alternative<from_seat::Play>(m);
    if (h->match->move(c.side, m)) {
        settle(*h);  // sends the error
        return;
    }
    if (play) ++metrics_.moves_total;
    // While the store fails a move is kept in memory, told to nobody; the
    // seat hears why nothing follows, and need not send it again. (A
    // store that fails in this move's own flush tells its seats there.)
    const bool failing = keeper_.trouble().has_value();
    settle(*h);
    if (failing)
        connections_.error(
            c, ErrorCode::unavailable,
            "the server cannot store moves just now: your move is kept, and what it caused comes once stored");
}

void Hub::end(HeldMatch& h, const char* why) {
    log_(Matches::describe(h) + " ended: " + why);
    // Stored after the match's last moves, with them or, while the store
    // fails, once it works again.
    keeper_.add_finish(h.match->id());
    forget(h);
    keeper_.schedule();
}

void Hub::forget(HeldMatch& h) {
    const Matches::Forgotten gone = matches_.forget(h);
    for (const Seat s : all_seats(kMatchSeats))
        if (Connection* c = connections_.find(gone.clients[s])) c->match.clear();
    if (!gone.address.empty()) limits_.match_gone(gone.address);
}

void Hub::settle(HeldMatch& h) {
    update(h);
    // Last: a flush may rebuild the match, or forget it, when another
    // process moved first.
    keeper_.schedule();
}

void Hub::update(HeldMatch& h) {
    ServerMatch& sm = *h.match;
    // Stored before anything is sent: a seat never sees what a restart would lose.
    if (auto entries = sm.take_log(); !entries.empty()) {
        const std::size_t base = sm.log_size() - entries.size();
        keeper_.add_entries(sm.id(), base, std::move(entries));
    }
    bool new_turn = false;
    for (const Seat s : all_seats(kMatchSeats)) {
        const Connection* c = connections_.find(h.client[s]);
        for (const ToSeat& m : sm.take_outbox(s)) {
            new_turn = new_turn || std::holds_alternative<to_seat::Turn>(m);
            if (c) keeper_.add_message(c->id, sm.id(), encode(m), std::holds_alternative<to_seat::Error>(m));
        }
    }
    matches_.moved(h, new_turn);
    if (sm.given_up()) return end(h, "given up");
    matches_.rest(h);
    matches_.think(h);
}

void Hub::computer_answer(const std::string& id, std::size_t at, int place) {
    if (HeldMatch* h = matches_.find(id); h && matches_.answered(*h, at, place, metrics_)) settle(*h);
}

std::size_t Hub::restore() {
    // A store that cannot be written at the start is waited for: the
    // server serves meanwhile, refusing what needs the store.
    try {
        keeper_.store().check();
    } catch (const StoreError& e) {
        keeper_.failed(e.what());
        restore_due_ = true;
        return 0;
    }
    if (news_) {
        log_("matches are taken from the shared store as their seats come back");
        return 0;
    }
    std::size_t n = 0;
    std::vector<StoredMatch> open;
    try {
        open = keeper_.store().open_matches();
    } catch (const StoreError& e) {
        keeper_.failed(e.what());
        restore_due_ = true;
        return 0;
    }
    for (StoredMatch& stored : open) {
        HeldMatch* h = matches_.adopt(std::move(stored), false);
        if (!h) continue;
        ++n;
        settle(*h);  // a computer whose turn it was thinks again
    }
    if (n) log_(std::to_string(n) + " matches restored from the store");
    return n;
}

}  // namespace velvaro::server
