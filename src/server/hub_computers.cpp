// The matches' computer players: made for a match against the computer,
// asked for a move at its turn, and their answers taken on the hub's thread.
#include <algorithm>

#include "server/hub_matches.h"

namespace velvaro::server {

bool Matches::is_engine(const std::string& name) const {
    return std::find(options_.engines.begin(), options_.engines.end(), name) != options_.engines.end();
}

std::size_t Matches::engines_running() {
    std::erase_if(engine_players_, [](const std::weak_ptr<Opponent>& p) { return p.expired(); });
    return engine_players_.size();
}

void Matches::make_computer(HeldMatch& h) {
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

void Matches::think(HeldMatch& h) {
    if (h.thinking) return;
    const ServerMatch& sm = *h.match;
    // An engine's program ends with its match; a new match starts another.
    if (sm.over() && h.computer && is_engine(sm.record().opponent)) thinker_.release(std::move(h.computer));
    // A match nobody plays in does not think.
    if (!sm.against_computer() || sm.awaited() != Seat{1} || nobody_here(h)) return;
    if (!h.computer) make_computer(h);
    PlayerView view = sm.session().round().state().view(Seat{1});
    if (view.plays_made < h.plays_seen) h.computer->new_round();
    h.plays_seen = view.plays_made;
    h.thinking = true;
    h.think_cancelled = std::make_shared<std::atomic<bool>>(false);
    thinker_.think_for({h.address, h.lane, h.think_cancelled}, h.computer, view,
                       [answered = answered_, id = sm.id(), at = sm.log_size()](int place) {
                           answered(id, at, place);
                       });
}

bool Matches::answered(HeldMatch& h, std::size_t at, int place, Metrics& metrics) {
    h.thinking = false;
    // Called off (nobody was left): thought again now if a seat is back.
    if (place < 0) return true;
    ServerMatch& sm = *h.match;
    if (sm.log_size() != at || sm.awaited() != Seat{1}) return false;
    const int card = sm.session().round().state().card_at(Seat{1}, place);
    // A player that stood in for a broken engine made this play: the seats hear it was automatic.
    const bool automatic = h.computer && h.computer->chose_automatically();
    if (!sm.move(Seat{1}, from_seat::Play{card}, automatic)) {
        ++metrics.moves_total;
        if (automatic) ++metrics.auto_moves_total;
    }
    return true;
}

}  // namespace velvaro::server
