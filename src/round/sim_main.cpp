// velvaro-sim: plays rounds headless with the real round driver, the real
// surface and the real press handling; a bot plays the human's side.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "options/media_device.h"
#include "round/bot.h"
#include "round/game.h"
#include "round/observer_list.h"
#include "round/trace_writer.h"
#include "rules/random.h"
#include "table/art/artwork.h"

using namespace velvaro;

// Checks the options, then builds one Game around an offscreen surface, instant clocks, seeded
// chance and a list of observers, and seats a bot in it. Each round starts with activate, and the
// event loop turns until the game reports that the round is over; the computer's points then
// decide the tally. The same Game and Bot serve every round, so their streams of chance run on
// from one round to the next. A refused option value exits with 2, a trace file or temporary
// folder that cannot be had with 1.
int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. A value the caller has set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription("Plays Velvaro rounds headless.");
    args.addHelpOption();
    args.addOptions({
        {"rounds", "Rounds to play (default 1).", "N", "1"},
        {"seed", "Seed of all chance; the same seed gives the same trace.", "S"},
        {"human", "The human's side: random or heuristic (default heuristic).", "STYLE", "heuristic"},
        {"trace", "Write every event as JSON Lines to FILE.", "FILE"},
    });
    args.process(app);

    bool ok = true;
    const int rounds = args.value("rounds").toInt(&ok);
    // Zero passes: no round is played and the summary line still prints.
    if (!ok || rounds < 0) {
        std::cerr << "velvaro-sim: --rounds takes a whole number\n";
        return 2;
    }
    const std::uint64_t seed = args.isSet("seed") ? args.value("seed").toULongLong(&ok)
                                                  : static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    // Without --seed, ok is still true from the rounds check, so a seed taken from the clock
    // passes here.
    if (!ok) {
        std::cerr << "velvaro-sim: --seed takes a whole number\n";
        return 2;
    }
    const QString style = args.value("human");
    if (style != "random" && style != "heuristic") {
        std::cerr << "velvaro-sim: --human is random or heuristic\n";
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

    // The deck file goes to a folder of its own, so the player's saved deal
    // is never overwritten.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << "velvaro-sim: no temporary folder for the deck file\n";
        return 1;
    }

    SeededRandom game_rng(seed);
    // A second stream derived from the same seed: the bot's draws never shift the deals, yet one
    // number still repeats the whole run.
    SeededRandom bot_rng(seed ^ 0x9e3779b97f4a7c15ULL);
    Artwork pictures;
    Surface surface(pictures, 1.0);
    MatchState match;
    InstantPacer pacer;
    InstantTicker ticker;
    SilentDevice card_sound;
    TraceWriter trace(trace_file);
    ObserverList observers;
    if (trace_file.is_open()) observers.add(trace);

    Game game({surface, match, game_rng, pacer, ticker, card_sound,
               folder.path().toStdString(), [] { return 2; }, &observers});
    Bot bot(game, bot_rng, style == "random" ? Bot::Style::random : Bot::Style::heuristic);
    // The bot needs a finished Game, and the Game already holds the list's address, so the bot can
    // join only now, before the first activate.
    observers.add(bot);
    QObject::connect(&game, &Game::message, [](const QString& m) { std::cerr << m.toStdString() << '\n'; });

    int human_wins = 0, computer_wins = 0, draws = 0;
    game.choose_first_opener();
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < rounds; ++r) {
        game.activate();
        while (game.round_running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The pack holds 120 points, so one side's count settles the round: 61 is a computer win,
        // 59 a human win, 60 a draw.
        const int c = game.table().points[2];
        (c > 60 ? computer_wins : c < 60 ? human_wins : draws)++;
        // The opener alternates from round to round, as Continue does.
        game.tag = game.tag == "server" ? "client" : "server";
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("rounds %d, human wins %d, computer wins %d, draws %d, %.0f rounds/s\n", rounds,
                human_wins, computer_wins, draws, seconds > 0 ? rounds / seconds : 0.0);
    return 0;
}
