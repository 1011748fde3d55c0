// velvaro-review: reviews the rounds of a trace (the game's --trace,
// velvaro-sim's or velvaro-arena's) from one side's view.
//   velvaro-review TRACE.jsonl [--round N] [--side human|computer] [--nodes N | --ms MS] [--json]
//   --ms: a time budget for each position, as the review window gives it, instead of the node budget
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "review/review_report.h"
#include "review/round_review.h"
#include "review/trace_reader.h"

namespace {

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "velvaro-review: " << why << '\n';
    std::cerr
        << "usage: velvaro-review TRACE.jsonl [--round N] [--side human|computer] [--nodes N | --ms MS] [--json]\n";
    return 2;
}

bool whole(std::string_view text, long long low, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out >= low;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velvaro;
    std::string path;
    long long round = 0, nodes = ReviewSettings{}.node_budget, ms = 0;
    Seat side = Seat{0};
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--round" || arg == "--side" || arg == "--nodes" || arg == "--ms") {
            if (i + 1 >= argc) return usage(std::string(arg) + " needs a value");
            const std::string_view value = argv[++i];
            if (arg == "--round" && !whole(value, 1, round)) return usage("--round needs a round number");
            if (arg == "--nodes" && !whole(value, 1, nodes)) return usage("--nodes needs a number of cards, 1 or more");
            if (arg == "--ms" && !whole(value, 1, ms)) return usage("--ms needs milliseconds, 1 or more");
            if (arg == "--side") {
                if (value == "human") side = Seat{0};
                else if (value == "computer") side = Seat{1};
                else return usage("--side is human or computer");
            }
            continue;
        }
        if (arg.starts_with("--") || !path.empty()) return usage("unknown argument " + std::string(arg));
        path = arg;
    }
    if (path.empty()) return usage("name a trace file");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "velvaro-review: cannot read " << path << '\n';
        return 1;
    }
    const TraceRead trace = read_trace(in);
    if (!trace.ok()) {
        std::cerr << "velvaro-review: " << path << ", " << trace.error << '\n';
        return 1;
    }
    ReviewSettings settings;
    settings.node_budget = ms > 0 ? 0 : nodes;
    settings.time_budget_ms = static_cast<double>(ms);
    int reviewed = 0;
    for (const RoundRecord& record : trace.rounds) {
        if (round != 0 && record.round != round) continue;
        if (!record.finished()) {
            std::cerr << "velvaro-review: round " << record.round << " is unfinished, not reviewed\n";
            continue;
        }
        const auto review = review_round(record, side, settings);
        if (!review) continue;
        ++reviewed;
        if (json) {
            for (const ReviewedDecision& d : review->decisions) std::cout << decision_json(*review, d) << '\n';
        } else {
            std::cout << review_text(*review, record) << '\n';
        }
        std::cout.flush();
    }
    if (reviewed == 0) {
        std::cerr << "velvaro-review: no finished round" << (round ? " numbered " + std::to_string(round) : "")
                  << " in " << path << '\n';
        return 1;
    }
    return 0;
}
