#include "server/hub_news.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace velvaro::server {

bool OtherProcesses::rebuild(HeldMatch& h, std::size_t base, std::vector<LogEntry>* after) {
    std::optional<StoredMatch> stored = store_.load(h.match->id());
    // Ended by another process, or left there.
    if (!stored || !matches_.rebuild(h, *stored, base, after)) {
        routes_.forget(h);
        return false;
    }
    return true;
}

void OtherProcesses::moved_first(const Store::Append& refused) {
    HeldMatch* h = matches_.find(refused.match);
    std::vector<LogEntry> stored;
    if (!h || !rebuild(*h, refused.base, &stored)) return;
    // A commit whose answer was lost with the connection may have gone
    // through: the store then holds these very entries, told now by the
    // rebuild, and nothing is tried again.
    if (stored.size() >= refused.entries.size() &&
        std::equal(refused.entries.begin(), refused.entries.end(), stored.begin())) {
        routes_.settle(*h);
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
    routes_.settle(*h);
}

void OtherProcesses::heard(const std::string& id, std::size_t version) {
    // While the store fails, every match catches up once it works again.
    if (!matches_.find(id) || keeper_.trouble()) return;
    try {
        catch_up(id, version);
    } catch (const StoreError& e) {
        keeper_.failed(e.what());
    }
}

void OtherProcesses::catch_up(const std::string& id, std::size_t version) {
    // This process's own moves of the match go first; a clash among them is settled there.
    if (keeper_.waits_for(id)) keeper_.flush();
    HeldMatch* h = keeper_.trouble() ? nullptr : matches_.find(id);
    if (!h || h->match->log_size() >= version) return;
    const std::size_t base = h->match->log_size();
    // A match waiting for its friend is read again whole: the friend's name is in its record.
    if (!h->match->started() || !h->match->catch_up(store_.entries_after(id, base)))
        if (!rebuild(*h, base)) return;
    routes_.settle(*h);
}

void OtherProcesses::heard_seat(const std::string& id, Seat side, bool here) {
    HeldMatch* h = matches_.find(id);
    // A seat held here was told already (or is held here again).
    if (!h || h->client[side] != 0) return;
    std::int64_t& away = h->away_since[side];
    if (here == (away < 0)) return;
    if (here) matches_.wake_clock(*h, side);
    away = here ? -1 : now_();
    if (!here) matches_.rest(*h);
    const std::uint64_t other_seat = h->client[other(side)];
    if (other_seat == 0) return;
    if (here) routes_.tell(other_seat, to_seat::OtherBack{});
    else routes_.tell(other_seat, to_seat::OtherLeft{});
}

void OtherProcesses::heard_end(const std::string& id) {
    // The match's last entries, if it had any, came first and ended it here.
    if (HeldMatch* h = matches_.find(id)) {
        log_(Matches::describe(*h) + " ended by another server: a seat did not come back");
        routes_.forget(*h);
    }
}

void OtherProcesses::catch_up_all() {
    keeper_.flush();
    // While the store fails, it is done once the store works again.
    if (keeper_.trouble()) return;
    const std::vector<std::string> ids = matches_.ids();
    std::vector<std::pair<std::string, std::size_t>> versions;
    try {
        versions = store_.versions(ids);
    } catch (const StoreError& e) {
        return keeper_.failed(e.what());
    }
    std::unordered_map<std::string, std::size_t> open(versions.begin(), versions.end());
    for (const std::string& id : ids) {
        if (!matches_.find(id)) continue;
        const auto it = open.find(id);
        if (it == open.end()) {
            heard_end(id);
            continue;
        }
        heard(id, it->second);
    }
}

void OtherProcesses::claim_seats_here() {
    for (const auto& [id, side] : matches_.seats_here()) store_.seat_here(id, side);
}

void OtherProcesses::sweep_if_due(std::int64_t wall) {
    if (wall < next_sweep_) return;
    // Each process sweeps once a second; a bounded batch each time.
    next_sweep_ = wall + 1000;
    const std::int64_t before = wall - options_.resume_ms;
    for (const SharedStore::Away& a : store_.sweep_away(wall, before, 100)) end_away(a, before);
}

void OtherProcesses::end_away(const SharedStore::Away& a, std::int64_t before) {
    std::optional<Seat> away;
    bool both = true;
    for (const Seat s : all_seats(kMatchSeats)) {
        if (const auto& since = a.since[s]; since && *since < before) away = away ? away : s;
        else both = false;
    }
    if (!away) return;
    // This process's own moves go first.
    keeper_.flush();
    if (keeper_.trouble()) return;
    std::optional<StoredMatch> stored = store_.load(a.match);
    if (!stored) return;
    const std::unique_ptr<ServerMatch> m = matches_.make(stored->record);
    if (!m->replay(stored->log)) return;
    const std::size_t base = stored->log.size();
    const bool stayed = !both && (m->against_computer() || !a.since[other(*away)]);
    std::vector<LogEntry> entries;
    if (m->started() && !m->over() && stayed) {
        m->move(*away, from_seat::Leave{});
        entries = m->take_log();
    }
    // The store decides which process does it: the others find it done.
    if (!store_.end_away(a.match, base, *away, before, entries)) return;
    log_(Matches::describe(m->record()) + " ended: " + m->record().names[*away] +
         (entries.empty() ? " did not come back" : " did not come back, the match goes to the seat that stayed"));
    // Held here: the seat that stayed is told (the match then leaves memory).
    if (matches_.find(a.match) && !entries.empty()) heard(a.match, base + entries.size());
    if (HeldMatch* h = matches_.find(a.match)) routes_.forget(*h);
}

}  // namespace velvaro::server
