// velvaro-review: reviews the rounds of a trace (the game's --trace,
// velvaro-sim's or velvaro-arena's) from one side's view.
//   velvaro-review TRACE.jsonl [--round N] [--side human|computer] [--nodes N | --ms MS] [--json]
//   --ms: a time budget for each position, as the review window gives it, instead of the node budget
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>

#include "app/review_command_line.h"
#include "review/review_report.h"
#include "review/round_review.h"
#include "review/trace_reader.h"

int main(int argc, char** argv) {
    using namespace velvaro;
    auto read = read_review_command_line(argc, argv);
    if (const auto* stop = std::get_if<CommandLineStop>(&read)) {
        std::fputs(stop->text.c_str(), stop->status == 0 ? stdout : stderr);
        return stop->status;
    }
    const auto& [path, round, side, settings, json] = std::get<ReviewCommandLine>(read);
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
