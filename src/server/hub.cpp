// The hub's connections (frames in, messages out, the rate limit's
// bookkeeping), a match's end, and its clock: silent connections, moves out
// of time and seats gone longer than the resume time.
#include "server/hub.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "play/codec.h"
#include "server/hub_held.h"
#include "server/seat_hint.h"

namespace velvaro::server {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

Hub::Hub(HubOptions options, Store& store, Thinker& thinker, Clock now, Random& shuffle, LogLine log)
    : options_(std::move(options)), store_(store), thinker_(thinker), now_(std::move(now)), wall_(now_),
      shuffle_(shuffle), log_(std::move(log)), shared_(store.shared()) {}

Hub::~Hub() = default;

Metrics Hub::metrics() const {
    Metrics m = metrics_;
    m.connections = static_cast<std::int64_t>(clients_.size());
    m.matches = static_cast<std::int64_t>(matches_.size());
    return m;
}

Hub::Held* Hub::held(const std::string& id) {
    const auto it = matches_.find(id);
    return it == matches_.end() ? nullptr : it->second.get();
}

Hub::Client* Hub::client(std::uint64_t id) {
    const auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : it->second.get();
}

std::string Hub::describe(const MatchRecord& r) {
    return "match " + r.id + " (" + r.names[Seat{0}] + " v " + r.names[Seat{1}] + ")";
}

std::string Hub::describe(const Held& h) const { return describe(h.match->record()); }

// --- Connections.

std::uint64_t Hub::open(Peer& peer, const std::string& address) {
    int& count = per_address_[address];
    if (count >= options_.per_address) {
        ++metrics_.refused_connections_total;
        return 0;
    }
    ++count;
    auto c = std::make_unique<Client>();
    c->id = next_client_++;
    c->peer = &peer;
    c->address = address;
    c->opened = c->filled_at = now_();
    c->bucket = options_.burst;
    const std::uint64_t id = c->id;
    clients_.emplace(id, std::move(c));
    ++metrics_.connections_total;
    return id;
}

void Hub::closed(std::uint64_t id) { drop(id, false); }

void Hub::drop(std::uint64_t id, bool close_peer) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    std::unique_ptr<Client> c = std::move(it->second);
    clients_.erase(it);
    if (--per_address_[c->address] <= 0) per_address_.erase(c->address);
    if (Held* h = c->match.empty() ? nullptr : held(c->match); h && h->client[c->side] == id) leave_seat(*h, c->side);
    if (close_peer) c->peer->close();
}

void Hub::leave_seat(Held& h, Seat side) {
    h.client[side] = 0;
    // The other processes hear of it, and find out when it has been away
    // too long (from the sweep that finds this backend gone, if the store
    // fails now).
    if (shared_ && !store_trouble_) {
        try {
            store_.seat_away(h.match->id(), side, wall_());
        } catch (const StoreError& e) {
            store_failed(e.what());
        }
    }
    // With a shared store, a match nobody plays here leaves memory: its
    // seats may come back to any process, which takes it from the store.
    if (shared_ && h.client[other(side)] == 0) return forget(h);
    h.away_since[side] = now_();
    // A draining server closes every connection: one line says so, not one a seat.
    if (!draining_) log_(describe(h) + ": " + h.match->record().names[side] + " dropped");
    const Seat o = other(side);
    if (Client* c = client(h.client[o])) send(*c, to_seat::OtherLeft{});
    rest(h);
}

bool Hub::nobody_here(const Held& h) const {
    for (const Seat s : all_seats(kMatchSeats))
        if (!(h.match->against_computer() && s == Seat{1}) && h.away_since[s] < 0) return false;
    return true;
}

void Hub::rest(Held& h) {
    // The clock stops for a seat that is not there to play: it gets its
    // time when it comes back.
    if (const auto side = h.match->awaited(); side && h.deadline >= 0 && h.away_since[*side] >= 0) {
        h.paused_ms = std::max<std::int64_t>(0, h.deadline - now_());
        h.deadline = -1;
    }
    // Nobody to play against: the move being thought is called off, and the
    // computer player is made again when a seat comes back.
    if (!nobody_here(h)) return;
    if (h.thinking && h.think_cancelled) h.think_cancelled->store(true);
    if (h.computer) thinker_.release(std::move(h.computer));
}

