// The hub's connections (frames in, messages out, the rate limit), its
// clock's tick, and what its store's parts ask of it.
#include "server/hub.h"

#include <chrono>
#include <utility>
#include <variant>

#include "play/codec.h"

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
    : options_(std::move(options)), now_(std::move(now)), wall_(now_), shuffle_(shuffle), log_(std::move(log)),
      connections_(options_, metrics_), limits_(options_), matches_(options_, thinker, shuffle, now_, log_),
      keeper_(store, now_, log_, metrics_, *this) {
    matches_.on_answer([this](const std::string& id, std::size_t at, int place) { computer_answer(id, at, place); });
    if (SharedStore* shared = store.shared())
        news_ = std::make_unique<OtherProcesses>(options_, *shared, matches_, keeper_, now_, log_,
                                                 static_cast<OtherProcesses::Routes&>(*this));
}

Hub::~Hub() = default;

Metrics Hub::metrics() const {
    Metrics m = metrics_;
    m.connections = static_cast<std::int64_t>(connections_.size());
    m.matches = static_cast<std::int64_t>(matches_.size());
    return m;
}

void Hub::drain() {
    draining_ = true;
    flush();
    if (keeper_.trouble() && keeper_.matches_waiting() > 0)
        log_("the moves of " + std::to_string(keeper_.matches_waiting()) +
             " matches could not be stored: they were told to nobody, and their seats resume before them");
}

// --- Connections.

std::uint64_t Hub::open(Peer& peer, const std::string& address) { return connections_.open(peer, address, now_()); }

void Hub::drop(std::uint64_t id, bool close_peer) {
    const std::unique_ptr<Connection> c = connections_.remove(id);
    if (!c) return;
    if (HeldMatch* h = c->match.empty() ? nullptr : matches_.find(c->match); h && h->client[c->side] == id)
        leave_seat(*h, c->side);
    if (close_peer) c->peer->close();
}

void Hub::too_long(std::uint64_t id) {
    if (Connection* c = connections_.find(id)) {
        connections_.error(*c, ErrorCode::too_long, "a message may hold at most 4096 bytes");
        drop(id, true);
    }
}

void Hub::receive(std::uint64_t id, std::string_view text) {
    Connection* c = connections_.find(id);
    if (!c) return;
    const auto started = std::chrono::steady_clock::now();
    connections_.fill(*c, now_());
    if (text.size() > kMaxMessageBytes) {
        too_long(id);
        return;
    }
    const Decoded<FromSeat> d = decode_from_seat(text);
    // What floods is counted: a seat that answers at once, and asks for a
    // hint before each play, sends many messages in a match against a
    // quick computer, each of them moving the match on.
    if (!d || !in_course(*c, *d.message)) {
        switch (connections_.charge(*c)) {
        case Connections::Rate::taken: break;
        case Connections::Rate::flooding:
            log_("closed a connection from " + c->address + " that kept flooding");
            drop(id, true);
            return;
        case Connections::Rate::refused:
            connections_.error(*c, ErrorCode::rate_limited, "too many messages: slow down");
            turn_again(*c);
            return;
        }
    }
    if (!d) {
        connections_.send(*c, to_seat::Error{d.error});
        return;
    }
    if (std::holds_alternative<from_seat::Play>(*d.message)) keeper_.play_read(started);
    try {
        dispatch(*c, *d.message);
    } catch (const StoreError& e) {
        // A store read or write that the message needed failed: the seat
        // hears so and may ask again; nothing was changed for it.
        keeper_.failed(e.what());
        if (Connection* again = connections_.find(id)) refused_for_store(*again);
    }
    keeper_.plays_done_if_idle();
}

