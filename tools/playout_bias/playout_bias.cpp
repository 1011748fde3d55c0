// For every hand start with more than four cards in the deck of the rounds
// of arena traces, from each side's seat: what the round was worth to that
// side in the end (strong players' play), the mean worth of the standard
// play-outs from there with the face-down cards dealt afresh (what a
// search's leaf sees of it), and the leaf features. One line each:
//
//   OUTCOME PLAYOUT_MEAN F0 F1 ... F86
//
//   velvaro-playout-bias [--playouts K] TRACE.jsonl... > DATA
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "opponent/face_down_shuffle.h"
#include "opponent/leaf_value.h"
#include "opponent/search_play.h"
#include "review/round_record.h"
#include "review/trace_reader.h"
#include "rules/random.h"

using namespace velvaro;

int main(int argc, char** argv) {
    int playouts = 32;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--playouts" && i + 1 < argc) playouts = std::atoi(argv[++i]);
        else paths.push_back(arg);
    }
    if (paths.empty() || playouts < 1) {
        std::fprintf(stderr, "usage: velvaro-playout-bias [--playouts K] TRACE.jsonl...\n");
        return 2;
    }
    SmallRandom rng(12345);
    for (const auto& path : paths) {
        std::ifstream in(path);
        const TraceRead read = read_trace(in);
        if (!read.ok()) {
            std::fprintf(stderr, "velvaro-playout-bias: %s: %s\n", path.c_str(), read.error.c_str());
            return 1;
        }
        for (const RoundRecord& record : read.rounds) {
            if (!record.finished()) continue;
            const RoundState end = replay(record, Moment{kCards, true});
            for (int plays = 0; plays < kCards; plays += 2) {
                const RoundState s = replay(record, Moment{plays, true});
                if (s.deck_left() <= 4) break;
                for (const Side me : {Side::human, Side::computer}) {
                    double sum = 0;
                    for (int k = 0; k < playouts; ++k) {
                        RoundState guess = with_face_down_shuffled(s, Side::human, rng);
                        play_out(guess, Policy::standard, rng);
                        sum += round_value(guess, me, 0.1);
                    }
                    std::printf("%.6f %.6f", round_value(end, me, 0.1), sum / playouts);
                    for (const double f : leaf_features(s, me)) std::printf(" %.6g", f);
                    std::printf("\n");
                }
            }
        }
    }
    return 0;
}
