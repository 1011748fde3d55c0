/*
 * Lets a table that asks for one card at a time play against an engine process. Each choice turns
 * the view into messages, feeds them to the seat and waits for its answer. The opponents' eventfds
 * sit in one set behind one lock, through which another thread can end all their waits.
 */
#include "engine/engine_opponent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <iostream>
#include <mutex>
#include <set>

#include "engine/command_words.h"

namespace velvaro {

namespace {

// Every engine opponent alive, for interrupt_engine_opponents().
std::mutex live_lock;
// Callers hold live_lock for as long as they use the set.
std::set<int>& live_interrupts() {
    static std::set<int> fds;
    return fds;
}

// If eventfd fails, the -1 is passed on and means no interrupt; the opponent still plays.
int make_interrupt_fd() {
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd >= 0) {
        const std::lock_guard lock(live_lock);
        live_interrupts().insert(fd);
    }
    return fd;
}

EngineSettings settings_for(std::vector<std::string> command, std::chrono::milliseconds move_time, int interrupt_fd) {
    EngineSettings s;
    s.interrupt_fd = interrupt_fd;
    s.command = std::move(command);
    s.move_time = move_time;
    // Five moves' time, but at least two seconds: 1000 ms a move gives 5000, 100 ms gives 2000.
    s.hello_time = std::max(move_time * 5, std::chrono::milliseconds(2000));
    return s;
}

}  // namespace

EngineOpponent::EngineOpponent(std::vector<std::string> command, std::chrono::milliseconds move_time,
                               std::uint64_t seed, LostHandler on_lost, std::string other_name, std::string label,
                               EngineJournal::LineSink log)
    : interrupt_fd_(make_interrupt_fd()),
      journal_(log ? EngineJournal(std::move(log)) : EngineJournal(&std::cerr, nullptr)),
      seat_(settings_for(std::move(command), move_time, interrupt_fd_), journal_, std::move(label),
            make_opponent("standard", seeded(seed))),
      on_lost_(std::move(on_lost)), other_name_(std::move(other_name)) {}

EngineOpponent::~EngineOpponent() {
    // The seat stops first because its process polls this descriptor. Erasing and closing under
    // one lock keeps interrupt_engine_opponents() from writing to a closed or reused number.
    seat_.stop();
    if (interrupt_fd_ < 0) return;
    const std::lock_guard lock(live_lock);
    live_interrupts().erase(interrupt_fd_);
    ::close(interrupt_fd_);
}

void interrupt_engine_opponents() {
    const std::lock_guard lock(live_lock);
    for (const int fd : live_interrupts()) {
        const std::uint64_t one = 1;
        // The waits poll the counter without reading it, so the descriptor stays readable and
        // later waits end too.
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    }
}

int EngineOpponent::choose(const PlayerView& view) {
    const auto messages = narrator_.tell(view);
    if (!started_) {
        started_ = true;
        // No play made yet means this side opens the round.
        seat_.start(other_name_, view.plays_made == 0 ? Who::you : Who::other, "game");
    }
    for (const auto& m : messages) seat_.receive(m);
    // The seat returns a place on every path, its own or the fallback's, so there is a value to
    // take.
    const int place = *seat_.choose_now(view);
    if (!seat_.playing() && !told_lost_) {
        told_lost_ = true;
        if (on_lost_) on_lost_(seat_.name(), *seat_.faults().lost);
    }
    return place;
}

void register_engine_opponent(std::chrono::milliseconds move_time, EngineOpponent::LostHandler on_lost) {
    register_opponent("engine", [move_time, on_lost](const OpponentSettings& settings) -> std::unique_ptr<Opponent> {
        // Text that does not split leaves no words; the process then refuses to start and the
        // first choice loses the seat.
        CommandWords words = command_words(settings.options);
        return std::make_unique<EngineOpponent>(std::move(words.words), move_time, settings.seed, on_lost);
    });
}

}  // namespace velvaro
