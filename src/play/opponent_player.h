#pragma once
// A computer player in a seat: it is handed its side's view when its turn
// comes and chooses at once; it reads no message.
#include <memory>
#include <string_view>

#include "opponent/opponent.h"
#include "play/move_clock.h"
#include "play/move_tally.h"
#include "play/player.h"

namespace velvaro {

class OpponentPlayer final : public Player {
public:
    // ticks (when not null) receives the time each choice took, in ticks of clock_ticks().
    explicit OpponentPlayer(Opponent& player, MoveTally* ticks = nullptr) : player_(player), ticks_(ticks) {}
    explicit OpponentPlayer(std::unique_ptr<Opponent> player, MoveTally* ticks = nullptr)
        : owned_(std::move(player)), player_(*owned_), ticks_(ticks) {}

    bool reads_messages() const override { return false; }
    OpponentPlayer* as_opponent() override { return this; }
    void round_starts() override { player_.new_round(); }
    std::optional<int> choose_now(const PlayerView& view) override {
        if (!ticks_) return player_.choose(view);
        const std::uint64_t start = clock_ticks();
        const int place = player_.choose(view);
        ticks_->add(clock_ticks() - start);
        return place;
    }

    Opponent& player() { return player_; }

private:
    std::unique_ptr<Opponent> owned_;
    Opponent& player_;
    MoveTally* ticks_;
};

// The registered player of that name in a seat of its own; null for a name
// not registered.
std::unique_ptr<OpponentPlayer> make_opponent_player(std::string_view name, const OpponentSettings& settings);

}  // namespace velvaro
