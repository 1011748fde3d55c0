#include "server/hub.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "opponent/standard_opponent.h"
#include "play/codec.h"
#include "server/seat_hint.h"
#include "server/secrets.h"

namespace velvaro::server {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

struct Hub::Client {
    std::uint64_t id = 0;
    Peer* peer = nullptr;
    std::string address;
    std::int64_t opened = 0;
    bool said_hello = false;
    std::string name = "Player";
    std::string token_digest;
    // Token bucket of the rate limit.
    double bucket = 0;
    std::int64_t filled_at = 0;
    int refused = 0;
    // The seat it holds, if any.
    std::string match;
    Side side = Side::human;
};

struct Hub::Held {
    std::unique_ptr<ServerMatch> match;
    std::array<std::uint64_t, 2> client{};           // 0: nobody connected there
    std::array<std::int64_t, 2> away_since{-1, -1};  // -1: here (or a computer)
    std::int64_t deadline = -1;                      // the awaited side's move clock
    std::shared_ptr<Opponent> computer;
    bool thinking = false;
    // The plays made in the round of the computer's last view: fewer in a
    // view means a new round, which the player is told of.
    int plays_seen = 0;
};

Hub::Hub(HubOptions options, Store& store, Thinker& thinker, Clock now, Random& shuffle, LogLine log)
    : options_(std::move(options)), store_(store), thinker_(thinker), now_(std::move(now)), wall_(now_),
      shuffle_(shuffle), log_(std::move(log)), shared_(store.shared()) {}

Hub::~Hub() = default;

Hub::Held* Hub::held(const std::string& id) {
    const auto it = matches_.find(id);
    return it == matches_.end() ? nullptr : it->second.get();
}

Hub::Client* Hub::client(std::uint64_t id) {
    const auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : it->second.get();
}

std::string Hub::describe(const Held& h) const {
    const MatchRecord& r = h.match->record();
    return "match " + r.id + " (" + r.names[0] + " v " + r.names[1] + ")";
}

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
    ++metrics_.connections;
    ++metrics_.connections_total;
    return id;
}

void Hub::closed(std::uint64_t id) { drop(id, false); }

void Hub::drop(std::uint64_t id, bool close_peer) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    std::unique_ptr<Client> c = std::move(it->second);
    clients_.erase(it);
    --metrics_.connections;
    if (--per_address_[c->address] <= 0) per_address_.erase(c->address);
    if (Held* h = c->match.empty() ? nullptr : held(c->match); h && h->client[seat(c->side)] == id) leave_seat(*h, c->side);
    if (close_peer) c->peer->close();
}

