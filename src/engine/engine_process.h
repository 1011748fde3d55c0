#pragma once
// A program started as an engine: its stdin, stdout and stderr on pipes that
// never block the caller. Lines go out through a queue that is written
// whenever the pipe takes them; lines come in with a deadline, each refused
// as it comes in once it is longer than a message, and while it waits the
// process drains the engine's stderr into a log, so that an engine that
// writes much there never stalls. The log takes so much of it a turn and a
// run, and says when the rest is dropped. The program runs below a keeper
// (process_tree.h), so that when the process object ends, the engine and
// every process it started are killed, whatever group or session they made:
// nothing outlives it.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_buffer.h"

namespace velvaro {

// How much of an engine's stderr reaches the log: the rest is read and
// dropped, with a note, so that an engine cannot fill the referee's disk.
struct EngineStderrBudget {
    std::size_t per_turn = std::size_t{8} << 10;  // from one new_turn() to the next
    std::size_t per_run = std::size_t{4} << 20;   // over the whole process
};

class EngineProcess {
public:
    using Clock = std::chrono::steady_clock;
    // Each whole line the engine writes on its stderr.
    using StderrSink = std::function<void(std::string_view line)>;
    using StderrBudget = EngineStderrBudget;

    // Starts words[0] (looked up on PATH when it holds no slash) with the
    // words as its arguments, without a shell. Throws std::runtime_error
    // when the program cannot be started.
    // on_note hears what the process itself says of the engine's stderr (that
    // the rest is dropped).
    EngineProcess(const std::vector<std::string>& words, StderrSink on_stderr, std::size_t max_line_bytes,
                  StderrBudget budget = {}, StderrSink on_note = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Queues one line (a newline is added); the queue is written while a
    // line is awaited, or once it is large.
    void send(std::string_view line);

    enum class Read { line, too_long, timeout, closed, interrupted };
    // The next line from the engine's stdout, without its newline; waits
    // until deadline at most, writing the queue meanwhile. now() is the
    // clock the deadline is on (injected by tests). A line longer than
    // max_line_bytes is dropped whole and comes back as too_long; closed
    // means the engine closed its stdout (it has exited, as a rule) and no
    // whole line is left.
    Read read_line(std::string& line, Clock::time_point deadline, const std::function<Clock::time_point()>& now);

    // A descriptor that, once readable (an eventfd written by another
    // thread), ends every wait at once with interrupted: a program that
    // quits does not wait for an engine's clock.
    void set_interrupt_fd(int fd) { interrupt_ = fd; }

    // Closes the engine's stdin, gives it (and all it started) up to grace
    // to exit, then kills every process below its keeper and reaps the
    // keeper. Done by the destructor if not before.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(300));

    // A new turn: its stderr budget for a turn starts again.
    void new_turn();

    // The keeper's pid, which is also the id of the engine's process group
    // and session.
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

private:
    // Moves what the pipes hold now into the buffers (stdout, stderr) and
    // writes what the queue can; waits up to timeout_ms for any of it.
    void pump(int timeout_ms);
    void write_queue();
    void read_stdout();
    void read_stderr();
    // Takes in bytes of its stderr within the budget, and tells whole lines.
    void take_stderr(std::string_view bytes);
    void tell_stderr_lines(bool all);
    void note(const std::string& text);
    // A whole line from the stdout buffer, if there is one.
    std::optional<Read> take_line(std::string& line);
    void close_fd(int& fd);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string queue_;         // to the engine's stdin, not yet written
    std::size_t queue_at_ = 0;  // how much of queue_ is written
    LineBuffer out_lines_;      // from its stdout, not yet taken
    std::string err_buffer_;
    StderrBudget budget_;
    std::size_t err_turn_bytes_ = 0, err_run_bytes_ = 0;
    bool err_turn_full_ = false, err_run_full_ = false;
    StderrSink on_note_;
    bool out_closed_ = false;
    int interrupt_ = -1;
    bool interrupted_ = false;
    StderrSink on_stderr_;
};

}  // namespace velvaro
