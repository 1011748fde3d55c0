#pragma once
// An engine as a computer player: for a table that asks its player for a
// place with a view at each turn (the desktop game). The program starts at
// the first turn; the messages are told from the views; while it plays
// badly, or once it has lost its seat, the standard computer chooses
// instead, and on_lost hears of it once. Its choice waits for the engine,
// up to the clock, so a table asks for it off its window's thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_journal.h"
#include "engine/engine_player.h"
#include "engine/view_narrator.h"
#include "opponent/opponent.h"

namespace velvaro {

class EngineOpponent final : public Opponent {
public:
    // Called from the thread that asked for the choice: the engine's name,
    // and why it lost its seat.
    using LostHandler = std::function<void(const std::string& name, const std::string& why)>;

    // label tags its lines in the log ("engine LABEL stderr: ..."); log, when
    // given, takes those lines in place of stderr.
    EngineOpponent(std::vector<std::string> command, std::chrono::milliseconds move_time, std::uint64_t seed,
                   LostHandler on_lost, std::string other_name = "Player", std::string label = "game",
                   EngineJournal::LineSink log = {});
    ~EngineOpponent() override;
    EngineOpponent(const EngineOpponent&) = delete;
    EngineOpponent& operator=(const EngineOpponent&) = delete;

    int choose(const PlayerView& view) override;
    void new_round() override {
        narrator_.new_round();
        seat_.round_starts();
    }
    bool thinks_long() const override { return true; }
    bool chose_automatically() const override { return seat_.chose_automatically(); }

    const EnginePlayer& seat() const { return seat_; }

private:
    // Written by interrupt_engine_opponents(); made before the seat that
    // waits on it, closed after.
    int interrupt_fd_;
    EngineJournal journal_;
    EnginePlayer seat_;
    ViewNarrator narrator_;
    LostHandler on_lost_;
    std::string other_name_;
    bool started_ = false;
    bool told_lost_ = false;
};

// Registers the player "engine", made as "engine:COMMAND ARGS" (with the
// command split by command_words()); a command that is no command makes a
// seat lost from the start.
// Ends at once the waits of every engine opponent, now and from now on: the
// standard computer plays their moves. For a program that quits while an
// engine thinks on another thread. Safe from any thread.
void interrupt_engine_opponents();

void register_engine_opponent(std::chrono::milliseconds move_time, EngineOpponent::LostHandler on_lost);

}  // namespace velvaro
