#include "engine/engine_process.h"

#include "engine/process_tree.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace velvaro {

namespace {

constexpr std::size_t kChunk = 65536;
// An engine that reads nothing gets no more queued for it than this.
constexpr std::size_t kMaxQueue = std::size_t{1} << 24;
// Whole lines from its stdout held for the referee at most: beyond, the
// pipe holds the rest (and the engine waits) until the referee takes them.
constexpr std::size_t kMaxHeldLines = std::size_t{1} << 20;
// Reads of its stderr at one look: an engine that writes without end
// cannot keep the referee from its clock.
constexpr int kStderrReadsAtOnce = 16;

std::runtime_error failure(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// A write to the pipe of an engine that has exited must come back as EPIPE,
// not end the referee. The engine itself gets the default back (see spawn).
void ignore_sigpipe() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    });
}

struct Pipe {
    int read = -1, write = -1;
};

Pipe make_pipe() {
    int fds[2];
    // Close-on-exec: another engine started meanwhile (the arena's other
    // jobs) must not inherit this one's ends, or this one never sees its
    // stdin close.
    if (pipe2(fds, O_CLOEXEC) != 0) throw failure("cannot make a pipe", errno);
    return {fds[0], fds[1]};
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

EngineProcess::EngineProcess(const std::vector<std::string>& words, StderrSink on_stderr, std::size_t max_line_bytes,
                             StderrBudget budget, StderrSink on_note)
    : out_lines_(max_line_bytes), budget_(budget), on_note_(std::move(on_note)), on_stderr_(std::move(on_stderr)) {
    if (words.empty() || words[0].empty()) throw std::runtime_error("no program to start");
    ignore_sigpipe();
    const Pipe in = make_pipe(), out = make_pipe(), err = make_pipe();

    pid_t pid = -1;
    try {
        pid = start_kept(words, in.read, out.write, err.write);
    } catch (...) {
        for (const int fd : {in.read, out.write, err.write, in.write, out.read, err.read}) ::close(fd);
        throw;
    }
    for (const int fd : {in.read, out.write, err.write}) ::close(fd);
    pid_ = pid;
    in_ = in.write;
    out_ = out.read;
    err_ = err.read;
    for (const int fd : {in_, out_, err_}) set_nonblocking(fd);
}

EngineProcess::~EngineProcess() { stop(std::chrono::milliseconds(0)); }

void EngineProcess::close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void EngineProcess::send(std::string_view line) {
    if (in_ < 0) return;
    if (queue_.size() - queue_at_ + line.size() > kMaxQueue) return;  // it reads nothing: its clock will tell
    queue_.append(line);
    queue_.push_back('\n');
    // Lines go out together when an answer is awaited (read_line), which
    // wakes the engine once a turn rather than once a line.
    if (queue_.size() - queue_at_ >= kChunk) write_queue();
}

void EngineProcess::write_queue() {
    while (in_ >= 0 && queue_at_ < queue_.size()) {
        const ssize_t n = ::write(in_, queue_.data() + queue_at_, queue_.size() - queue_at_);
        if (n > 0) {
            queue_at_ += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            close_fd(in_);  // EPIPE: the engine no longer reads
        }
    }
    queue_.clear();
    queue_at_ = 0;
}

void EngineProcess::read_stdout() {
    char chunk[kChunk];
    while (out_lines_.held() < kMaxHeldLines) {
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n > 0) {
            // Each chunk goes into the lines at once: a line too long is
            // refused as it comes, never held whole.
            out_lines_.append(std::string_view(chunk, static_cast<std::size_t>(n)));
            if (static_cast<std::size_t>(n) < sizeof chunk) return;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            out_closed_ = true;
            close_fd(out_);
            return;
        }
    }
}

void EngineProcess::note(const std::string& text) {
    if (on_note_) on_note_(text);
}

void EngineProcess::new_turn() {
    err_turn_bytes_ = 0;
    err_turn_full_ = false;
}

void EngineProcess::tell_stderr_lines(bool all) {
    std::size_t start = 0;
    for (std::size_t end; (end = err_buffer_.find('\n', start)) != std::string::npos; start = end + 1)
        if (on_stderr_) on_stderr_(std::string_view(err_buffer_).substr(start, end - start));
    err_buffer_.erase(0, start);
    // A log line without an end is cut rather than held without bound.
    if (!err_buffer_.empty() && (all || err_buffer_.size() > kChunk)) {
        if (on_stderr_) on_stderr_(err_buffer_);
        err_buffer_.clear();
    }
}

