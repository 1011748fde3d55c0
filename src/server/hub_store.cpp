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
            if (u.error) ++metrics_.errors_total;
            c->peer->send(u.text);
        }
    plays_done();
    for (const Store::Append& a : refused) moved_first(a);
}

void Hub::plays_done() {
    const auto now = std::chrono::steady_clock::now();
    for (const auto read : std::exchange(plays_read_, {}))
        metrics_.observe(std::chrono::duration<double>(now - read).count());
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
    // A third player with the code of a match being played is told it is full.
    if (!r.code.empty()) codes_[r.code] = r.id;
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
    if (here) wake_clock(*h, side);
    away = here ? -1 : now_();
    if (!here) rest(*h);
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
    log_(describe(m.record()) + " ended: " + m.record().names[seat(*away)] +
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
    for (const Side s : {Side::human, Side::computer}) {
        const std::string& digest = r.token_digests[seat(s)];
        if (digest.empty()) continue;
        tokens_[digest] = {r.id, s};
        // A shared store's seat may be playing on another process: away
        // only when the store says it is away from every process.
        if (!shared_ || stored.away_since[seat(s)]) h->away_since[seat(s)] = now;
    }
    if (!r.code.empty()) codes_[r.code] = r.id;
    if (const auto side = h->match->awaited(); side && !(h->match->against_computer() && *side == Side::computer))
        h->deadline = now + options_.move_ms;
    Held& ref = *h;
    matches_.emplace(r.id, std::move(h));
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