void Hub::leave_seat(Held& h, Side side) {
    h.client[seat(side)] = 0;
    // The other processes hear of it, and find out when it has been away too long.
    if (shared_) store_.seat_away(h.match->id(), side, wall_());
    // With a shared store, a match nobody plays here leaves memory: its
    // seats may come back to any process, which takes it from the store.
    if (shared_ && h.client[seat(other(side))] == 0) return forget(h);
    h.away_since[seat(side)] = now_();
    // A draining server closes every connection: one line says so, not one a seat.
    if (!draining_) log_(describe(h) + ": " + h.match->record().names[seat(side)] + " dropped");
    const Side o = other(side);
    if (Client* c = client(h.client[seat(o)])) send(*c, to_seat::OtherLeft{});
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
    if (c->bucket < 1) {
        if (++c->refused >= options_.refused_before_close) {
            log_("closed a connection from " + c->address + " that kept flooding");
            drop(id, true);
        } else {
            error(*c, ErrorCode::rate_limited, "too many messages: slow down");
        }
        return;
    }
    c->bucket -= 1;
    if (text.size() > kMaxMessageBytes) {
        too_long(id);
        return;
    }
    const Decoded<FromSeat> d = decode_from_seat(text);
    if (!d) {
        send(*c, to_seat::Error{d.error});
        return;
    }
    const bool is_play = std::holds_alternative<from_seat::Play>(*d.message);
    dispatch(*c, *d.message);
    if (is_play)
        metrics_.observe(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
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

// --- Seats.

bool Hub::guess_allowed(const std::string& address) {
    const auto it = guesses_.find(address);
    if (it == guesses_.end()) return true;
    if (now_() - it->second.since >= 60'000) {
        guesses_.erase(it);
        return true;
    }
    return it->second.count < options_.guesses_per_minute;
}

void Hub::wrong_guess(const std::string& address) {
    Guesses& g = guesses_[address];
    if (g.count == 0) g.since = now_();
    ++g.count;
}

void Hub::hello(Client& c, const from_seat::Hello& m) {
    if (c.said_hello) return error(c, ErrorCode::bad_protocol, "hello comes once, as the first message");
    if (m.protocol != kProtocolVersion)
        return error(c, ErrorCode::bad_protocol, "this server speaks protocol 1 only");
    if (m.name) c.name = *m.name;
    if (!m.token) {
        const std::string token = new_token();
        c.token_digest = token_digest(token);
        c.said_hello = true;
        return send(c, to_seat::Welcome{kProtocolVersion, token});
    }
    if (!guess_allowed(c.address)) return error(c, ErrorCode::rate_limited, "too many wrong tokens: wait a minute");
    const std::string digest = token_digest(*m.token);
    auto seat_it = tokens_.find(digest);
    Held* h = seat_it == tokens_.end() ? nullptr : held(seat_it->second.first);
    bool taken_up = false;
    if (!h && shared_) {
        // The seat's match lives in the store; maybe held here for its other seat.
        if (std::optional<StoredMatch> stored = store_.find_by_token(digest)) {
            const std::string id = stored->record.id;
            const Side s = stored->record.token_digests[0] == digest ? Side::human : Side::computer;
            h = held(id);
            if (!h) {
                h = adopt(std::move(*stored));
                taken_up = h != nullptr;
            }
            if (h) seat_it = tokens_.insert_or_assign(digest, std::make_pair(id, s)).first;
        }
    }
    if (!h) {
        wrong_guess(c.address);
        return error(c, ErrorCode::bad_token, "that token holds no seat here: say hello without one");
    }
    const Side side = seat_it->second.second;
    c.said_hello = true;
    c.token_digest = digest;
    c.name = h->match->record().names[seat(side)];
    // A seat taken again from a new connection leaves the old one.
    if (const std::uint64_t old = h->client[seat(side)]; old != 0 && old != c.id) {
        if (Client* o = client(old)) o->match.clear();
        drop(old, true);
    }
    // What the seat is told must be stored already. With a shared store
    // the flush may find the match moved on, or ended, by another process.
    const std::string match_id = seat_it->second.first;
    flush();
    h = held(match_id);
    if (!h) {
        c.said_hello = false;
        return error(c, ErrorCode::bad_token, "that token's match has ended: say hello without one");
    }
    send(c, to_seat::Welcome{kProtocolVersion, *m.token});
    seat_client(*h, side, c);
    // Held here now: a seat away on another process is back for its seat there.
    if (shared_) store_.seat_here(match_id, side);
    const ServerMatch& sm = *h->match;
    if (!sm.started()) {
        send(c, to_seat::Created{sm.id(), sm.record().code});
        return;
    }
    std::optional<std::int64_t> clock;
    if (h->deadline >= 0) clock = std::max<std::int64_t>(0, h->deadline - now_());
    for (const ToSeat& msg : sm.resume_messages(side, clock)) send(c, msg);
    const bool was_away = h->away_since[seat(side)] >= 0;
    h->away_since[seat(side)] = -1;
    if (was_away) {
        log_(describe(*h) + ": " + c.name + " came back");
        if (Client* o = client(h->client[seat(other(side))])) send(*o, to_seat::OtherBack{});
    }
    if (taken_up) {
        log_(describe(*h) + " taken up from the store: " + c.name + " came back");
        settle(*h);  // a computer whose turn it is thinks here now
    }
}

void Hub::seat_client(Held& h, Side side, Client& c) {
    h.client[seat(side)] = c.id;
    c.match = h.match->id();
    c.side = side;
}

void Hub::create(Client& c, const from_seat::Create& m) {
    if (draining_) return error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty()) return error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    const bool against_friend = m.opponent == "friend";
    if (!against_friend && std::find(options_.computers.begin(), options_.computers.end(), m.opponent) ==
                               options_.computers.end()) {
        std::string names = "\"friend\"";
        for (const std::string& name : options_.computers) names += ", \"" + name + "\"";
        return error(c, ErrorCode::bad_json, "\"opponent\" is one of " + names);
    }
    if (is_engine(m.opponent) && engines_running() >= static_cast<std::size_t>(options_.max_engines))
        return error(c, ErrorCode::match_full,
                     "every seat of the engine players is taken (" + std::to_string(options_.max_engines) +
                         " at once): try again later, or play \"standard\"");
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
            while (codes_.count(r.code));
        }
        if (store_.create(r)) break;
        if (tries == 20) return error(c, ErrorCode::match_full, "no free match code now: try again later");
        r.id = new_match_id();
    }
    auto h = std::make_unique<Held>();
    h->match = std::make_unique<ServerMatch>(r, shuffle_);
    if (!against_friend) make_computer(*h);
    Held& ref = *h;
    matches_.emplace(r.id, std::move(h));
    ++metrics_.matches;
    ++metrics_.matches_total;
    tokens_[c.token_digest] = {r.id, Side::human};
    seat_client(ref, Side::human, c);
    send(c, to_seat::Created{r.id, r.code});
    if (against_friend) {
        codes_[r.code] = r.id;
        log_(describe(ref) + " created; code " + r.code);
        return;
    }
    log_(describe(ref) + " started");
    ref.match->start(shuffle_.below(2) == 0 ? Side::human : Side::computer);
    settle(ref);
}

