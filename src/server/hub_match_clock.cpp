// The matches' clocks: the move time of the awaited seat, stopped while it
// is away, and the resume time of a seat gone.
#include <algorithm>

#include "server/hub_matches.h"
#include "server/seat_hint.h"

namespace velvaro::server {

void Matches::moved(HeldMatch& h, bool new_turn) {
    const ServerMatch& sm = *h.match;
    const std::optional<Seat> awaited = sm.awaited();
    if (new_turn) {
        h.deadline = now_() + options_.move_ms;
        h.paused_ms = -1;
        h.clock_renewed = false;
        h.away_in_move_ms = 0;
    }
    if (!awaited || (sm.against_computer() && awaited == Seat{1})) h.deadline = h.paused_ms = -1;
}

std::optional<std::int64_t> Matches::clock_left(const HeldMatch& h) const {
    if (h.deadline < 0) return std::nullopt;
    return std::max<std::int64_t>(0, h.deadline - now_());
}

bool Matches::nobody_here(const HeldMatch& h) const {
    for (const Seat s : all_seats(kMatchSeats))
        if (!(h.match->against_computer() && s == Seat{1}) && h.away_since[s] < 0) return false;
    return true;
}

void Matches::rest(HeldMatch& h) {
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

void Matches::wake_clock(HeldMatch& h, Seat side) {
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

void Matches::shift_clocks(std::int64_t down) {
    for (auto& [id, h] : held_) {
        if (h->deadline >= 0) h->deadline += down;
        for (const Seat s : all_seats(kMatchSeats))
            if (h->away_since[s] >= 0) h->away_since[s] += down;
    }
}

std::vector<std::string> Matches::out_of_time(std::int64_t now) const {
    std::vector<std::string> out;
    for (const auto& [id, h] : held_)
        if (h->deadline >= 0 && now >= h->deadline) out.push_back(id);
    return out;
}

std::vector<std::string> Matches::gone(std::int64_t now) const {
    std::vector<std::string> out;
    for (const auto& [id, h] : held_)
        if (gone_side(*h, now)) out.push_back(id);
    return out;
}

std::optional<Seat> Matches::gone_side(const HeldMatch& h, std::int64_t now) const {
    std::optional<Seat> away;
    const std::optional<Seat> awaited = h.match->awaited();
    for (const Seat s : all_seats(kMatchSeats)) {
        const std::int64_t before = awaited == s ? h.away_in_move_ms : 0;
        if (h.away_since[s] >= 0 && now - h.away_since[s] + before >= options_.resume_ms) away = s;
    }
    return away;
}

bool Matches::play_for_late(HeldMatch& h, Metrics& metrics) {
    const std::optional<Seat> side = h.match->awaited();
    if (!side) return false;
    const int card = standard_card(*h.match, *side, shuffle_);
    log_(describe(h) + ": " + h.match->record().names[*side] + " out of time, card " + std::to_string(card) +
         " played for them");
    if (!h.match->move(*side, from_seat::Play{card}, true)) {
        ++metrics.moves_total;
        ++metrics.auto_moves_total;
    }
    return true;
}

}  // namespace velvaro::server
