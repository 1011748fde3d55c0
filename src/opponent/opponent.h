#pragma once
// A player of either seat: it chooses the place to play from its side's view
// of the round and from nothing else, so it can never read a hidden card.
// Opponents are made by name, so that a new one plugs in without touching
// the round driver, the simulator or the arena.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/player_view.h"

namespace velvaro {

class Opponent {
public:
    virtual ~Opponent() = default;
    // The place 0..2 to play from now: one that holds a card.
    virtual int choose(const PlayerView& view) = 0;
    // A new round starts: forget what was learnt of the last one.
    virtual void new_round() {}
    // Its choice takes long enough (a search) that the game asks for it off
    // the window's thread.
    virtual bool thinks_long() const { return false; }
    // A player that searches by time spends about this much on each choice
    // from now on (an engine told its clock); one that searches a fixed
    // number of nodes, or does not search, takes no notice.
    virtual void set_time_budget_ms(double /*ms*/) {}
    // Its last choice was made for it by a stand-in (the standard computer
    // playing for an engine that broke), for the table to say so.
    virtual bool chose_automatically() const { return false; }
};

// How an opponent is made: its own seeded stream of chance, and for one that
// searches, its budget: a fixed number of nodes makes it play the same for a
// seed whatever the machine's load (the arena, the simulator, the tests); a
// time budget is what the real game gives it.
struct OpponentSettings {
    std::uint64_t seed = 0;
    std::int64_t node_budget = 0;  // 0: search by time
    double time_budget_ms = 20;
    // The player's own options, written after its name as "name:options"
    // (for example "expert:horizon=2,worlds=200"), for tuning from the arena.
    std::string options{};
};

// The settings of a player that needs nothing but its seed.
inline OpponentSettings seeded(std::uint64_t seed) {
    OpponentSettings s;
    s.seed = seed;
    return s;
}

using OpponentFactory = std::function<std::unique_ptr<Opponent>(const OpponentSettings&)>;

// Adds (or replaces) an opponent under a name.
void register_opponent(const std::string& name, OpponentFactory make);
// The opponent of that name, or null for a name not registered. A name
// "base:options" makes base with those options.
std::unique_ptr<Opponent> make_opponent(std::string_view name, const OpponentSettings& settings);
// Every registered name, sorted.
std::vector<std::string> opponent_names();

}  // namespace velvaro
