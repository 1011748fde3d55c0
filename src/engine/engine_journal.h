#pragma once
// Where the words around an engine go: its stderr and the referee's notes on
// it into a log, and every line both ways into a transcript when one is
// asked for. The arena's jobs share one journal, so each write is one locked
// line, tagged with the engine's label ("a.1.2": side a, job 1, place 2).
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace velvaro {

class EngineJournal {
public:
    EngineJournal(std::ostream* log, std::ostream* transcript) : log_(log), transcript_(transcript) {}
    // The log as whole lines handed to a program's own log (the server's,
    // which stamps them with the time), no transcript.
    using LineSink = std::function<void(const std::string& line)>;
    explicit EngineJournal(LineSink log) : log_(nullptr), transcript_(nullptr), log_sink_(std::move(log)) {}

    void stderr_line(std::string_view label, std::string_view line) { log(label, " stderr: ", line); }
    void note(std::string_view label, std::string_view text) { log(label, ": ", text); }
    // A line from the referee to the engine (">") and from the engine ("<").
    void sent(std::string_view label, std::string_view line) { write(transcript_, label, " > ", line); }
    void received(std::string_view label, std::string_view line) { write(transcript_, label, " < ", line); }
    bool transcribing() const { return transcript_ != nullptr; }

private:
    void log(std::string_view label, std::string_view middle, std::string_view text) {
        if (!log_sink_) return write(log_, label, middle, text);
        std::string line = "engine ";
        line.append(label).append(middle).append(text);
        const std::lock_guard lock(mutex_);
        log_sink_(line);
    }
    void write(std::ostream* to, std::string_view label, std::string_view middle, std::string_view text) {
        if (!to) return;
        const std::lock_guard lock(mutex_);
        *to << "engine " << label << middle << text << '\n';
        to->flush();
    }

    std::mutex mutex_;
    std::ostream* log_;
    std::ostream* transcript_;
    LineSink log_sink_;
};

}  // namespace velvaro
