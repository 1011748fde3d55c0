// velvaro-sim: plays rounds or whole matches headless with the real round
// driver, the real surface and the real press handling; a bot plays the
// human's side.
#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <fstream>
#include <iostream>
#include <utility>

#include "opponent/opponent.h"
#include "round/simulator.h"
#include "table/art/artwork.h"

using namespace velvaro;

// Numbers and player names are checked before the trace file is opened, and a bad one ends with
// status 2. Trouble with the trace file gives 1; otherwise the simulation's own status is
// returned.
int main(int argc, char** argv) {
    // QGuiApplication picks its platform while it is constructed, so this default has to be set
    // first. Offscreen needs no display; a platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription("Plays Velvaro rounds headless.");
    args.addHelpOption();
    args.addOptions({
        {"rounds", "Rounds to play (default 1).", "N", "1"},
        {"matches", "Play N whole matches through Continue and New game instead.", "N", "0"},
        {"seed", "Seed of all chance; the same seed gives the same trace.", "S"},
        {"human", "The human's player: standard, random (heuristic is standard's old name).", "NAME", "standard"},
        {"computer", "The computer's player by name (default standard).", "NAME", "standard"},
        {"trace", "Write every event as JSON Lines to FILE.", "FILE"},
        {"human-nodes", "A searching human player's budget in cards played a move (default 300000).", "N"},
        {"computer-nodes", "A searching computer's budget in cards played a move (default 300000).", "N"},
    });
    // process() ends the program itself on --help or an unknown option.
    args.process(app);

    SimOptions options;
    bool ok = true;
    // toInt returns 0 for text that is no number or does not fit an int, and 0 is accepted here,
    // so ok has to be tested as well as the range.
    options.rounds = args.value("rounds").toInt(&ok);
    if (!ok || options.rounds < 0) {
        std::cerr << "velvaro-sim: --rounds takes a whole number\n";
        return 2;
    }
    options.matches = args.value("matches").toInt(&ok);
    if (!ok || options.matches < 0) {
        std::cerr << "velvaro-sim: --matches takes a whole number\n";
        return 2;
    }
    // Without --seed the clock is the seed and ok is still true from the check above, so only a
    // seed that was given can fail below.
    options.seed = args.isSet("seed") ? args.value("seed").toULongLong(&ok)
                                      : static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    if (!ok) {
        std::cerr << "velvaro-sim: --seed takes a whole number\n";
        return 2;
    }
    options.human = args.value("human").toStdString();
    options.computer = args.value("computer").toStdString();
    // Pairs each flag with the field it fills. An absent flag leaves the field as SimOptions set
    // it, and 0 is refused, unlike for --rounds.
    for (auto [flag, nodes] :
         {std::pair{"human-nodes", &options.human_nodes}, std::pair{"computer-nodes", &options.computer_nodes}}) {
        if (!args.isSet(flag)) continue;
        *nodes = args.value(flag).toLongLong(&ok);
        if (!ok || *nodes <= 0) {
            std::cerr << "velvaro-sim: --" << flag << " takes a whole number above 0\n";
            return 2;
        }
    }
    // The player is made only to learn whether its name is known, and is dropped at once. Doing it
    // before the trace is opened means a mistyped name cannot empty an existing trace file.
    for (const std::string* name : {&options.human, &options.computer}) {
        if (make_opponent(*name, OpponentSettings{})) continue;
        std::cerr << "velvaro-sim: no player named \"" << *name << "\"; the players are:";
        for (const std::string& known : opponent_names()) std::cerr << ' ' << known;
        std::cerr << '\n';
        return 2;
    }

    std::ofstream trace_file;
    if (args.isSet("trace")) {
        trace_file.open(args.value("trace").toStdString(), std::ios::binary | std::ios::trunc);
        if (!trace_file) {
            std::cerr << "velvaro-sim: cannot write the trace file\n";
            return 1;
        }
    }

    Artwork pictures;
    // A null trace pointer stands for no --trace.
    const int status = run_simulation(options, pictures, trace_file.is_open() ? &trace_file : nullptr, std::cout,
                                      std::cerr);
    // A stream stays failed once a write fails, so an error from the middle of the run still shows
    // here, and 1 then replaces the simulation's status.
    if (trace_file.is_open() && !trace_file) {
        std::cerr << "velvaro-sim: the trace file could not be written in full\n";
        return 1;
    }
    return status;
}
