#include "files/deck_file.h"
#include "table/table_seats.h"
#include "round/simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "match/match.h"
#include "options/media_device.h"
#include "round/game.h"
#include "round/match_flow.h"
#include "round/observer_list.h"
#include "play/trace_writer.h"
#include "rules/random.h"
#include "table/surface.h"

namespace velvaro {

namespace {

// Each seat's player has a stream of chance of its own, made from the seed
// and kept apart from the deals' stream, so a player never shifts a deal.
constexpr std::uint64_t kHumanSeedMix = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t kComputerSeedMix = 0xbf58476d1ce4e5b9ULL;

// Exit code when a round stops in a wait that no one answers.
constexpr int kSimStuck = 4;

}  // namespace

std::string summary_line(const SimTally& t, bool match_play) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f", t.seconds > 0 ? t.rounds / t.seconds : 0.0);
    std::string line = "rounds " + std::to_string(t.rounds) + ", human wins " + std::to_string(t.human_wins) +
                       ", computer wins " + std::to_string(t.computer_wins) + ", draws " + std::to_string(t.draws) +
                       ", " + rate + " rounds/s";
    if (match_play)
        line += ", matches " + std::to_string(t.matches) + ", human matches " + std::to_string(t.human_matches) +
                ", computer matches " + std::to_string(t.computer_matches);
    return line;
}

// No one sees the simulator's table, so it is painted at half the window's
// density: every operation is still drawn in the same order, with a quarter
// of the pixels, which were half of the simulator's time.
constexpr double kSimulatorPixelsPerUnit = 0.5;

int run_simulation(const SimOptions& options, PictureSource& pictures, std::ostream* trace_out, std::ostream& summary,
                   std::ostream& errors, SimTally* tally_out) {
    // The deck file goes to a folder of its own, so the player's saved deal
    // is never overwritten.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        errors << "velvaro-sim: no temporary folder for the deck file\n";
        return 1;
    }
    const std::filesystem::path dir = folder.path().toStdString();

    OpponentSettings human_settings;
    human_settings.seed = options.seed ^ kHumanSeedMix;
    human_settings.node_budget = options.human_nodes;
    std::unique_ptr<Opponent> human = make_opponent(options.human, human_settings);
    if (!human || !make_opponent(options.computer, OpponentSettings{})) {
        errors << "velvaro-sim: no player named \"" << (human ? options.computer : options.human) << "\"\n";
        return kSimBadPlayer;
    }

    SeededRandom deal_rng(options.seed);
    Surface surface(pictures, kSimulatorPixelsPerUnit);
    MatchState match;
    InstantPacer pacer;
    InstantTicker ticker;
    ObserverList observers;
    std::ostream null_stream(nullptr);
    TraceWriter trace(trace_out ? *trace_out : null_stream);
    if (trace_out) observers.add(trace);

    Game game(
        {surface, match, deal_rng, pacer, ticker, dir, [] { return 2; }, &observers, options.seed ^ kComputerSeedMix});
    game.set_computer_opponent(options.computer);
    game.set_computer_node_budget(options.computer_nodes);
    game.set_computer_thinks_in_place(true);
    Bot bot(game, std::move(human));
    observers.add(bot);
    QObject::connect(&game, &Game::message, [&errors](const QString& m) { errors << m.toStdString() << '\n'; });

    const bool match_play = options.matches > 0;
    // Only match play goes through the score screen: plain rounds are each
    // a first round, left unrecorded.
    std::unique_ptr<MatchFlow> flow;
    if (match_play) {
        flow = std::make_unique<MatchFlow>(game, match, dir / kDeckFileName);
        QObject::connect(flow.get(), &MatchFlow::message,
                         [&errors](const QString& m) { errors << m.toStdString() << '\n'; });
        if (trace_out)
            QObject::connect(flow.get(), &MatchFlow::show_scores,
                             [&](const RoundOutcome& outcome) { trace.line(round_result_json(match, outcome)); });
    }

    SimTally tally;
    QElapsedTimer clock;
    clock.start();

    // With the instant clocks and the bot answering every wait at once, a
    // round is over when the call that started it returns; one that is not
    // waits for a press the bot did not make.
    const auto finish_round = [&]() -> int {
        if (game.round_running()) {
            errors << "velvaro-sim: round " << tally.rounds + 1 << " stopped in a wait\n";
            game.abort();
            QCoreApplication::processEvents();
            return kSimStuck;
        }
        const RoundResult played = game.finished_round() ? game.finished_round()->result : RoundResult{};
        const int human_points = played.points[TableSeats::your_team];
        const int computer_points = played.points[TableSeats::across_team];
        if (human_points + computer_points != 120) {
            errors << "velvaro-sim: round " << tally.rounds + 1 << " ended " << human_points << " to "
                   << computer_points << ", not 120 points in all\n";
            return kSimBadRound;
        }
        ++tally.rounds;
        (computer_points > 60 ? tally.computer_wins : computer_points < 60 ? tally.human_wins : tally.draws)++;
        return 0;
    };

    int status = 0;
    game.choose_first_opener();
    if (match_play) {
        // The first match starts as the program does: round 1 with the intro.
        game.activate();
        while ((status = finish_round()) == 0) {
            if (flow->outcome().match_over) {
                const PerTeam<int> taken = rounds_taken(match);
                ++tally.matches;
                ++(taken[TableSeats::your_team] > taken[TableSeats::across_team] ? tally.human_matches
                                                                                 : tally.computer_matches);
                if (tally.matches == options.matches) break;
                flow->new_match();
            } else {
                flow->next_round();
            }
        }
    } else {
        for (int r = 0; r < options.rounds && status == 0; ++r) {
            game.activate();
            status = finish_round();
            // The opener alternates from round to round, as Continue does.
            game.opener = next_opener(game.opener);
        }
    }
    tally.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (trace_out) trace_out->flush();
    summary << summary_line(tally, match_play) << '\n';
    if (tally_out) *tally_out = tally;
    return status;
}

}  // namespace velvaro
