// The matches held: made, taken from the store, made again from it, and
// forgotten with their codes and tokens.
#include "server/hub_matches.h"

namespace velvaro::server {

Matches::Matches(const HubOptions& options, Thinker& thinker, Random& shuffle, MillisecondClock now, LogLine log)
    : options_(options), thinker_(thinker), shuffle_(shuffle), now_(std::move(now)), log_(std::move(log)) {}

std::string Matches::describe(const MatchRecord& r) {
    return "match " + r.id + " (" + r.names[Seat{0}] + " v " + r.names[Seat{1}] + ")";
}

HeldMatch* Matches::find(const std::string& id) {
    const auto it = held_.find(id);
    return it == held_.end() ? nullptr : it->second.get();
}

// The ids are copies, so a caller can forget matches while it goes through the list.
std::vector<std::string> Matches::ids() const {
    std::vector<std::string> out;
    out.reserve(held_.size());
    for (const auto& [id, h] : held_) out.push_back(id);
    return out;
}

std::vector<std::pair<std::string, Seat>> Matches::seats_here() const {
    std::vector<std::pair<std::string, Seat>> out;
    for (const auto& [id, h] : held_)
        for (const Seat s : all_seats(kMatchSeats))
            if (h->client[s] != 0) out.emplace_back(id, s);
    return out;
}

// Goes through find(), so a code whose match is not held gives null as well.
HeldMatch* Matches::by_code(const std::string& code) {
    const auto it = codes_.find(code);
    return it == codes_.end() ? nullptr : find(it->second);
}

// The pointer leads into the token map and is good only until that token is erased, as forget()
// does.
const std::pair<std::string, Seat>* Matches::token(const std::string& digest) const {
    const auto it = tokens_.find(digest);
    return it == tokens_.end() ? nullptr : &it->second;
}

std::unique_ptr<ServerMatch> Matches::make(MatchRecord record) const {
    return std::make_unique<ServerMatch>(std::move(record), shuffle_, options_.move_ms);
}

// Registers neither code nor tokens: a new match gets those through open_code() and seat_token().
HeldMatch& Matches::hold(std::unique_ptr<ServerMatch> match, const std::string& address) {
    auto h = std::make_unique<HeldMatch>();
    h->match = std::move(match);
    h->address = address;
    if (h->match->against_computer()) make_computer(*h);
    // Taken before h is moved into the map. The match lives on the heap, so the reference stays
    // good when the map grows.
    HeldMatch& ref = *h;
    held_.emplace(ref.match->id(), std::move(h));
    return ref;
}

HeldMatch* Matches::adopt(StoredMatch stored, bool shared) {
    auto h = std::make_unique<HeldMatch>();
    h->match = make(stored.record);
    // Replayed before any map is touched, so a log that fails leaves no code, token or match
    // behind.
    if (!h->match->replay(stored.log)) {
        log_("match " + stored.record.id + " does not replay from its log: left in the store");
        return nullptr;
    }
    const MatchRecord& r = h->match->record();
    if (h->match->against_computer()) make_computer(*h);
    const std::int64_t now = now_();
    for (const Seat s : all_seats(kMatchSeats)) {
        const std::string& digest = r.token_digests[s];
        // A seat without a token cannot be claimed by one, so it is not marked away.
        if (digest.empty()) continue;
        tokens_[digest] = {r.id, s};
        // A shared store's seat may be playing on another process: away
        // only when the store says it is away from every process.
        if (!shared || stored.away_since[s]) h->away_since[s] = now;
    }
    if (!r.code.empty()) codes_[r.code] = r.id;
    // The awaited seat gets a whole move time from now. On the computer's turn the deadline stays
    // -1, which out_of_time() passes over.
    if (const auto side = h->match->awaited(); side && !(h->match->against_computer() && *side == Seat{1}))
        h->deadline = now + options_.move_ms;
    HeldMatch& ref = *h;
    held_.emplace(r.id, std::move(h));
    return &ref;
}

// Works on a fresh match and replaces h's only once the whole log has been taken, which is what
// leaves h unchanged on failure.
bool Matches::rebuild(HeldMatch& h, const StoredMatch& stored, std::size_t base, std::vector<LogEntry>* after) {
    // A log shorter than base fails here, before a cut past its end could be made.
    bool ok = stored.log.size() >= base;
    auto fresh = make(stored.record);
    if (ok) {
        const auto cut = stored.log.begin() + static_cast<std::ptrdiff_t>(base);
        // With 12 stored entries and a base of 10, the first 10 are replayed and the last 2 go
        // through catch_up().
        ok = fresh->replay({stored.log.begin(), cut}) && fresh->catch_up({cut, stored.log.end()});
        // Filled even when the replay failed, so its content counts only if the result is true.
        if (after) after->assign(cut, stored.log.end());
    }
    if (!ok) {
        log_(describe(h) + " does not replay from the store: left there");
        return false;
    }
    // The old ServerMatch is destroyed here, so references into it end. The clocks, connections
    // and computer player in h carry over.
    h.match = std::move(fresh);
    const MatchRecord& r = h.match->record();
    for (const Seat s : all_seats(kMatchSeats))
        if (!r.token_digests[s].empty()) tokens_[r.token_digests[s]] = {r.id, s};
    // A third player with the code of a match being played is told it is full.
    if (!r.code.empty()) codes_[r.code] = r.id;
    return true;
}

Matches::Forgotten Matches::forget(HeldMatch& h) {
    // The id is copied and the result filled first, because both come from h, which the erase
    // below destroys.
    const std::string id = h.match->id();
    Forgotten out{h.client, h.address};
    for (const Seat s : all_seats(kMatchSeats))
        if (const std::string& digest = h.match->record().token_digests[s]; !digest.empty()) tokens_.erase(digest);
    if (!h.match->record().code.empty()) codes_.erase(h.match->record().code);
    if (h.computer) thinker_.release(std::move(h.computer));
    // The caller's reference to h dangles from here on; only the returned Forgotten may be used.
    held_.erase(id);
    return out;
}

}  // namespace velvaro::server