void Hub::join(Client& c, const from_seat::Join& m) {
    if (draining_) return error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty()) return error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    if (!guess_allowed(c.address)) return error(c, ErrorCode::rate_limited, "too many wrong codes: wait a minute");
    const std::string code = normal_code(m.code);
    const auto it = codes_.find(code);
    Held* h = it == codes_.end() ? nullptr : held(it->second);
    if (!h && shared_) {
        // Created on another process: the match is taken from the store.
        if (std::optional<StoredMatch> stored = store_.find_by_code(code)) {
            h = held(stored->record.id);
            if (!h) h = adopt(std::move(*stored));
        }
    }
    if (!h) {
        wrong_guess(c.address);
        return error(c, ErrorCode::bad_code, "no match waits with that code");
    }
    ServerMatch& sm = *h->match;
    // Two processes may seat a friend at once: the store keeps the first.
    if (sm.started() || !sm.record().token_digests[1].empty() || !store_.claim_seat(sm.id(), c.name, c.token_digest)) {
        if (shared_ && !h->client[0] && !h->client[1]) forget(*h);
        return error(c, ErrorCode::match_full, "that match has both its players");
    }
    sm.record().names[1] = c.name;
    sm.record().token_digests[1] = c.token_digest;
    codes_.erase(code);
    tokens_[c.token_digest] = {sm.id(), Side::computer};
    seat_client(*h, Side::computer, c);
    // The names match_start gives are the session's; it was made before the friend came.
    auto fresh = std::make_unique<ServerMatch>(sm.record(), shuffle_);
    h->match = std::move(fresh);
    log_(describe(*h) + " started");
    h->match->start(shuffle_.below(2) == 0 ? Side::human : Side::computer);
    settle(*h);
}

void Hub::hint(Client& c) {
    const Held* h = c.match.empty() ? nullptr : held(c.match);
    if (!h) return error(c, ErrorCode::no_match, "you are in no match: create one or join one");
    send(c, hint_for(*h->match, c.side, shuffle_));
}

