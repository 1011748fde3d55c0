#pragma once
// How the hub has its computer players' moves worked out off its thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "opponent/opponent.h"
#include "rules/player_view.h"

namespace velvaro::server {

// What a computer player's move costs: a quick player's answer must never
// wait behind a search, nor either behind a program that is slow to write.
enum class ThinkLane : std::uint8_t { quick, costly, engine };

// Whose move it is, for sharing the workers fairly: the address of the
// seat the computer plays against, and the lane of its player.
struct ThinkFor {
    std::string address;
    ThinkLane lane = ThinkLane::costly;
    // Set once the move is no longer wanted (nobody is left to play
    // against): a move not begun yet is answered -1 without a thought.
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

// Works out a computer player's move away from the sockets' thread, and
// hands the place back on that thread.
class Thinker {
public:
    virtual ~Thinker() = default;
    // The caller keeps the player while it wants the move: one let go (or
    // whose move is called off) before its move begins may be answered -1.
    virtual void think(std::shared_ptr<Opponent> player, const PlayerView& view, std::function<void(int)> done) = 0;
    // The move of a player for a seat: by default as think().
    virtual void think_for(const ThinkFor& /*who*/, std::shared_ptr<Opponent> player, const PlayerView& view,
                           std::function<void(int)> done) {
        think(std::move(player), view, std::move(done));
    }
    // Lets a player go whose end may take a while (an engine's program is
    // given time to exit): by default here and now.
    virtual void release(std::shared_ptr<Opponent> player) { player.reset(); }
};

}  // namespace velvaro::server