void EngineProcess::take_stderr(std::string_view bytes) {
    const std::size_t turn_left = budget_.per_turn - std::min(err_turn_bytes_, budget_.per_turn);
    const std::size_t run_left = budget_.per_run - std::min(err_run_bytes_, budget_.per_run);
    const std::size_t taken = std::min({bytes.size(), turn_left, run_left});
    err_buffer_.append(bytes.substr(0, taken));
    err_turn_bytes_ += taken;
    err_run_bytes_ += taken;
    if (taken == bytes.size()) return tell_stderr_lines(false);
    // Over a budget: what came within it is told, the rest dropped.
    tell_stderr_lines(true);
    if (taken == run_left && !err_run_full_) {
        err_run_full_ = true;
        note("its stderr passed " + std::to_string(budget_.per_run) + " bytes: the rest of it is dropped");
    } else if (taken == turn_left && !err_turn_full_ && !err_run_full_) {
        err_turn_full_ = true;
        note("its stderr passed " + std::to_string(budget_.per_turn) +
             " bytes this turn: the rest of it until its next turn is dropped");
    }
}

void EngineProcess::read_stderr() {
    char chunk[kChunk];
    for (int reads = 0; reads < kStderrReadsAtOnce;) {
        const ssize_t n = ::read(err_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            close_fd(err_);
            tell_stderr_lines(true);
            break;
        }
        take_stderr(std::string_view(chunk, static_cast<std::size_t>(n)));
        ++reads;
    }
}

void EngineProcess::pump(int timeout_ms) {
    pollfd fds[4];
    nfds_t count = 0;
    if (interrupt_ >= 0) fds[count++] = {interrupt_, POLLIN, 0};
    if (out_ >= 0 && out_lines_.held() < kMaxHeldLines) fds[count++] = {out_, POLLIN, 0};
    if (err_ >= 0) fds[count++] = {err_, POLLIN, 0};
    if (in_ >= 0 && queue_at_ < queue_.size()) fds[count++] = {in_, POLLOUT, 0};
    if (count == 0) return;
    if (::poll(fds, count, timeout_ms) <= 0) return;
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == interrupt_) interrupted_ = true;
        else if (fds[i].fd == out_) read_stdout();
        else if (fds[i].fd == err_) read_stderr();
        else if (fds[i].fd == in_) write_queue();
    }
}

std::optional<EngineProcess::Read> EngineProcess::take_line(std::string& line) {
    const auto got = out_lines_.next(line);
    if (!got) return std::nullopt;
    return *got == LineBuffer::Got::line ? Read::line : Read::too_long;
}

EngineProcess::Read EngineProcess::read_line(std::string& line, Clock::time_point deadline,
                                             const std::function<Clock::time_point()>& now) {
    write_queue();
    for (;;) {
        if (const auto got = take_line(line)) return *got;
        if (out_closed_ || out_ < 0) return Read::closed;
        if (interrupted_) return Read::interrupted;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
        if (left <= 0) {
            // Time is up, but what the engine has written already still counts.
            pump(0);
            if (const auto got = take_line(line)) return *got;
            return out_closed_ ? Read::closed : Read::timeout;
        }
        pump(static_cast<int>(std::min<long long>(left, 1000 * 60)));
    }
}

void EngineProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return;
    // An interrupted referee does not wait, and the interrupt stays readable.
    if (interrupted_) grace = std::chrono::milliseconds(0);
    interrupt_ = -1;
    write_queue();
    close_fd(in_);  // the end of the run: the engine should now exit
    const auto until = Clock::now() + grace;
    siginfo_t info{};
    for (;;) {
        info.si_pid = 0;
        // WNOWAIT: the keeper stays unreaped, so its pid (the group's and
        // the session's id) cannot be taken by another process before the
        // tree is killed below.
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        if (out_ < 0 && err_ < 0) {
            ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left, 10)));
        } else {
            pump(static_cast<int>(std::min<long long>(left, 10)));
            for (std::string ignored; take_line(ignored);) {
            }
        }
    }
    // The keeper exits by itself once the engine and all it started are
    // gone; what lingers is killed, the keeper's tree whole.
    if (info.si_pid == 0) kill_kept(pid_);
    // The keeper reaps what was killed and exits: it is given a moment to,
    // so that nothing is left for init to reap, then killed too.
    for (int look = 0; look < 200; ++look) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) break;
        ::poll(nullptr, 0, 5);
    }
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (err_ >= 0) read_stderr();
    close_fd(out_);
    close_fd(err_);
    pid_ = -1;
}

}  // namespace velvaro
