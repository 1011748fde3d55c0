/*
 * Turns each start, play, next and leave into a log entry and then hands it to the match session,
 * so an entry stands before the deal it causes. The session calls back into next_deck() for a
 * deck: live play shuffles and logs a new one, a rebuild takes the next logged one. Live and
 * logged moves share move(), and replaying_ decides whether entries are kept for storing.
 */
#include "server/server_match.h"

#include <utility>
#include <variant>

namespace velvaro::server {

// The members' order of declaration matters: against_computer() reads record_ while computer_ is
// built, and session_ is handed both seats. The deck callback holds this, so the match has to stay
// at one address.
ServerMatch::ServerMatch(MatchRecord record, Random& rng, std::optional<std::int64_t> move_ms)
    : record_(std::move(record)), rng_(rng), human_(true, move_ms), computer_(!against_computer(), move_ms),
      session_(
          human_, computer_, [this](int) { return next_deck(); }, record_.id, SeatNames{record_.names}) {}

Deck ServerMatch::next_deck() {
    if (replaying_) {
        Deck d = replay_decks_.front();
        replay_decks_.pop_front();
        return d;
    }
    LogEntry e;
    e.kind = LogEntry::Kind::deal;
    shuffle_deck(e.deck, rng_);
    log(e);
    return e.deck;
}

void ServerMatch::log(LogEntry e) {
    // Counted in a rebuild too, so log_size_ covers the entries already stored, while pending_
    // takes only new ones.
    ++log_size_;
    if (!replaying_) pending_.push_back(e);
}

void ServerMatch::start(Seat first) {
    log({LogEntry::Kind::start, first, 0, {}});
    started_ = true;
    session_.start(first);
}

std::optional<ProtocolError> ServerMatch::move(Seat side, const FromSeat& message, bool automatic) {
    // Logged only once the session has taken it: a refused move changes nothing.
    const std::size_t before = pending_.size();
    LogEntry e{LogEntry::Kind::next, side, 0, {}};
    if (const auto* p = std::get_if<from_seat::Play>(&message)) {
        e.kind = automatic ? LogEntry::Kind::autoplay : LogEntry::Kind::play;
        e.card = p->card;
    } else if (std::holds_alternative<from_seat::Leave>(message)) {
        e.kind = LogEntry::Kind::leave;
    }
    // The entry goes first: the deal a next may cause comes after it.
    log(e);
    auto error = session_.receive(side, message, automatic);
    if (error) {
        --log_size_;
        // With 2 entries pending before the move, the refused one is at index 2; the first two
        // stay.
        if (!replaying_) pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(before));
        return error;
    }
    if (e.kind == LogEntry::Kind::leave) given_up_ = true;
    return std::nullopt;
}

std::optional<Seat> ServerMatch::awaited() const {
    const RoundSession& r = session_.round();
    if (!started_ || session_.match_over() || r.over() || r.awaiting() != RoundSession::Awaiting::play)
        return std::nullopt;
    return r.awaited_side();
}

bool ServerMatch::apply(const std::vector<LogEntry>& log_entries, bool tell) {
    replaying_ = true;
    human_.muted = computer_.muted = !tell;
    bool ok = true;
    // All decks are queued before any move runs, because a start or next asks for its deck before
    // the loop reaches the deal logged after it.
    for (const LogEntry& e : log_entries)
        if (e.kind == LogEntry::Kind::deal) replay_decks_.push_back(e.deck);
    for (const LogEntry& e : log_entries) {
        switch (e.kind) {
        // next_deck() logs nothing in a rebuild, so deals are counted here; log() counts the rest.
        case LogEntry::Kind::deal: ++log_size_; break;
        case LogEntry::Kind::start:
            if (started_) ok = false;
            else start(e.side);
            break;
        case LogEntry::Kind::play:
        case LogEntry::Kind::autoplay:
            ok = ok && !move(e.side, from_seat::Play{e.card}, e.kind == LogEntry::Kind::autoplay);
            break;
        case LogEntry::Kind::next: ok = ok && !move(e.side, from_seat::Next{}); break;
        case LogEntry::Kind::leave: ok = ok && !move(e.side, from_seat::Leave{}); break;
        }
        if (!ok) break;
    }
    // A deck left over means the log holds a deal the replayed moves never asked for.
    ok = ok && replay_decks_.empty();
    replay_decks_.clear();
    replaying_ = false;
    human_.muted = computer_.muted = false;
    return ok;
}

std::vector<ToSeat> ServerMatch::resume_messages(Seat side, std::optional<std::int64_t> clock_ms) const {
    std::vector<ToSeat> out;
    out.push_back(session_.state_for(side));
    if (awaited() == side) {
        const RoundState& r = session_.round().state();
        to_seat::Turn turn;
        for (const Move m : r.legal_moves()) turn.legal.add(r.card_at(side, m.place));
        turn.led = r.led();
        turn.clock_ms = clock_ms;
        out.push_back(turn);
    }
    return out;
}

}  // namespace velvaro::server
