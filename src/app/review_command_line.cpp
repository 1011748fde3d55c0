/*
 * Turns argv into a ReviewCommandLine with CLI11, or hands back the stop that read_command_line
 * reports. The option callbacks write straight into the function's locals while the arguments are
 * parsed, so the budget is settled only after parsing has passed.
 */
#include "app/review_command_line.h"

#include <limits>

namespace velvaro {

std::variant<ReviewCommandLine, CommandLineStop> read_review_command_line(int argc, const char* const* argv) {
    ReviewCommandLine line;
    // nodes starts from the settings' own budget, so leaving out --nodes keeps it; ms starts at 0,
    // which later means that --ms was not given.
    long long nodes = line.settings.node_budget, ms = 0;
    CLI::App app(
        "Reviews the finished rounds of a trace that the game, velvaro-sim or velvaro-arena wrote,\n"
        "from one side's view.",
        "velvaro-review");
    app.get_formatter()->column_width(24);
    app.add_option("TRACE", line.trace_path, "the trace, JSON Lines")->type_name("")->required();
    // A whole number, 1 or more, else what why says.
    const auto whole = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                              long long* out, const std::string& why) {
        // out and why are captured by value because the callback outlives this call's parameters;
        // what out points to must live until parsing is done.
        add_value_option(app, name, value_name, description, [out, why](const std::string& value) {
            // The lower bound of 1 keeps 0 free to mean "not given" for --round and --ms.
            const auto n = whole_number_in<long long>(value, 1, std::numeric_limits<long long>::max());
            if (!n) return why;
            *out = *n;
            return std::string();
        });
    };
    whole("--round", "N", "only the round numbered N", &line.round, "--round needs a round number");
    add_value_option(app, "--side", "human|computer", "whose decisions are reviewed (default human)",
                     [&line](const std::string& value) {
                         if (value == "human") line.side = Seat{0};
                         else if (value == "computer") line.side = Seat{1};
                         else return std::string("--side is human or computer");
                         return std::string();
                     });
    whole("--nodes", "N", "cards played in the searches for each position (default 300000)", &nodes,
          "--nodes needs a number of cards, 1 or more");
    whole("--ms", "MS", "a time budget for each position, as the review window gives it,\ninstead of --nodes", &ms,
          "--ms needs milliseconds, 1 or more");
    app.add_flag("--json", line.json, "one JSON object a decision instead of the text");
    if (auto stop = read_command_line(app, argc, argv)) return *stop;
    // --ms 200 gives node_budget 0 and time_budget_ms 200.0, whatever nodes holds; without --ms
    // the node budget stands and the time is 0.
    line.settings.node_budget = ms > 0 ? 0 : nodes;
    line.settings.time_budget_ms = static_cast<double>(ms);
    return line;
}

}  // namespace velvaro
