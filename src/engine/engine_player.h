#pragma once
// An engine in a seat: a program that speaks the seat protocol on its stdin
// and stdout, one JSON object a line. It says hello first; the seat answers
// welcome and match_start, then passes on every message the referee has for
// its side, with a clock on every turn. It waits for the engine's play up to
// that clock and never longer; a turn missed, a line that is not a message
// or a card it may not play is answered with the standard computer's card
// ("auto"), and the third of either kind, like an engine that exits or says
// a hello that is refused, gives the seat to the standard computer for the
// rest of the run. A message of a type the referee does not know (a later
// version's) and a second hello are answered with an error and cost
// nothing. Everything is told to the journal.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_journal.h"
#include "engine/engine_process.h"
#include "opponent/opponent.h"
#include "play/messages.h"
#include "play/standing_player.h"

namespace velvaro {

struct EngineSettings {
    std::vector<std::string> command;  // the program and its arguments
    std::chrono::milliseconds move_time{1000};
    // How long the program has to start and say hello.
    std::chrono::milliseconds hello_time{5000};
    // The clock the deadlines are on; tests give one that runs ahead.
    std::function<EngineProcess::Clock::time_point()> now = [] { return EngineProcess::Clock::now(); };
    // A run of rounds that are not a match (the arena): the seat numbers
    // the rounds from 1 and counts the rounds each side has won.
    bool counts_rounds = false;
    // See EngineProcess::set_interrupt_fd; -1 for none.
    int interrupt_fd = -1;
    // How much of the engine's stderr reaches the log, a turn and a run.
    EngineProcess::StderrBudget stderr_budget;
};

// What the engine did wrong over its stay.
struct EngineFaults {
    int missed = 0;                   // turns it let the clock run out on
    int botched = 0;                  // lines that were not messages, and cards it could not play
    std::optional<std::string> lost;  // why it lost its seat, if it did
};

class EnginePlayer final : public StandingPlayer {
public:
    static constexpr int kStrikes = 3;

    // fallback plays whenever the engine does not: the standard computer.
    EnginePlayer(EngineSettings settings, EngineJournal& journal, std::string label,
                 std::unique_ptr<Opponent> fallback);
    ~EnginePlayer() override;

    // Starts the program and waits for its hello, then tells it the match:
    // it is called you, the other side other_name, and first opens round 1.
    // A program that does not start or say hello loses the seat at once.
    void start(const std::string& other_name, Who first, const std::string& match_id = "arena");
    // Closes the engine's stdin, lets it exit, and kills what remains.
    void stop();

    // The name the engine gave in its hello, else its program's.
    const std::string& name() const { return name_; }
    const EngineFaults& faults() const { return faults_; }
    bool playing() const { return !faults_.lost.has_value(); }
    pid_t pid() const { return process_ ? process_->pid() : -1; }

    std::string seat_name() const override { return name_; }
    int missed() const override { return faults_.missed; }
    int botched() const override { return faults_.botched; }
    std::optional<std::string> lost() const override { return faults_.lost; }

    bool reads_messages() const override { return true; }
    void receive(const ToSeat& message) override;
    void round_starts() override { fallback_->new_round(); }
    std::optional<int> choose_now(const PlayerView& view) override;
    bool chose_automatically() const override { return automatic_; }

private:
    void send(const ToSeat& message);
    void send_error(ErrorCode code, std::string message);
    // The standard computer's choice for a move the engine did not make.
    int play_for_it(const PlayerView& view);
    void strike(int& count, const char* what);
    void lose(const std::string& why);
    EngineProcess::Read read(std::string& line, EngineProcess::Clock::time_point deadline);

    EngineSettings settings_;
    EngineJournal& journal_;
    std::string label_;
    std::unique_ptr<Opponent> fallback_;
    std::unique_ptr<EngineProcess> process_;
    std::string name_;
    EngineFaults faults_;
    bool automatic_ = false;
    CardList legal_;
    // Turns sent and plays read: a play that comes after its turn's clock
    // ran out answers a turn already played for it, and is dropped.
    long turns_sent_ = 0;
    long answers_ = 0;
    int rounds_ = 0;
    Pair rounds_won_;
};

}  // namespace velvaro