bool Hub::in_course(Connection& c, const FromSeat& m) {
    const HeldMatch* h = c.match.empty() ? nullptr : matches_.find(c.match);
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

void Hub::turn_again(Connection& c) {
    const HeldMatch* h = c.match.empty() ? nullptr : matches_.find(c.match);
    if (!h || !h->match->started() || h->match->awaited() != c.side) return;
    for (const ToSeat& m : h->match->resume_messages(c.side, matches_.clock_left(*h)))
        if (std::holds_alternative<to_seat::Turn>(m)) connections_.send(c, m);
}

void Hub::dispatch(Connection& c, const FromSeat& message) {
    if (const auto* h = std::get_if<from_seat::Hello>(&message)) return hello(c, *h);
    if (!c.said_hello) return connections_.error(c, ErrorCode::bad_protocol, "say hello first");
    std::visit(Overloaded{
                   [&](const from_seat::Hello&) {},
                   [&](const from_seat::Create& m) { create(c, m); },
                   [&](const from_seat::Join& m) { join(c, m); },
                   [&](const from_seat::Ping&) { connections_.send(c, to_seat::Pong{}); },
                   [&](const from_seat::AskHint&) { hint(c); },
                   [&](const auto&) { match_move(c, message); },
               },
               message);
}

bool Hub::refused_for_store(Connection& c) {
    if (!keeper_.trouble()) return false;
    connections_.error(c, ErrorCode::unavailable,
                       "the server cannot store moves just now: nothing is lost, try again in a moment");
    return true;
}

// --- Time.

void Hub::tick() {
    const std::int64_t now = now_();
    keeper_.retry_if_due();
    if (!keeper_.trouble()) {
        try {
            const std::int64_t wall = wall_();
            if (news_) news_->sweep_if_due(wall);
            keeper_.prune_if_due(wall, options_.keep_finished_ms);
        } catch (const StoreError& e) {
            keeper_.failed(e.what());
        }
    }
    for (const std::uint64_t id : connections_.silent(now)) drop(id, true);
    // While the store fails no move can be stored: the move clocks and the
    // seats' resume time stand still (each gets the outage back after it).
    if (keeper_.trouble()) return;

    const std::vector<std::string> out_of_time = matches_.out_of_time(now);
    // With a shared store a seat away from here may play on another
    // process: the clock alone moves for it.
    const std::vector<std::string> gone = news_ ? std::vector<std::string>() : matches_.gone(now);
    for (const std::string& id : out_of_time)
        if (HeldMatch* h = matches_.find(id); h && matches_.play_for_late(*h, metrics_)) settle(*h);
    for (const std::string& id : gone) {
        HeldMatch* h = matches_.find(id);
        if (!h) continue;
        ServerMatch& sm = *h->match;
        const std::optional<Seat> away = matches_.gone_side(*h, now);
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

// --- What the store's parts ask.

void Hub::tell(std::uint64_t client, const ToSeat& message) {
    if (Connection* c = connections_.find(client)) connections_.send(*c, message);
}

void Hub::deliver(std::uint64_t client, const std::string& text, bool is_error) {
    if (Connection* c = connections_.find(client)) connections_.send_text(*c, text, is_error);
}

void Hub::warn(std::uint64_t client) {
    if (Connection* c = connections_.find(client))
        connections_.error(*c, ErrorCode::unavailable,
                           "the server cannot store moves just now: the last move is kept, and what it caused comes "
                           "once stored");
}

void Hub::moved_first(const Store::Append& refused) {
    if (news_) news_->moved_first(refused);
}

void Hub::store_back(std::int64_t down) {
    // The clocks stood still: each gets back the time the outage took.
    matches_.shift_clocks(down);
    try {
        // A connection opened again is another backend: the seats held
        // here are claimed again, before the others' sweeps find them away.
        if (news_) news_->claim_seats_here();
    } catch (const StoreError& e) {
        return keeper_.failed(e.what());
    }
    // Notices heard meanwhile were not read: each match catches up.
    catch_up_all();
    if (restore_due_ && !keeper_.trouble()) {
        restore_due_ = false;
        restore();
    }
}

}  // namespace velvaro::server