void Hub::match_move(Client& c, const FromSeat& m) {
    Held* h = c.match.empty() ? nullptr : held(c.match);
    if (!h) return error(c, ErrorCode::no_match, "you are in no match: create one or join one");
    if (!h->match->started()) {
        if (!std::holds_alternative<from_seat::Leave>(m))
            return error(c, ErrorCode::no_match, "the match waits for a friend to join");
        return end(*h, "given up before a friend came");
    }
    const bool play = std::holds_alternative<from_seat::Play>(m);
    if (h->match->move(c.side, m)) {
        settle(*h);  // sends the error
        return;
    }
    if (play) ++metrics_.moves_total;
    settle(*h);
}

void Hub::settle(Held& h) {
    update(h);
    // Last: a flush may rebuild the match, or forget it, when another
    // process moved first.
    if (!defer_) {
        flush();
    } else if (!flush_due_) {
        flush_due_ = true;
        defer_([this] { flush(); });
    }
}

void Hub::update(Held& h) {
    ServerMatch& sm = *h.match;
    // Stored before anything is sent: a seat never sees what a restart would lose.
    if (auto entries = sm.take_log(); !entries.empty()) {
        // One append a match a commit, after the entries the store held before.
        const auto [at, first] = unstored_at_.try_emplace(sm.id(), unstored_.size());
        if (first) {
            unstored_.push_back({sm.id(), sm.log_size() - entries.size(), std::move(entries)});
        } else {
            auto& waiting = unstored_[at->second].entries;
            waiting.insert(waiting.end(), entries.begin(), entries.end());
        }
    }
    std::optional<Side> awaited = sm.awaited();
    bool new_turn = false;
    for (const Side s : {Side::human, Side::computer}) {
        std::vector<ToSeat> out = sm.take_outbox(s);
        Client* c = client(h.client[seat(s)]);
        for (ToSeat& m : out) {
            if (auto* t = std::get_if<to_seat::Turn>(&m)) {
                t->clock_ms = options_.move_ms;
                new_turn = true;
            }
            if (c) unsent_.push_back({c->id, sm.id(), encode(m)});
        }
    }
    const bool computer_turn = sm.against_computer() && awaited == Side::computer;
    if (new_turn) h.deadline = now_() + options_.move_ms;
    if (!awaited || computer_turn) h.deadline = -1;
    if (sm.given_up()) return end(h, "given up");
    if (sm.over() && !new_turn) {
        // A decided match waits for both seats' next; its log stays.
    }
    if (h.thinking) return;
    // An engine's program ends with its match; a new match starts another.
    if (sm.over() && h.computer && is_engine(sm.record().opponent)) thinker_.release(std::move(h.computer));
    if (computer_turn) {
        if (!h.computer) make_computer(h);
        PlayerView view = sm.session().round().state().view(Side::computer);
        if (view.plays_made < h.plays_seen) h.computer->new_round();
        h.plays_seen = view.plays_made;
        h.thinking = true;
        const std::string id = sm.id();
        const std::size_t at = sm.log_size();
        thinker_.think(h.computer, view, [this, id, at](int place) { computer_answer(id, at, place); });
    }
}

bool Hub::is_engine(const std::string& name) const {
    return std::find(options_.engines.begin(), options_.engines.end(), name) != options_.engines.end();
}

std::size_t Hub::engines_running() {
    std::erase_if(engine_players_, [](const std::weak_ptr<Opponent>& p) { return p.expired(); });
    return engine_players_.size();
}

void Hub::make_computer(Held& h) {
    const std::string& name = h.match->record().opponent;
    OpponentSettings settings;
    settings.seed = shuffle_.below(1 << 30);
    settings.time_budget_ms = is_engine(name) ? options_.engine_ms : options_.think_ms;
    h.plays_seen = 0;
    // A new match in a session whose engine ended with the last one starts
    // the program again, within the same cap as create.
    if (is_engine(name) && engines_running() >= static_cast<std::size_t>(options_.max_engines)) {
        log_(describe(h) + ": every seat of the engine players is taken, the standard computer plays for " + name);
        h.computer = make_opponent("standard", settings);
        return;
    }
    h.computer = make_opponent(name, settings);
    if (!h.computer) {
        log_(describe(h) + ": no computer player " + name + " here, the standard one plays for it");
        h.computer = make_opponent("standard", settings);
    } else if (is_engine(name)) {
        engine_players_.push_back(h.computer);
    }
}

