#include "engine/engine_opponent.h"

#include <iostream>

#include "engine/command_words.h"

namespace velvaro {

namespace {

EngineSettings settings_for(std::vector<std::string> command, std::chrono::milliseconds move_time) {
    EngineSettings s;
    s.command = std::move(command);
    s.move_time = move_time;
    s.hello_time = std::max(move_time * 5, std::chrono::milliseconds(2000));
    return s;
}

}  // namespace

EngineOpponent::EngineOpponent(std::vector<std::string> command, std::chrono::milliseconds move_time,
                               std::uint64_t seed, LostHandler on_lost, std::string other_name)
    : journal_(&std::cerr, nullptr),
      seat_(settings_for(std::move(command), move_time), journal_, "game", make_opponent("standard", seeded(seed))),
      on_lost_(std::move(on_lost)), other_name_(std::move(other_name)) {}

int EngineOpponent::choose(const PlayerView& view) {
    const auto messages = narrator_.tell(view);
    if (!started_) {
        started_ = true;
        seat_.start(other_name_, view.plays_made == 0 ? Who::you : Who::other, "game");
    }
    for (const auto& m : messages) seat_.receive(m);
    const int place = *seat_.choose_now(view);
    if (!seat_.playing() && !told_lost_) {
        told_lost_ = true;
        if (on_lost_) on_lost_(seat_.name(), *seat_.faults().lost);
    }
    return place;
}

void register_engine_opponent(std::chrono::milliseconds move_time, EngineOpponent::LostHandler on_lost) {
    register_opponent("engine", [move_time, on_lost](const OpponentSettings& settings) -> std::unique_ptr<Opponent> {
        CommandWords words = command_words(settings.options);
        return std::make_unique<EngineOpponent>(std::move(words.words), move_time, settings.seed, on_lost);
    });
}

}  // namespace velvaro
