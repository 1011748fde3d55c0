#pragma once
// Where the words around an engine go: its stderr and the referee's notes on
// it into a log, and every line both ways into a transcript when one is
// asked for. The arena's jobs share one journal, so each write is one locked
// line, tagged with the engine's label ("a.1.2": side a, job 1, place 2).
#include <mutex>
#include <ostream>
#include <string_view>

namespace velvaro {

class EngineJournal {
public:
    EngineJournal(std::ostream* log, std::ostream* transcript) : log_(log), transcript_(transcript) {}

    void stderr_line(std::string_view label, std::string_view line) { write(log_, label, " stderr: ", line); }
    void note(std::string_view label, std::string_view text) { write(log_, label, ": ", text); }
    // A line from the referee to the engine (">") and from the engine ("<").
    void sent(std::string_view label, std::string_view line) { write(transcript_, label, " > ", line); }
    void received(std::string_view label, std::string_view line) { write(transcript_, label, " < ", line); }
    bool transcribing() const { return transcript_ != nullptr; }

private:
    void write(std::ostream* to, std::string_view label, std::string_view middle, std::string_view text) {
        if (!to) return;
        const std::lock_guard lock(mutex_);
        *to << "engine " << label << middle << text << '\n';
        to->flush();
    }

    std::mutex mutex_;
    std::ostream* log_;
    std::ostream* transcript_;
};

}  // namespace velvaro
