// The hub and its store: writing moves before anyone hears of them, and,
// with a store shared by several processes, hearing of the others' moves,
// seats and ends, catching up, and taking matches back after a restart.
#include "server/hub.h"

#include <algorithm>
#include <utility>

#include "server/hub_held.h"

namespace velvaro::server {

void Hub::flush() {
    flush_due_ = false;
    // While the store fails, what waits stays, told to nobody, for the
    // clock's next try.
    if (store_trouble_) return;
    // Refused before and not taken again yet (the store failed first), and refused now.
    std::vector<Store::Append> refused = std::exchange(late_, {});
    if (!unstored_.empty()) {
        std::vector<std::string> late;
        try {
            late = store_.append_checked(unstored_);
        } catch (const StoreError& e) {
            late_ = std::move(refused);
            return store_failed(e.what());
        }
        std::vector<Store::Append> batch = std::exchange(unstored_, {});
        unstored_at_.clear();
        for (Store::Append& a : batch)
            if (std::find(late.begin(), late.end(), a.match) != late.end()) refused.push_back(std::move(a));
    }
    const auto was_refused = [&](const std::string& match) {
        return std::any_of(refused.begin(), refused.end(), [&](const Store::Append& a) { return a.match == match; });
    };
    // What the refused moves caused is not sent: they are tried again below.
    for (const Unsent& u : std::exchange(unsent_, {}))
        if (Client* c = client(u.client); c && (refused.empty() || !was_refused(u.match))) {
            if (u.error) ++metrics_.errors_total;
            c->peer->send(u.text);
        }
    plays_done();
    store_finishes();
    for (std::size_t i = 0; i < refused.size(); ++i) {
        bool done = false;
        try {
            if (!store_trouble_) {
                moved_first(refused[i]);
                done = true;
            }
        } catch (const StoreError& e) {
            store_failed(e.what());
        }
        // Taken again once the store can be read.
        if (!done) {
            late_.insert(late_.end(), std::make_move_iterator(refused.begin() + static_cast<std::ptrdiff_t>(i)),
                         std::make_move_iterator(refused.end()));
            break;
        }
    }
}

void Hub::store_finishes() {
    try {
        while (!unfinished_.empty() && !store_trouble_) {
            store_.finish(unfinished_.front());
            unfinished_.erase(unfinished_.begin());
        }
    } catch (const StoreError& e) {
        store_failed(e.what());
    }
}

bool Hub::refused_for_store(Client& c) {
    if (!store_trouble_) return false;
    error(c, ErrorCode::unavailable, "the server cannot store moves just now: nothing is lost, try again in a moment");
    return true;
}

void Hub::store_failed(const std::string& why) {
    const std::int64_t now = now_();
    if (!store_trouble_ && !retrying_) {
        store_failed_at_ = now;
        log_("the store failed: " + why + "; new matches are refused until it works again, and moves wait in memory," +
             " told to nobody (" + std::to_string(unstored_.size()) + " matches' now)");
        // The seats of the matches whose moves wait hear why nothing follows.
        std::vector<std::uint64_t> told;
        for (const Unsent& u : unsent_) {
            if (std::find(told.begin(), told.end(), u.client) != told.end()) continue;
            told.push_back(u.client);
            if (Client* c = client(u.client))
                error(*c, ErrorCode::unavailable,
                      "the server cannot store moves just now: the last move is kept, and what it caused comes once "
                      "stored");
        }
    } else if (why != store_reason_) {
        log_("the store still fails: " + why);
    }
    store_reason_ = why;
    store_trouble_ = why;
    ++store_tries_;
    store_retry_at_ = now + std::min<std::int64_t>(5000, std::int64_t{250} << std::min(store_tries_ - 1, 5));
}

void Hub::retry_store() {
    try {
        store_.check();
    } catch (const StoreError& e) {
        return store_failed(e.what());
    }
    const std::string why = *std::exchange(store_trouble_, std::nullopt);
    const std::size_t waiting = unstored_.size();
    // A failure of this flush is the same outage going on.
    retrying_ = true;
    flush();
    retrying_ = false;
    if (store_trouble_) return;
    log_("the store works again after " + std::to_string((now_() - store_failed_at_ + 500) / 1000) + " s (" + why +
         "): the moves of " + std::to_string(waiting) + " matches that waited are stored and sent");
    store_back();
}

void Hub::store_back() {
    store_tries_ = 0;
    // The clocks stood still: each gets back the time the outage took.
    const std::int64_t down = now_() - store_failed_at_;
    for (auto& [id, h] : matches_) {
        if (h->deadline >= 0) h->deadline += down;
        for (const Seat s : all_seats(kMatchSeats))
            if (h->away_since[s] >= 0) h->away_since[s] += down;
    }
    try {
        if (shared_) {
            // A connection opened again is another backend: the seats held
            // here are claimed again, before the others' sweeps find them away.
            for (const auto& [id, h] : matches_)
                for (const Seat s : all_seats(kMatchSeats))
                    if (h->client[s] != 0) store_.seat_here(id, s);
        }
    } catch (const StoreError& e) {
        return store_failed(e.what());
    }
    // Notices heard meanwhile were not read: each match catches up.
    catch_up_all();
    if (restore_due_ && !store_trouble_) {
        restore_due_ = false;
        restore();
    }
}

void Hub::plays_done() {
    const auto now = std::chrono::steady_clock::now();
    for (const auto read : std::exchange(plays_read_, {}))
        metrics_.observe(std::chrono::duration<double>(now - read).count());
}

void Hub::moved_first(const Store::Append& refused) {
    Held* h = held(refused.match);
    std::vector<LogEntry> stored;
    if (!h || !rebuild(*h, refused.base, &stored)) return;
    // A commit whose answer was lost with the connection may have gone
    // through: the store then holds these very entries, told now by the
    // rebuild, and nothing is tried again.
    if (stored.size() >= refused.entries.size() &&
        std::equal(refused.entries.begin(), refused.entries.end(), stored.begin())) {
        settle(*h);
        return;
    }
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

bool Hub::rebuild(Held& h, std::size_t base, std::vector<LogEntry>* after) {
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
        if (after) after->assign(cut, stored->log.end());
    }
    if (!ok) {
        log_(describe(h) + " does not replay from the store: left there");
        forget(h);
        return false;
    }
    h.match = std::move(fresh);
    const MatchRecord& r = h.match->record();
    for (const Seat s : all_seats(kMatchSeats))
        if (!r.token_digests[s].empty()) tokens_[r.token_digests[s]] = {r.id, s};
    // A third player with the code of a match being played is told it is full.
    if (!r.code.empty()) codes_[r.code] = r.id;
    return true;
}

void Hub::heard(const std::string& id, std::size_t version) {
    // While the store fails, every match catches up once it works again.
    if (!held(id) || store_trouble_) return;
    try {
        catch_up(id, version);
    } catch (const StoreError& e) {
        store_failed(e.what());
    }
}

void Hub::catch_up(const std::string& id, std::size_t version) {
    // This process's own moves of the match go first; a clash among them is settled there.
    if (unstored_at_.count(id)) flush();
    Held* h = store_trouble_ ? nullptr : held(id);
    if (!h || h->match->log_size() >= version) return;
    const std::size_t base = h->match->log_size();
    // A match waiting for its friend is read again whole: the friend's name is in its record.
    if (!h->match->started() || !h->match->catch_up(store_.entries_after(id, base)))
        if (!rebuild(*h, base)) return;
    settle(*h);
}

void Hub::heard_seat(const std::string& id, Seat side, bool here) {
    Held* h = held(id);
    // A seat held here was told already (or is held here again).
    if (!h || h->client[side] != 0) return;
    std::int64_t& away = h->away_since[side];
    if (here == (away < 0)) return;
    if (here) wake_clock(*h, side);
    away = here ? -1 : now_();
    if (!here) rest(*h);
    Client* o = client(h->client[other(side)]);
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
    // While the store fails, it is done once the store works again.
    if (store_trouble_) return;
    std::vector<std::string> ids;
    ids.reserve(matches_.size());
    for (const auto& [id, h] : matches_) ids.push_back(id);
    std::vector<std::pair<std::string, std::size_t>> versions;
    try {
        versions = store_.versions(ids);
    } catch (const StoreError& e) {
        return store_failed(e.what());
    }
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
    if (store_trouble_) return;
    try {
        sweep_and_prune();
    } catch (const StoreError& e) {
        store_failed(e.what());
    }
}

void Hub::sweep_and_prune() {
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
    std::optional<Seat> away;
    bool both = true;
    for (const Seat s : all_seats(kMatchSeats)) {
        if (const auto& since = a.since[s]; since && *since < before) away = away ? away : s;
        else both = false;
    }
    if (!away) return;
    // This process's own moves go first.
    flush();
    if (store_trouble_) return;
    std::optional<StoredMatch> stored = store_.load(a.match);
    if (!stored) return;
    ServerMatch m(stored->record, shuffle_);
    if (!m.replay(stored->log)) return;
    const std::size_t base = stored->log.size();
    const bool stayed = !both && (m.against_computer() || !a.since[other(*away)]);
    std::vector<LogEntry> entries;
    if (m.started() && !m.over() && stayed) {
        m.move(*away, from_seat::Leave{});
        entries = m.take_log();
    }
    // The store decides which process does it: the others find it done.
    if (!store_.end_away(a.match, base, *away, before, entries)) return;
    log_(describe(m.record()) + " ended: " + m.record().names[*away] +
         (entries.empty() ? " did not come back" : " did not come back, the match goes to the seat that stayed"));
    // Held here: the seat that stayed is told (the match then leaves memory).
    if (held(a.match) && !entries.empty()) heard(a.match, base + entries.size());
    if (Held* h = held(a.match)) forget(*h);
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
    for (const Seat s : all_seats(kMatchSeats)) {
        const std::string& digest = r.token_digests[s];
        if (digest.empty()) continue;
        tokens_[digest] = {r.id, s};
        // A shared store's seat may be playing on another process: away
        // only when the store says it is away from every process.
        if (!shared_ || stored.away_since[s]) h->away_since[s] = now;
    }
    if (!r.code.empty()) codes_[r.code] = r.id;
    if (const auto side = h->match->awaited(); side && !(h->match->against_computer() && *side == Seat{1}))
        h->deadline = now + options_.move_ms;
    Held& ref = *h;
    matches_.emplace(r.id, std::move(h));
    return &ref;
}

std::size_t Hub::restore() {
    // A store that cannot be written at the start is waited for: the
    // server serves meanwhile, refusing what needs the store.
    try {
        store_.check();
    } catch (const StoreError& e) {
        store_failed(e.what());
        restore_due_ = true;
        return 0;
    }
    if (shared_) {
        log_("matches are taken from the shared store as their seats come back");
        return 0;
    }
    std::size_t n = 0;
    std::vector<StoredMatch> open;
    try {
        open = store_.open_matches();
    } catch (const StoreError& e) {
        store_failed(e.what());
        restore_due_ = true;
        return 0;
    }
    for (StoredMatch& stored : open) {
        Held* h = adopt(std::move(stored));
        if (!h) continue;
        ++n;
        settle(*h);  // a computer whose turn it was thinks again
    }
    if (n) log_(std::to_string(n) + " matches restored from the store");
    return n;
}

}  // namespace velvaro::server