void Hub::flush() {
    flush_due_ = false;
    std::vector<Store::Append> refused;
    if (!unstored_.empty()) {
        std::vector<Store::Append> batch = std::exchange(unstored_, {});
        unstored_at_.clear();
        const std::vector<std::string> late = store_.append_checked(batch);
        for (Store::Append& a : batch)
            if (std::find(late.begin(), late.end(), a.match) != late.end()) refused.push_back(std::move(a));
    }
    const auto was_refused = [&](const std::string& match) {
        return std::any_of(refused.begin(), refused.end(), [&](const Store::Append& a) { return a.match == match; });
    };
    // What the refused moves caused is not sent: they are tried again below.
    for (const Unsent& u : std::exchange(unsent_, {}))
        if (Client* c = client(u.client); c && (refused.empty() || !was_refused(u.match))) {
            if (u.text.rfind(R"({"type":"error")", 0) == 0) ++metrics_.errors_total;
            c->peer->send(u.text);
        }
    for (const Store::Append& a : refused) moved_first(a);
}

void Hub::moved_first(const Store::Append& refused) {
    Held* h = held(refused.match);
    if (!h || !rebuild(*h, refused.base)) return;
    for (const LogEntry& e : refused.entries) {
        // The clock's plays are not tried again: the other process's clock
        // may have played for that side already.
        switch (e.kind) {
        case LogEntry::Kind::play: h->match->move(e.side, from_seat::Play{e.card}); break;
        case LogEntry::Kind::next: h->match->move(e.side, from_seat::Next{}); break;
        case LogEntry::Kind::leave: h->match->move(e.side, from_seat::Leave{}); break;
        default: break;
        }
    }
    settle(*h);
}

bool Hub::rebuild(Held& h, std::size_t base) {
    std::optional<StoredMatch> stored = store_.load(h.match->id());
    if (!stored) {
        // Ended by another process.
        forget(h);
        return false;
    }
    bool ok = stored->log.size() >= base;
    auto fresh = std::make_unique<ServerMatch>(stored->record, shuffle_);
    if (ok) {
        const auto cut = stored->log.begin() + static_cast<std::ptrdiff_t>(base);
        ok = fresh->replay({stored->log.begin(), cut}) && fresh->catch_up({cut, stored->log.end()});
    }
    if (!ok) {
        log_(describe(h) + " does not replay from the store: left there");
        forget(h);
        return false;
    }
    h.match = std::move(fresh);
    const MatchRecord& r = h.match->record();
    for (const Side s : {Side::human, Side::computer})
        if (!r.token_digests[seat(s)].empty()) tokens_[r.token_digests[seat(s)]] = {r.id, s};
    if (h.match->started() && !r.code.empty()) codes_.erase(r.code);
    return true;
}

void Hub::heard(const std::string& id, std::size_t version) {
    if (!held(id)) return;
    // This process's own moves of the match go first; a clash among them is settled there.
    if (unstored_at_.count(id)) flush();
    Held* h = held(id);
    if (!h || h->match->log_size() >= version) return;
    const std::size_t base = h->match->log_size();
    // A match waiting for its friend is read again whole: the friend's name is in its record.
    if (!h->match->started() || !h->match->catch_up(store_.entries_after(id, base)))
        if (!rebuild(*h, base)) return;
    settle(*h);
}

void Hub::heard_seat(const std::string& id, Side side, bool here) {
    Held* h = held(id);
    // A seat held here was told already (or is held here again).
    if (!h || h->client[seat(side)] != 0) return;
    std::int64_t& away = h->away_since[seat(side)];
    if (here == (away < 0)) return;
    away = here ? -1 : now_();
    Client* o = client(h->client[seat(other(side))]);
    if (!o) return;
    if (here) send(*o, to_seat::OtherBack{});
    else send(*o, to_seat::OtherLeft{});
}

