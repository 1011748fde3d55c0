// The hub's seats: hello and tokens, creating and joining matches, the
// moves of a match, and the computer players it runs.
#include "server/hub.h"

#include <algorithm>
#include <utility>

#include "play/codec.h"
#include "server/hub_held.h"
#include "server/seat_hint.h"
#include "server/secrets.h"

namespace velvaro::server {

namespace {

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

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
    if (m.protocol != kProtocolVersion) return error(c, ErrorCode::bad_protocol, "this server speaks protocol 1 only");
    if (m.name) c.name = *m.name;
    if (!m.token) {
        const std::string token = new_token();
        c.token_digest = token_digest(token);
        c.said_hello = true;
        return send(c, to_seat::Welcome{kProtocolVersion, token});
    }
    if (!guess_allowed(c.address)) return error(c, ErrorCode::rate_limited, "too many wrong tokens: wait a minute");
    // The seat's state may hold moves not stored yet, or be in the store only.
    if (refused_for_store(c)) return;
    const std::string digest = token_digest(*m.token);
    auto seat_it = tokens_.find(digest);
    Held* h = seat_it == tokens_.end() ? nullptr : held(seat_it->second.first);
    bool taken_up = false;
    if (!h && shared_) {
        // The seat's match lives in the store; maybe held here for its other seat.
        if (std::optional<StoredMatch> stored = store_.find_by_token(digest)) {
            const std::string id = stored->record.id;
            const Seat s = stored->record.token_digests[Seat{0}] == digest ? Seat{0} : Seat{1};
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
    const Seat side = seat_it->second.second;
    c.said_hello = true;
    c.token_digest = digest;
    c.name = h->match->record().names[side];
    // A seat taken again from a new connection leaves the old one.
    if (const std::uint64_t old = h->client[side]; old != 0 && old != c.id) {
        if (Client* o = client(old)) {
            o->match.clear();
            o->peer->say_on_close("This seat was taken in another window");
        }
        drop(old, true);
    }
    // What the seat is told must be stored already. With a shared store
    // the flush may find the match moved on, or ended, by another process.
    const std::string match_id = seat_it->second.first;
    flush();
    if (store_trouble_) {
        c.said_hello = false;
        refused_for_store(c);
        return;
    }
    h = held(match_id);
    if (!h) {
        c.said_hello = false;
        return error(c, ErrorCode::bad_token, "that token's match has ended: say hello without one");
    }
    send(c, to_seat::Welcome{kProtocolVersion, *m.token});
    seat_client(*h, side, c);
    // Held here now: a seat away on another process is back for its seat
    // there (said again once a failing store works again).
    if (shared_) {
        try {
            store_.seat_here(match_id, side);
        } catch (const StoreError& e) {
            store_failed(e.what());
        }
    }
    const ServerMatch& sm = *h->match;
    if (!sm.started()) {
        send(c, to_seat::Created{sm.id(), sm.record().code});
        return;
    }
    wake_clock(*h, side);
    std::optional<std::int64_t> clock;
    if (h->deadline >= 0) clock = std::max<std::int64_t>(0, h->deadline - now_());
    for (const ToSeat& msg : sm.resume_messages(side, clock)) send(c, msg);
    const bool was_away = h->away_since[side] >= 0;
    h->away_since[side] = -1;
    if (was_away) {
        log_(describe(*h) + ": " + c.name + " came back");
        if (Client* o = client(h->client[other(side)])) send(*o, to_seat::OtherBack{});
    }
    // The state says nothing of the other seat: one that is away is told
    // as it would have been had this seat stayed (after a restart, both are).
    if (h->away_since[other(side)] >= 0) send(c, to_seat::OtherLeft{});
    if (taken_up) log_(describe(*h) + " taken up from the store: " + c.name + " came back");
    // A computer whose turn it is thinks now that its match has a seat again.
    if (taken_up || (was_away && sm.against_computer())) settle(*h);
}

void Hub::seat_client(Held& h, Seat side, Client& c) {
    h.client[side] = c.id;
    c.match = h.match->id();
    c.side = side;
}

bool Hub::create_allowed(Client& c) {
    if (const auto it = matches_by_address_.find(c.address);
        it != matches_by_address_.end() && it->second >= options_.matches_per_address) {
        error(c, ErrorCode::rate_limited,
              "your address holds " + std::to_string(it->second) +
                  " matches already: finish or leave one before you start another");
        return false;
    }
    // A bucket that fills at the steady rate up to the burst, as for messages.
    const std::int64_t now = now_();
    auto [it, first] = creates_.try_emplace(c.address);
    Creates& k = it->second;
    k.bucket = first ? options_.creates_burst
                     : std::min(options_.creates_burst, k.bucket + static_cast<double>(now - k.filled_at) *
                                                                       options_.creates_per_minute / 60'000.0);
    k.filled_at = now;
    if (k.bucket < 1) {
        error(c, ErrorCode::rate_limited, "too many new matches from your address: wait a minute");
        return false;
    }
    k.bucket -= 1;
    // Full buckets are forgotten now and then: an address that stopped creating holds no memory here.
    if (creates_.size() > 4096)
        std::erase_if(creates_, [&](const auto& e) {
            return e.second.bucket +
                       static_cast<double>(now - e.second.filled_at) * options_.creates_per_minute / 60'000.0 >=
                   options_.creates_burst;
        });
    return true;
}

void Hub::create(Client& c, const from_seat::Create& m) {
    if (draining_) return error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty()) return error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    if (refused_for_store(c)) return;
    const bool against_friend = m.opponent == "friend";
    if (!against_friend &&
        std::find(options_.computers.begin(), options_.computers.end(), m.opponent) == options_.computers.end()) {
        std::string names = "\"friend\"";
        for (const std::string& name : options_.computers) names += ", \"" + name + "\"";
        return error(c, ErrorCode::bad_json, "\"opponent\" is one of " + names);
    }
    if (is_engine(m.opponent) && engines_running() >= static_cast<std::size_t>(options_.max_engines))
        return error(c, ErrorCode::match_full,
                     "every seat of the engine players is taken (" + std::to_string(options_.max_engines) +
                         " at once): try again later, or play \"standard\"");
    if (!create_allowed(c)) return;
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
    h->address = c.address;
    ++matches_by_address_[c.address];
    if (!against_friend) make_computer(*h);
    Held& ref = *h;
    matches_.emplace(r.id, std::move(h));
    ++metrics_.matches_total;
    tokens_[c.token_digest] = {r.id, Seat{0}};
    seat_client(ref, Seat{0}, c);
    send(c, to_seat::Created{r.id, r.code});
    if (against_friend) {
        codes_[r.code] = r.id;
        log_(describe(ref) + " created; code " + r.code);
        return;
    }
    log_(describe(ref) + " started");
    ref.match->start(shuffle_.below(2) == 0 ? Seat{0} : Seat{1});
    settle(ref);
}

void Hub::join(Client& c, const from_seat::Join& m) {
    if (draining_) return error(c, ErrorCode::no_match, "the server is going down: no new match now");
    if (!c.match.empty()) return error(c, ErrorCode::match_full, "you are in a match already: leave it first");
    if (!guess_allowed(c.address)) return error(c, ErrorCode::rate_limited, "too many wrong codes: wait a minute");
    if (refused_for_store(c)) return;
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
    if (sm.started() || !sm.record().token_digests[Seat{1}].empty() ||
        !store_.claim_seat(sm.id(), c.name, c.token_digest)) {
        if (shared_ && !h->client[Seat{0}] && !h->client[Seat{1}]) forget(*h);
        return error(c, ErrorCode::match_full, "that match has both its players");
    }
    sm.record().names[Seat{1}] = c.name;
    sm.record().token_digests[Seat{1}] = c.token_digest;
    // The code stays known while the match is held: a third player who has
    // it is told that the match is full, not that no match has that code.
    tokens_[c.token_digest] = {sm.id(), Seat{1}};
    seat_client(*h, Seat{1}, c);
    // The names match_start gives are the session's; it was made before the friend came.
    auto fresh = std::make_unique<ServerMatch>(sm.record(), shuffle_);
    h->match = std::move(fresh);
    log_(describe(*h) + " started");
    h->match->start(shuffle_.below(2) == 0 ? Seat{0} : Seat{1});
    settle(*h);
}

void Hub::hint(Client& c) {
    const Held* h = c.match.empty() ? nullptr : held(c.match);
    if (!h) return error(c, ErrorCode::no_match, "you are in no match: create one or join one");
    // The match may hold moves its seats were not told yet.
    if (refused_for_store(c)) return;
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
    // While the store fails a move is kept in memory, told to nobody; the
    // seat hears why nothing follows, and need not send it again. (A
    // store that fails in this move's own flush tells its seats there.)
    const bool failing = store_trouble_.has_value();
    settle(*h);
    if (failing)
        error(c, ErrorCode::unavailable,
              "the server cannot store moves just now: your move is kept, and what it caused comes once stored");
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
    std::optional<Seat> awaited = sm.awaited();
    bool new_turn = false;
    for (const Seat s : all_seats(kMatchSeats)) {
        std::vector<ToSeat> out = sm.take_outbox(s);
        Client* c = client(h.client[s]);
        for (ToSeat& m : out) {
            if (auto* t = std::get_if<to_seat::Turn>(&m)) {
                t->clock_ms = options_.move_ms;
                new_turn = true;
            }
            if (c) unsent_.push_back({c->id, sm.id(), encode(m), std::holds_alternative<to_seat::Error>(m)});
        }
    }
    const bool computer_turn = sm.against_computer() && awaited == Seat{1};
    if (new_turn) {
        h.deadline = now_() + options_.move_ms;
        h.paused_ms = -1;
        h.clock_renewed = false;
        h.away_in_move_ms = 0;
    }
    if (!awaited || computer_turn) h.deadline = h.paused_ms = -1;
    if (sm.given_up()) return end(h, "given up");
    if (sm.over() && !new_turn) {
        // A decided match waits for both seats' next; its log stays.
    }
    rest(h);
    if (h.thinking) return;
    // An engine's program ends with its match; a new match starts another.
    if (sm.over() && h.computer && is_engine(sm.record().opponent)) thinker_.release(std::move(h.computer));
    // A match nobody plays in does not think.
    if (computer_turn && !nobody_here(h)) {
        if (!h.computer) make_computer(h);
        PlayerView view = sm.session().round().state().view(Seat{1});
        if (view.plays_made < h.plays_seen) h.computer->new_round();
        h.plays_seen = view.plays_made;
        h.thinking = true;
        h.think_cancelled = std::make_shared<std::atomic<bool>>(false);
        const std::string id = sm.id();
        const std::size_t at = sm.log_size();
        thinker_.think_for({h.address, h.lane, h.think_cancelled}, h.computer, view,
                           [this, id, at](int place) { computer_answer(id, at, place); });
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
    } else {
        h.computer = make_opponent(name, settings);
        if (!h.computer) {
            log_(describe(h) + ": no computer player " + name + " here, the standard one plays for it");
            h.computer = make_opponent("standard", settings);
        } else if (is_engine(name)) {
            engine_players_.push_back(h.computer);
        }
    }
    const bool engine = is_engine(name) && !engine_players_.empty() && engine_players_.back().lock() == h.computer;
    h.lane = engine ? ThinkLane::engine : h.computer->thinks_long() ? ThinkLane::costly : ThinkLane::quick;
}

void Hub::computer_answer(const std::string& id, std::size_t at, int place) {
    Held* h = held(id);
    if (!h) return;
    h->thinking = false;
    // Called off (nobody was left): thought again now if a seat is back.
    if (place < 0) return settle(*h);
    ServerMatch& sm = *h->match;
    if (sm.log_size() != at || sm.awaited() != Seat{1}) return;
    const int card = sm.session().round().state().card_at(Seat{1}, place);
    // A player that stood in for a broken engine made this play: the seats hear it was automatic.
    const bool automatic = h->computer && h->computer->chose_automatically();
    if (!sm.move(Seat{1}, from_seat::Play{card}, automatic)) {
        ++metrics_.moves_total;
        if (automatic) ++metrics_.auto_moves_total;
    }
    settle(*h);
}

}  // namespace velvaro::server