void Hub::wake_clock(Held& h, Seat side) {
    if (h.paused_ms < 0 || h.match->awaited() != side) return;
    // A seat that comes back is shown the round before it plays: the first
    // time in a move it has the whole move time again, after that what it
    // had left (a seat that drops again and again gains nothing).
    if (h.away_since[side] >= 0) h.away_in_move_ms += now_() - h.away_since[side];
    const std::int64_t left = h.clock_renewed ? h.paused_ms : options_.move_ms;
    h.clock_renewed = true;
    h.paused_ms = -1;
    h.deadline = now_() + left;
}

void Hub::send(Client& c, const ToSeat& m) {
    if (std::holds_alternative<to_seat::Error>(m)) ++metrics_.errors_total;
    c.peer->send(encode(m));
}

void Hub::error(Client& c, ErrorCode code, std::string message) {
    send(c, to_seat::Error{ProtocolError{code, std::move(message)}});
}

void Hub::too_long(std::uint64_t id) {
    if (Client* c = client(id)) {
        error(*c, ErrorCode::too_long, "a message may hold at most 4096 bytes");
        drop(id, true);
    }
}

void Hub::receive(std::uint64_t id, std::string_view text) {
    Client* c = client(id);
    if (!c) return;
    const auto started = std::chrono::steady_clock::now();
    // The rate limit: a bucket that fills at the steady rate up to the burst.
    const std::int64_t now = now_();
    c->bucket = std::min(options_.burst,
                         c->bucket + static_cast<double>(now - c->filled_at) * options_.messages_per_second / 1000.0);
    c->filled_at = now;
    if (text.size() > kMaxMessageBytes) {
        too_long(id);
        return;
    }
    const Decoded<FromSeat> d = decode_from_seat(text);
    // What floods is counted: a seat that answers at once, and asks for a
    // hint before each play, sends many messages in a match against a
    // quick computer, each of them moving the match on.
    if (!d || !in_course(*c, *d.message)) {
        if (c->bucket < 1) {
            if (++c->refused >= options_.refused_before_close) {
                log_("closed a connection from " + c->address + " that kept flooding");
                drop(id, true);
            } else {
                error(*c, ErrorCode::rate_limited, "too many messages: slow down");
                turn_again(*c);
            }
            return;
        }
        c->bucket -= 1;
    }
    if (!d) {
        send(*c, to_seat::Error{d.error});
        return;
    }
    if (std::holds_alternative<from_seat::Play>(*d.message)) plays_read_.push_back(started);
    try {
        dispatch(*c, *d.message);
    } catch (const StoreError& e) {
        // A store read or write that the message needed failed: the seat
        // hears so and may ask again; nothing was changed for it.
        store_failed(e.what());
        if (Client* again = client(id)) refused_for_store(*again);
    }
    // A play that stored nothing (refused, or out of any match) is done now.
    if (!flush_due_ && unstored_.empty() && unsent_.empty()) plays_done();
}

bool Hub::in_course(Client& c, const FromSeat& m) {
    const Held* h = c.match.empty() ? nullptr : held(c.match);
    if (!c.said_hello || !h || !h->match->started()) return false;
    const ServerMatch& sm = *h->match;
    const bool my_turn = sm.awaited() == c.side;
    if (const auto* play = std::get_if<from_seat::Play>(&m)) {
        if (!my_turn) return false;
        const RoundState& r = sm.session().round().state();
        for (const Move move : r.legal_moves())
            if (r.card_at(c.side, move.place) == play->card) return true;
        return false;
    }
    std::size_t* once = nullptr;
    if (std::holds_alternative<from_seat::AskHint>(m) && my_turn) once = &c.hint_at;
    if (std::holds_alternative<from_seat::Next>(m) && (sm.over() || sm.session().round().over())) once = &c.next_at;
    if (!once || *once == sm.log_size()) return false;
    *once = sm.log_size();
    return true;
}

void Hub::turn_again(Client& c) {
    const Held* h = c.match.empty() ? nullptr : held(c.match);
    if (!h || !h->match->started() || h->match->awaited() != c.side) return;
    std::optional<std::int64_t> clock;
    if (h->deadline >= 0) clock = std::max<std::int64_t>(0, h->deadline - now_());
    for (const ToSeat& m : h->match->resume_messages(c.side, clock))
        if (std::holds_alternative<to_seat::Turn>(m)) send(c, m);
}