void Hub::heard_end(const std::string& id) {
    // The match's last entries, if it had any, came first and ended it here.
    if (Held* h = held(id)) {
        log_(describe(*h) + " ended by another server: a seat did not come back");
        forget(*h);
    }
}

void Hub::catch_up_all() {
    if (!shared_) return;
    flush();
    std::vector<std::string> ids;
    ids.reserve(matches_.size());
    for (const auto& [id, h] : matches_) ids.push_back(id);
    const auto versions = store_.versions(ids);
    std::unordered_map<std::string, std::size_t> open(versions.begin(), versions.end());
    for (const std::string& id : ids) {
        Held* h = held(id);
        if (!h) continue;
        const auto it = open.find(id);
        if (it == open.end()) {
            heard_end(id);
            continue;
        }
        heard(id, it->second);
    }
}

void Hub::keep_store() {
    const std::int64_t wall = wall_();
    if (shared_ && wall >= next_sweep_) {
        // Each process sweeps once a second; a bounded batch each time.
        next_sweep_ = wall + 1000;
        const std::int64_t before = wall - options_.resume_ms;
        for (const Store::Away& a : store_.sweep_away(wall, before, 100)) end_away(a, before);
    }
    if (wall >= next_prune_) {
        // Small batches often: no call holds the loop for long, and a busy
        // server's finished matches (up to 1.7 million a day) are kept up with.
        next_prune_ = wall + 10'000;
        if (const std::size_t n = store_.prune(wall - options_.keep_finished_ms))
            log_("pruned " + std::to_string(n) + " finished matches from the store");
    }
}

void Hub::end_away(const Store::Away& a, std::int64_t before) {
    std::optional<Side> away;
    bool both = true;
    for (const Side s : {Side::human, Side::computer}) {
        if (const auto& since = a.since[seat(s)]; since && *since < before) away = away ? away : s;
        else both = false;
    }
    if (!away) return;
    // This process's own moves go first.
    flush();
    std::optional<StoredMatch> stored = store_.load(a.match);
    if (!stored) return;
    ServerMatch m(stored->record, shuffle_);
    if (!m.replay(stored->log)) return;
    const std::size_t base = stored->log.size();
    const bool stayed = !both && (m.against_computer() || !a.since[seat(other(*away))]);
    std::vector<LogEntry> entries;
    if (m.started() && !m.over() && stayed) {
        m.move(*away, from_seat::Leave{});
        entries = m.take_log();
    }
    // The store decides which process does it: the others find it done.
    if (!store_.end_away(a.match, base, *away, before, entries)) return;
    log_("match " + a.match + " (" + m.record().names[0] + " v " + m.record().names[1] + ") ended: " +
         m.record().names[seat(*away)] + (entries.empty() ? " did not come back" : " did not come back, the match goes to the seat that stayed"));
    // Held here: the seat that stayed is told (the match then leaves memory).
    if (held(a.match) && !entries.empty()) heard(a.match, base + entries.size());
    if (Held* h = held(a.match)) forget(*h);
}

void Hub::computer_answer(const std::string& id, std::size_t at, int place) {
    Held* h = held(id);
    if (!h) return;
    h->thinking = false;
    ServerMatch& sm = *h->match;
    if (sm.log_size() != at || sm.awaited() != Side::computer) return;
    const int card = sm.session().round().state().card_at(Side::computer, place);
    // A player that stood in for a broken engine made this play: the seats hear it was automatic.
    const bool automatic = h->computer && h->computer->chose_automatically();
    if (!sm.move(Side::computer, from_seat::Play{card}, automatic)) {
        ++metrics_.moves_total;
        if (automatic) ++metrics_.auto_moves_total;
    }
    settle(*h);
}

void Hub::end(Held& h, const char* why) {
    log_(describe(h) + " ended: " + why);
    store_.finish(h.match->id());
    forget(h);
}

