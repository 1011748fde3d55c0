// The hub's seats: hello and tokens, a seat taken again from another
// connection or another process, and a seat that goes away.
#include <utility>

#include "server/hub.h"
#include "server/secrets.h"

namespace velvaro::server {

void Hub::hello(Connection& c, const from_seat::Hello& m) {
    if (c.said_hello) return connections_.error(c, ErrorCode::bad_protocol, "hello comes once, as the first message");
    if (m.protocol != kProtocolVersion)
        return connections_.error(c, ErrorCode::bad_protocol, "this server speaks protocol 1 only");
    if (m.name) c.name = *m.name;
    if (m.token) return resume(c, *m.token);
    const std::string token = new_token();
    c.token_digest = token_digest(token);
    c.said_hello = true;
    connections_.send(c, to_seat::Welcome{kProtocolVersion, token});
}

void Hub::resume(Connection& c, const std::string& token) {
    if (!limits_.guess_allowed(c.address, now_()))
        return connections_.error(c, ErrorCode::rate_limited, "too many wrong tokens: wait a minute");
    // The seat's state may hold moves not stored yet, or be in the store only.
    if (refused_for_store(c)) return;
    const std::string digest = token_digest(token);
    std::optional<std::pair<std::string, Seat>> held_seat;
    if (const auto* t = matches_.token(digest)) held_seat = *t;
    HeldMatch* h = held_seat ? matches_.find(held_seat->first) : nullptr;
    bool taken_up = false;
    if (!h && news_) {
        // The seat's match lives in the store; maybe held here for its other seat.
        if (std::optional<StoredMatch> stored = news_->store().find_by_token(digest)) {
            const std::string id = stored->record.id;
            const Seat s = stored->record.token_digests[Seat{0}] == digest ? Seat{0} : Seat{1};
            h = matches_.find(id);
            if (!h) {
                h = matches_.adopt(std::move(*stored), true);
                taken_up = h != nullptr;
            }
            if (h) {
                matches_.seat_token(digest, id, s);
                held_seat = std::make_pair(id, s);
            }
        }
    }
    if (!h) {
        limits_.wrong_guess(c.address, now_());
        return connections_.error(c, ErrorCode::bad_token, "that token holds no seat here: say hello without one");
    }
    const Seat side = held_seat->second;
    c.said_hello = true;
    c.token_digest = digest;
    c.name = h->match->record().names[side];
    // A seat taken again from a new connection leaves the old one.
    if (const std::uint64_t old = h->client[side]; old != 0 && old != c.id) {
        if (Connection* o = connections_.find(old)) {
            o->match.clear();
            o->peer->say_on_close("This seat was taken in another window");
        }
        drop(old, true);
    }
    // What the seat is told must be stored already. With a shared store
    // the flush may find the match moved on, or ended, by another process.
    const std::string match_id = held_seat->first;
    flush();
    if (keeper_.trouble()) {
        c.said_hello = false;
        refused_for_store(c);
        return;
    }
    h = matches_.find(match_id);
    if (!h) {
        c.said_hello = false;
        return connections_.error(c, ErrorCode::bad_token, "that token's match has ended: say hello without one");
    }
    connections_.send(c, to_seat::Welcome{kProtocolVersion, token});
    seat_client(*h, side, c);
    // Held here now: a seat away on another process is back for its seat
    // there (said again once a failing store works again).
    if (news_) {
        try {
            news_->store().seat_here(match_id, side);
        } catch (const StoreError& e) {
            keeper_.failed(e.what());
        }
    }
    const ServerMatch& sm = *h->match;
    if (!sm.started()) {
        connections_.send(c, to_seat::Created{sm.id(), sm.record().code});
        return;
    }
    matches_.wake_clock(*h, side);
    for (const ToSeat& msg : sm.resume_messages(side, matches_.clock_left(*h))) connections_.send(c, msg);
    const bool was_away = h->away_since[side] >= 0;
    h->away_since[side] = -1;
    if (was_away) {
        log_(Matches::describe(*h) + ": " + c.name + " came back");
        tell(h->client[other(side)], to_seat::OtherBack{});
    }
    // The state says nothing of the other seat: one that is away is told
    // as it would have been had this seat stayed (after a restart, both are).
    if (h->away_since[other(side)] >= 0) connections_.send(c, to_seat::OtherLeft{});
    if (taken_up) log_(Matches::describe(*h) + " taken up from the store: " + c.name + " came back");
    // A computer whose turn it is thinks now that its match has a seat again.
    if (taken_up || (was_away && sm.against_computer())) settle(*h);
}

void Hub::seat_client(HeldMatch& h, Seat side, Connection& c) {
    h.client[side] = c.id;
    c.match = h.match->id();
    c.side = side;
}

void Hub::leave_seat(HeldMatch& h, Seat side) {
    h.client[side] = 0;
    // The other processes hear of it, and find out when it has been away
    // too long (from the sweep that finds this backend gone, if the store
    // fails now).
    if (news_ && !keeper_.trouble()) {
        try {
            news_->store().seat_away(h.match->id(), side, wall_());
        } catch (const StoreError& e) {
            keeper_.failed(e.what());
        }
    }
    // With a shared store, a match nobody plays here leaves memory: its
    // seats may come back to any process, which takes it from the store.
    if (news_ && h.client[other(side)] == 0) return forget(h);
    h.away_since[side] = now_();
    // A draining server closes every connection: one line says so, not one a seat.
    if (!draining_) log_(Matches::describe(h) + ": " + h.match->record().names[side] + " dropped");
    tell(h.client[other(side)], to_seat::OtherLeft{});
    matches_.rest(h);
}

}  // namespace velvaro::server