void Hub::dispatch(Client& c, const FromSeat& message) {
    if (const auto* h = std::get_if<from_seat::Hello>(&message)) return hello(c, *h);
    if (!c.said_hello) return error(c, ErrorCode::bad_protocol, "say hello first");
    std::visit(Overloaded{
                   [&](const from_seat::Hello&) {},
                   [&](const from_seat::Create& m) { create(c, m); },
                   [&](const from_seat::Join& m) { join(c, m); },
                   [&](const from_seat::Ping&) { send(c, to_seat::Pong{}); },
                   [&](const from_seat::AskHint&) { hint(c); },
                   [&](const auto&) { match_move(c, message); },
               },
               message);
}

void Hub::end(Held& h, const char* why) {
    log_(describe(h) + " ended: " + why);
    // Stored after the match's last moves, with them or, while the store
    // fails, once it works again.
    unfinished_.push_back(h.match->id());
    forget(h);
    if (!defer_) {
        flush();
    } else if (!flush_due_) {
        flush_due_ = true;
        defer_([this] { flush(); });
    }
}

void Hub::forget(Held& h) {
    const std::string id = h.match->id();
    for (const Seat s : all_seats(kMatchSeats)) {
        if (Client* c = client(h.client[s])) c->match.clear();
        if (const std::string& digest = h.match->record().token_digests[s]; !digest.empty()) tokens_.erase(digest);
    }
    if (!h.match->record().code.empty()) codes_.erase(h.match->record().code);
    if (h.computer) thinker_.release(std::move(h.computer));
    if (!h.address.empty())
        if (const auto it = matches_by_address_.find(h.address); it != matches_by_address_.end() && --it->second <= 0)
            matches_by_address_.erase(it);
    matches_.erase(id);
}

// --- Time.

void Hub::tick() {
    const std::int64_t now = now_();
    if (store_trouble_ && now >= store_retry_at_) retry_store();
    keep_store();
    std::vector<std::uint64_t> silent;
    for (const auto& [id, c] : clients_)
        if (!c->said_hello && now - c->opened >= options_.hello_ms) silent.push_back(id);
    for (const std::uint64_t id : silent) drop(id, true);
    // While the store fails no move can be stored: the move clocks and the
    // seats' resume time stand still (each gets the outage back after it).
    if (store_trouble_) return;

    // The seat of h away for the resume time or longer (the computer's, if
    // both are); the awaited seat's earlier absences in this move count too.
    const auto gone_side = [&](const Held& h) {
        std::optional<Seat> away;
        const std::optional<Seat> awaited = h.match->awaited();
        for (const Seat s : all_seats(kMatchSeats)) {
            const std::int64_t before = awaited == s ? h.away_in_move_ms : 0;
            if (h.away_since[s] >= 0 && now - h.away_since[s] + before >= options_.resume_ms) away = s;
        }
        return away;
    };
    std::vector<std::string> out_of_time, gone;
    for (const auto& [id, h] : matches_) {
        if (h->deadline >= 0 && now >= h->deadline) out_of_time.push_back(id);
        // With a shared store a seat away from here may play on another
        // process: the clock alone moves for it.
        if (!shared_ && gone_side(*h)) gone.push_back(id);
    }
    for (const std::string& id : out_of_time) {
        Held* h = held(id);
        const std::optional<Seat> side = h ? h->match->awaited() : std::nullopt;
        if (!side) continue;
        const int card = standard_card(*h->match, *side, shuffle_);
        log_(describe(*h) + ": " + h->match->record().names[*side] + " out of time, card " + std::to_string(card) +
             " played for them");
        if (!h->match->move(*side, from_seat::Play{card}, true)) {
            ++metrics_.moves_total;
            ++metrics_.auto_moves_total;
        }
        settle(*h);
    }
    for (const std::string& id : gone) {
        Held* h = held(id);
        if (!h) continue;
        ServerMatch& sm = *h->match;
        const std::optional<Seat> away = gone_side(*h);
        if (!away) continue;
        const bool stayed = sm.against_computer() || h->client[other(*away)] != 0;
        if (sm.started() && !sm.over() && stayed) {
            // The match goes to the seat that stayed.
            sm.move(*away, from_seat::Leave{});
            settle(*h);
        } else {
            end(*h, "its seats did not come back");
        }
    }
}

}  // namespace velvaro::server
