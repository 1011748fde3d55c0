#pragma once
// A seat that stays for a whole run of rounds rather than one round: an
// engine over a pipe keeps one process for all the rounds it plays from one
// place of an arena job's pairs (never both plays of one deal).
// Its name is the one it gives itself; it counts the moves it missed or
// botched, and says why if it lost its seat to the standard computer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play/player.h"

namespace velvaro {

class StandingPlayer : public Player {
public:
    virtual std::string seat_name() const = 0;
    virtual int missed() const = 0;   // turns it let the clock run out on
    virtual int botched() const = 0;  // lines that were not messages, cards it could not play
    virtual std::optional<std::string> lost() const = 0;
};

// What a standing seat is told when its run starts.
struct StandingPlayerStart {
    int job = 0;             // 1, 2... for the arena's jobs
    int place = 1;           // 1, 2... the place of each deal's pair it plays from
    std::string other_name;  // the player in the other seat
    Who first = Who::you;    // who opens the run's first round, from its place
    std::uint64_t seed = 0;  // for the standard computer that plays when it does not
};

using StandingPlayerMaker = std::function<std::unique_ptr<StandingPlayer>(const StandingPlayerStart&)>;

}  // namespace velvaro
