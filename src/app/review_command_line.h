#pragma once
// velvaro-review's command line.
#include <string>
#include <variant>

#include "play/command_line_reader.h"
#include "review/round_review.h"

namespace velvaro {

struct ReviewCommandLine {
    std::string trace_path;
    long long round = 0;  // 0: every finished round
    Seat side = Seat{0};
    // The budget for each position: --nodes, or --ms instead.
    ReviewSettings settings;
    bool json = false;
};

// The review's options, or where the program stops.
std::variant<ReviewCommandLine, CommandLineStop> read_review_command_line(int argc, const char* const* argv);

}  // namespace velvaro