void Hub::forget(Held& h) {
    const std::string id = h.match->id();
    for (const Side s : {Side::human, Side::computer}) {
        if (Client* c = client(h.client[seat(s)])) c->match.clear();
        if (const std::string& digest = h.match->record().token_digests[seat(s)]; !digest.empty())
            tokens_.erase(digest);
    }
    if (!h.match->record().code.empty()) codes_.erase(h.match->record().code);
    if (h.computer) thinker_.release(std::move(h.computer));
    matches_.erase(id);
    --metrics_.matches;
}

// --- Time.

void Hub::tick() {
    keep_store();
    const std::int64_t now = now_();
    std::vector<std::uint64_t> silent;
    for (const auto& [id, c] : clients_)
        if (!c->said_hello && now - c->opened >= options_.hello_ms) silent.push_back(id);
    for (const std::uint64_t id : silent) drop(id, true);

    std::vector<std::string> out_of_time, gone;
    for (const auto& [id, h] : matches_) {
        if (h->deadline >= 0 && now >= h->deadline) out_of_time.push_back(id);
        // With a shared store a seat away from here may play on another
        // process: the clock alone moves for it.
        if (shared_) continue;
        for (const Side s : {Side::human, Side::computer})
            if (h->away_since[seat(s)] >= 0 && now - h->away_since[seat(s)] >= options_.resume_ms) gone.push_back(id);
    }
    for (const std::string& id : out_of_time) {
        Held* h = held(id);
        const std::optional<Side> side = h ? h->match->awaited() : std::nullopt;
        if (!side) continue;
        const RoundState& r = h->match->session().round().state();
        const int card = r.card_at(*side, StandardOpponent::choose(r.view(*side), shuffle_));
        log_(describe(*h) + ": " + h->match->record().names[seat(*side)] + " out of time, card " +
             std::to_string(card) + " played for them");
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
        std::optional<Side> away;
        for (const Side s : {Side::human, Side::computer})
            if (h->away_since[seat(s)] >= 0 && now - h->away_since[seat(s)] >= options_.resume_ms) away = s;
        if (!away) continue;
        const bool stayed = sm.against_computer() || h->client[seat(other(*away))] != 0;
        if (sm.started() && !sm.over() && stayed) {
            // The match goes to the seat that stayed.
            sm.move(*away, from_seat::Leave{});
            settle(*h);
        } else {
            end(*h, "its seats did not come back");
        }
    }
}

Hub::Held* Hub::adopt(StoredMatch stored) {
    auto h = std::make_unique<Held>();
    h->match = std::make_unique<ServerMatch>(stored.record, shuffle_);
    if (!h->match->replay(stored.log)) {
        log_("match " + stored.record.id + " does not replay from its log: left in the store");
        return nullptr;
    }
    const MatchRecord& r = h->match->record();
    if (h->match->against_computer()) make_computer(*h);
    const std::int64_t now = now_();
    for (const Side s : {Side::human, Side::computer}) {
        const std::string& digest = r.token_digests[seat(s)];
        if (digest.empty()) continue;
        tokens_[digest] = {r.id, s};
        // A shared store's seat may be playing on another process: not away.
        if (!shared_) h->away_since[seat(s)] = now;
    }
    if (!h->match->started() && !r.code.empty()) codes_[r.code] = r.id;
    if (const auto side = h->match->awaited(); side && !(h->match->against_computer() && *side == Side::computer))
        h->deadline = now + options_.move_ms;
    Held& ref = *h;
    matches_.emplace(r.id, std::move(h));
    ++metrics_.matches;
    return &ref;
}

std::size_t Hub::restore() {
    if (shared_) {
        log_("matches are taken from the shared store as their seats come back");
        return 0;
    }
    std::size_t n = 0;
    for (StoredMatch& stored : store_.open_matches()) {
        Held* h = adopt(std::move(stored));
        if (!h) continue;
        ++n;
        settle(*h);  // a computer whose turn it was thinks again
    }
    if (n) log_(std::to_string(n) + " matches restored from the store");
    return n;
}

}  // namespace velvaro::server
