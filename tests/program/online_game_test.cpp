// The game against a person, through a server on this machine: the Network
// menu's windows say what went wrong in a sentence and offer their form
// again, remember the server and give a match up on Cancel; leaving or
// quitting asks first; and a game stopped mid-match takes its seat back
// when it starts again, from the seat it kept (owner-only, outside
// velvaro.ini), counting each round of the match once in the statistics.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <sys/stat.h>

#include "table/table_seats.h"
#include "net/loopback_servers.h"
#include "round/match_flow.h"
#include "server/embedded_server.h"
#include "session.h"
#include "support/bare_table.h"

namespace velvaro {
namespace {

using testing::kWaitMs;

bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }

QString address(unsigned short port) { return QStringLiteral("ws://127.0.0.1:%1/ws").arg(port); }

// Fills the window's form and presses Ok.
void choose(NetworkDialog& dialog, const QString& server, const QString& code, bool create) {
    dialog.name_field().setText(QStringLiteral("Cat"));
    dialog.address_field().setText(server);
    dialog.code_field().setText(code);
    if (dialog.mode() == NetworkDialog::Mode::online) dialog.choose_create(create);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST(OnlineGame, EachProblemOfTheNetworkWindowsIsSaidAndTheFormOfferedAgain) {
    server::EmbeddedServer server({});
    const auto other = testing::other_version_server();
    ASSERT_TRUE(other);
    // A match that has both its players.
    RemoteSeat ann(QUrl(address(server.port())), QStringLiteral("Ann")),
        bob(QUrl(address(server.port())), QStringLiteral("Bob"));
    const QString full_code = testing::started_match(ann, bob);
    ASSERT_FALSE(full_code.isEmpty());

    using Mode = NetworkDialog::Mode;
    struct Case {
        const char* what;
        Mode mode;
        QString server, code;
        bool create;
        QStringList says;  // one of these
    };
    const std::vector<Case> cases = {
        {"a bad address", Mode::online, QStringLiteral("192.168.1.20"), {}, true, {"is not a server address"}},
        {"a refused connection",
         Mode::online,
         address(testing::closed_port()),
         {},
         true,
         {"Nobody answers at 127.0.0.1"}},
        {"a wrong code",
         Mode::join,
         address(server.port()),
         QStringLiteral("ZZZZZZZ"),
         false,
         {"No match waits with the code ZZZZZZZ"}},
        {"a wrong code, from Play online",
         Mode::online,
         address(server.port()),
         QStringLiteral("ZZZZZZZ"),
         false,
         {"No match waits with the code ZZZZZZZ"}},
        // Once a match has started its code is forgotten: a late friend finds none, or a full one.
        {"a full match", Mode::join, address(server.port()), full_code, false, {"both its players", "No match waits"}},
        {"an old protocol", Mode::online, address(other->serverPort()), {}, true, {"another version"}},
    };
    Session s(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.program->ask_network(c.mode);
        NetworkDialog* dialog = s.program->network_dialog();
        ASSERT_TRUE(dialog);
        choose(*dialog, c.server, c.code, c.create);
        ASSERT_TRUE(until([&] { return dialog->ok_enabled(); })) << dialog->status_text().toStdString();
        const QString said = dialog->status_text();
        EXPECT_TRUE(std::any_of(c.says.begin(), c.says.end(), [&](const QString& w) { return said.contains(w); }))
            << said.toStdString();
        // The sentence has the focus, so a screen reader says it.
        const auto* focused = qobject_cast<const QLabel*>(dialog->focusWidget());
        EXPECT_TRUE(focused && focused->text() == said);
        // Back where it was: the computer's table, the form still open to try again.
        EXPECT_FALSE(s.program->online());
        EXPECT_FALSE(s.program->game().online());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(s.program->window().leave_item()->isEnabled());
        dialog->close();
        Session::settle();
    }
}

TEST(OnlineGame, TheServerIsRememberedAndCancelWhileWaitingGivesTheMatchUp) {
    server::EmbeddedServer server({});
    Session s(7);
    s.program->ask_network(NetworkDialog::Mode::online);
    NetworkDialog* dialog = s.program->network_dialog();
    ASSERT_TRUE(dialog);
    choose(*dialog, address(server.port()), {}, true);
    ASSERT_TRUE(until([&] { return !dialog->waiting_text().isEmpty(); }));
    EXPECT_TRUE(dialog->waiting_text().contains(s.program->online()->seat().code()));
    EXPECT_EQ(s.program->preferences().server(), address(server.port()));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(until([&] { return !s.program->online() && !s.program->game().online(); }));

    // The next window offers the same server, and so does the next game.
    s.program->ask_network(NetworkDialog::Mode::join);
    ASSERT_TRUE(s.program->network_dialog());
    EXPECT_EQ(s.program->network_dialog()->address_field().text(), address(server.port()));
    s.program->network_dialog()->close();

    // A game closed at once after Cancel: the match it gave up goes with
    // it, not later on a game that is gone (AddressSanitizer tells).
    s.program->ask_network(NetworkDialog::Mode::online);
    dialog = s.program->network_dialog();
    ASSERT_TRUE(dialog);
    choose(*dialog, address(server.port()), {}, true);
    ASSERT_TRUE(until([&] { return !dialog->waiting_text().isEmpty(); }));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    s.program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The game's own answer to its question: Escape (no) or Yes.
void answer(Program& program, bool yes) {
    QMessageBox* box = program.question();
    ASSERT_TRUE(box);
    if (yes) box->button(QMessageBox::Yes)->click();
    else QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return program.question() == nullptr; }));
}

TEST(OnlineGame, LeavingAsksFirstAndAGameStoppedMidMatchTakesItsSeatBack) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString seat_file = paths_in_one_folder(home.path()).seat_file();
    RemoteSeat bob(QUrl(address(server.port())), QStringLiteral("Bob"));

    std::optional<Session> ann;
    ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(server.port())), QStringLiteral("Ann"), true, {}, false, {}, {}};
    });
    ASSERT_TRUE(ann->program->online());
    ASSERT_TRUE(until([&] { return !ann->program->online()->seat().code().isEmpty(); }));
    bob.join(ann->program->online()->seat().code());
    ASSERT_TRUE(until([&] { return ann->program->game().seen().dealt(); }));
    EXPECT_EQ(ann->program->narrator().other_name(), "Bob");
    EXPECT_TRUE(ann->program->window().leave_item()->isEnabled());

    // Closing the window, and Network > Leave the match, ask; Escape plays on.
    ann->program->window().close();
    answer(*ann->program, false);
    ann->program->window().leave_item()->trigger();
    answer(*ann->program, false);
    EXPECT_FALSE(ann->program->quitting());
    ASSERT_TRUE(ann->program->online());
    EXPECT_TRUE(ann->program->window().isVisible());

    // The seat is kept to its owner, and its secret out of velvaro.ini.
    ASSERT_TRUE(QFile::exists(seat_file));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(seat_file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto kept = SavedSeatFile(seat_file).load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->other, "Bob");
    QFile ini(ann->program->paths().preferences_file());
    if (ini.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(ini.readAll().contains(QByteArray::fromStdString(kept->token)));
    }

    // Stopped without leaving, and started again: first from the command
    // line, then by saying yes to the game's offer.
    const int trump = bob.received().round().trump_card();
    for (const bool from_command_line : {true, false}) {
        SCOPED_TRACE(from_command_line ? "--resume" : "the offer");
        ann.reset();
        ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) { c.resume = from_command_line; });
        if (!from_command_line) {
            ASSERT_TRUE(ann->program->question());
            EXPECT_TRUE(ann->program->question()->text().contains("Bob"));
            // Nothing else of the game waits for the answer.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            answer(*ann->program, true);
        }
        ASSERT_TRUE(ann->program->online());
        ASSERT_TRUE(until([&] { return ann->program->game().seen().dealt(); }));
        EXPECT_EQ(ann->program->game().seen().trump_card(), trump);
        EXPECT_EQ(ann->program->narrator().other_name(), "Bob");
        EXPECT_EQ(ann->program->online()->seat().link(), RemoteSeat::Link::playing);
    }

    // Yes leaves: the server is told, and the seat is not kept any longer.
    QSignalSpy ended(&bob, &RemoteSeat::match_ended);
    ann->program->window().leave_item()->trigger();
    answer(*ann->program, true);
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(kWaitMs));
    EXPECT_TRUE(ended.at(0).at(0).toBool()) << "the other player takes a match left";
    EXPECT_FALSE(ann->program->online());
    EXPECT_FALSE(QFile::exists(seat_file));
    // Given up, the match counts as lost.
    const MatchFigures matches = ann->program->statistics().statistics().figures(Level::people).matches;
    EXPECT_EQ(matches.played, 1);
    EXPECT_EQ(matches.lost, 1);
}

// Bob: a table played by the standard computer, ready for each next round.
struct BobsTable {
    explicit BobsTable(unsigned short port)
        : seat(QUrl(address(port)), QStringLiteral("Bob")), table(12), flow(table.game, table.match, "") {
        table.game.set_remote(&seat);
        QObject::connect(&flow, &MatchFlow::show_scores, &flow, [this](const RoundOutcome& outcome) {
            if (!outcome.match_over) QTimer::singleShot(0, &flow, [this] { flow.next_round(); });
        });
        table.game.activate();
    }
    // A round still waiting for the referee unwinds before the table goes.
    ~BobsTable() {
        table.game.abort();
        until([this] { return !table.game.round_running(); });
    }
    RemoteSeat seat;
    testing::Table table;
    MatchFlow flow;
};

// Ann's game, opening a friend's match that Bob joins.
void open_match(std::optional<Session>& ann, const QString& home, unsigned short port, BobsTable& bob,
                const QString& trace = {}) {
    ann.emplace(3, home, std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(port)), QStringLiteral("Ann"), true, {}, false, {}, {}};
        c.trace_file = trace;
    });
    ASSERT_TRUE(until([&] { return !ann->program->online()->seat().code().isEmpty(); }));
    bob.seat.join(ann->program->online()->seat().code());
}

// Ann's game stopped, and started again from the command line.
void start_again(std::optional<Session>& ann, const QString& home) {
    ann.reset();
    ann.emplace(3, home, std::nullopt, [&](ProgramConfig& c) { c.resume = true; });
}

// Ann clicks her cards until stop(), while the network's messages come in.
bool play_on(Session& ann, const std::function<bool()>& stop) {
    QDeadlineTimer bound(kWaitMs);
    while (!stop() && !bound.hasExpired()) {
        if (ann.waits.pending) ann.play_until([&] { return stop() || !ann.waits.pending; });
        else QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return stop();
}

// A game that comes back mid-round is shown the round again from its deal,
// its own cards too: those the referee has are shown, never asked for, nor
// the draws before them. A click asked for there would go to the referee as
// the card for its turn now, which may be a later one.
TEST(OnlineGame, AGameTakingItsSeatBackShowsItsCardsPlayedWithoutAskingForThem) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    BobsTable bob(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), bob);
    // Ann plays until six hands are taken and the table asks for her card.
    const auto asked_after_six = [&] {
        return ann->waits.pending == WaitFor::card && ann->program->game().seen().tricks_played() >= 6;
    };
    ASSERT_TRUE(play_on(*ann, asked_after_six));
    const int plays = ann->program->game().seen().plays_made();
    const int hands = ann->program->game().seen().tricks_played();

    start_again(ann, home.path());
    ASSERT_TRUE(ann->program->online());
    QSignalSpy refused(&ann->program->online()->seat(), &RemoteSeat::refused);
    // At most the last draw, which the table shows when the deck is clicked
    // (the referee is told nothing), then her card now.
    ASSERT_TRUE(until([&] { return ann->waits.pending.has_value(); }));
    if (ann->waits.pending == WaitFor::deck) {
        EXPECT_EQ(ann->program->game().seen().tricks_played(), hands) << "asked to draw for a hand played before";
        ann->waits.pending.reset();
        ann->click_deck();
        ASSERT_TRUE(until([&] { return ann->waits.pending.has_value(); }));
    }
    EXPECT_EQ(ann->waits.pending, WaitFor::card);
    EXPECT_EQ(ann->program->game().seen().plays_made(), plays) << "asked for a card played before";
    ann->finished = false;
    ASSERT_TRUE(play_on(*ann, [&] { return ann->finished; }));
    EXPECT_EQ(refused.count(), 0);
    EXPECT_EQ(ann->program->game().seen().plays_made(), 40);
}

// A game stopped on the score screen is told the round that just ended once
// more when it takes its seat back: the score screen shows it again, but the
// statistics, already saved with it, count it once. The match a round
// decided is over: nothing of it is kept, and the next match is the
// computer's.
TEST(OnlineGame, ARoundShownAgainAfterTheGameStoppedOnItsScoreScreenCountsOnce) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString seat_file = paths_in_one_folder(home.path()).seat_file();
    BobsTable bob(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), bob);

    const auto people = [&] { return ann->program->statistics().statistics().figures(Level::people); };
    for (int round = 1;; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 1) ann->program->score_screen().continue_action()->trigger();
        ann->finished = false;
        ASSERT_TRUE(play_on(*ann, [&] { return ann->finished; }));
        ASSERT_EQ(ann->program->game().seen().round_no(), round);
        const LevelFigures counted = people();
        ASSERT_EQ(counted.rounds.played, round);
        // The history names Bob, not the computer.
        for (const QString& line : ann->program->score_screen().history_lines())
            EXPECT_FALSE(line.contains("Computer")) << line.toStdString();
        // A drawn round leaves the history as it was: after a drawn first
        // round there is none yet.
        const QStringList lines = ann->program->score_screen().history_lines();
        const bool named = std::any_of(lines.begin(), lines.end(),
                                       [](const QString& l) { return l.contains("-You") || l.contains("-Bob"); });
        if (counted.rounds.drawn < round) EXPECT_TRUE(named) << lines.join('|').toStdString();
        else EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
        const bool decided = !ann->program->score_screen().continue_enabled();
        if (decided) {
            EXPECT_EQ(counted.matches.played, 1);
            // Said of a person in plain words.
            EXPECT_EQ(ann->program->score_screen().winner_line(),
                      counted.matches.won == 1 ? QString("You are the winner") : QString("Bob is the winner"));
            // A match over is not kept to be taken back, and Quit does not
            // ask about leaving it.
            EXPECT_FALSE(QFile::exists(seat_file));
            EXPECT_FALSE(ann->program->window().leave_item()->isEnabled());
            // New game: a match against the computer, whose Start answers.
            ann->waits.pending.reset();
            ann->program->score_screen().new_game_action()->trigger();
            ASSERT_TRUE(until([&] { return ann->waits.pending == WaitFor::start; }));
            EXPECT_FALSE(ann->program->game().online());
            ann->click_start();
            ASSERT_TRUE(until([&] { return ann->program->game().seen().dealt(); }));
            ann->program->window().close();
            EXPECT_FALSE(ann->program->question());
            EXPECT_TRUE(ann->program->quitting());
            // Started again, the game offers no seat of it.
            ann.reset();
            ann.emplace(3, home.path());
            EXPECT_FALSE(ann->program->question());
            EXPECT_FALSE(ann->program->online());
            EXPECT_EQ(people(), counted);
            break;
        }

        // Stopped on the score screen, and started again.
        start_again(ann, home.path());
        ASSERT_TRUE(ann->program->online());
        ASSERT_TRUE(play_on(*ann, [&] { return ann->finished; })) << "the round is shown again";
        EXPECT_EQ(ann->program->game().seen().round_no(), round);
        EXPECT_EQ(people(), counted) << "and counted once";
        EXPECT_TRUE(ann->program->score_screen().continue_enabled());
        ASSERT_LT(round, 6);
    }
}

// Bob leaves in the middle of a round: Ann's table says so and who won, the
// score screen shows the match decided and the statistics count it, Quit no
// longer asks, and New game starts a match against the computer.
TEST(OnlineGame, WhenTheOtherPlayerLeavesMidRoundTheTableSaysSoAndCountsTheMatch) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString seat_file = paths_in_one_folder(home.path()).seat_file();
    std::optional<BobsTable> bob;
    bob.emplace(server.port());
    std::optional<Session> ann;
    const QString trace = QDir(home.path()).filePath("trace.jsonl");
    open_match(ann, home.path(), server.port(), *bob, trace);
    ASSERT_TRUE(play_on(*ann, [&] {
        return ann->waits.pending == WaitFor::card && ann->program->game().seen().tricks_played() >= 3;
    }));
    const auto people = [&] { return ann->program->statistics().statistics().figures(Level::people); };
    const LevelFigures before = people();

    bob->seat.leave();
    ASSERT_TRUE(until([&] { return ann->program->score_screen().isVisible(); })) << "no word of Bob leaving";
    ScoreScreen& score = ann->program->score_screen();
    EXPECT_TRUE(ann->program->narrator().status().contains("Bob has left the match"))
        << ann->program->narrator().status().toStdString();
    EXPECT_EQ(score.winner_line(), "You are the winner");
    EXPECT_TRUE(score.message().contains("Bob has left the match")) << score.message().toStdString();
    EXPECT_FALSE(score.continue_enabled());
    EXPECT_EQ(people().matches.played, before.matches.played + 1);
    EXPECT_EQ(people().matches.won, before.matches.won + 1);
    EXPECT_EQ(people().rounds, before.rounds) << "the unfinished round is no round played";
    EXPECT_FALSE(QFile::exists(seat_file));
    EXPECT_FALSE(ann->program->window().leave_item()->isEnabled());

    // The way on: New game plays the computer, whose Start answers.
    ann->waits.pending.reset();
    score.new_game_action()->trigger();
    ASSERT_TRUE(until([&] { return ann->waits.pending == WaitFor::start; }));
    EXPECT_FALSE(ann->program->game().online());
    ann->click_start();
    ASSERT_TRUE(until([&] { return ann->program->game().seen().dealt(); }));
    EXPECT_EQ(ann->program->match().player_names[TableSeats::across], "Computer");
    Session::settle();
    QFile written(trace);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> deals = [&] {
        QList<QByteArray> found;
        for (const QByteArray& line : written.readAll().split('\n'))
            if (line.contains("\"event\":\"deal\"")) found << line;
        return found;
    }();
    ASSERT_EQ(deals.size(), 2);
    EXPECT_TRUE(deals[0].contains("\"computer\":\"Bob\"")) << deals[0].toStdString();
    EXPECT_FALSE(deals[1].contains("Bob")) << "the computer's deal named the friend: " << deals[1].toStdString();
    // Quit asks nothing of a match that is over.
    ann->program->window().close();
    EXPECT_FALSE(ann->program->question());
    EXPECT_TRUE(ann->program->quitting());
}

// Bob's connection drops: the table says it waits for him, and the round's
// next lines (Ann's card, Bob's turn) do not push that out of the status.
TEST(OnlineGame, TheOtherPlayersLostConnectionStaysSaidUntilTheyAreBack) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    std::optional<BobsTable> bob;
    bob.emplace(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), *bob);
    ASSERT_TRUE(play_on(*ann, [&] {
        return ann->waits.pending == WaitFor::card && ann->program->game().seen().tricks_played() >= 2 &&
               ann->program->game().seen().on_table(TableSeats::across) == 0;
    }));
    const QString lost = QStringLiteral("Bob has lost the connection");
    bob.reset();
    ASSERT_TRUE(until([&] { return ann->program->narrator().status().contains(lost); }));
    const int plays = ann->program->game().seen().plays_made();
    ann->waits.pending.reset();
    ann->click_a_card();
    ASSERT_TRUE(until([&] { return ann->program->game().seen().plays_made() > plays; }));
    ASSERT_TRUE(until([&] { return ann->program->narrator().status().contains("You play"); }));
    EXPECT_TRUE(ann->program->narrator().status().contains(lost)) << ann->program->narrator().status().toStdString();
}

// The referee's clock: the table shows the time left for the player's card
// once it runs low, and says so when the referee played a card for them.
TEST(OnlineGame, TheTableShowsTheClockAndSaysWhenItPlayedForThePlayer) {
    server::EmbeddedServer::Config config;
    config.hub.move_ms = 1500;
    server::EmbeddedServer server(config);
    QTemporaryDir home;
    BobsTable bob(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), bob);
    // Ann's first card is asked for; she does not play it.
    ASSERT_TRUE(until([&] { return ann->waits.pending == WaitFor::card; }));
    EXPECT_TRUE(ann->program->window().message_shown().contains("Time left for your card"))
        << ann->program->window().message_shown().toStdString();
    const int plays = ann->program->game().seen().plays_made();
    ASSERT_TRUE(until([&] { return ann->program->game().seen().plays_made() > plays; }));
    ASSERT_TRUE(until([&] { return ann->program->narrator().status().contains("Your time ran out"); }))
        << ann->program->narrator().status().toStdString();
    EXPECT_TRUE(ann->program->narrator().status().contains("was played for you"));
    EXPECT_TRUE(ann->program->window().message_shown().contains("Your time ran out"))
        << ann->program->window().message_shown().toStdString();
}

// The game that opened the match said it waits for the friend: once the
// friend is in, that word is replaced, not left over the dealt table.
TEST(OnlineGame, TheWordThatTheGameWaitsForTheFriendGoesWhenTheyJoin) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    BobsTable bob(server.port());
    std::optional<Session> ann;
    ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(server.port())), QStringLiteral("Ann"), true, {}, false, {}, {}};
    });
    ASSERT_TRUE(until([&] { return ann->program->window().message_shown().contains("Waiting for your friend"); }));
    bob.seat.join(ann->program->online()->seat().code());
    ASSERT_TRUE(until([&] { return ann->program->game().seen().dealt(); }));
    const QString shown = ann->program->window().message_shown();
    EXPECT_FALSE(shown.contains("Waiting for your friend")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Bob has joined")) << shown.toStdString();
}

// Ann opens her seat in a second window, with its token: the server lets
// the first window go, saying why. That window does not dial again (two
// windows would take the seat in turns without end), says so, keeps the
// seat file the other window shares, and takes the seat back only when Ann
// says so; then the second window is the one let go.
TEST(OnlineGame, ASeatTakenInAnotherWindowIsNotDialledAgainUntilTakenBackHere) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString seat_file = paths_in_one_folder(home.path()).seat_file();
    BobsTable bob(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), bob);
    ASSERT_TRUE(play_on(*ann, [&] {
        return ann->waits.pending == WaitFor::card && ann->program->game().seen().tricks_played() >= 2;
    }));
    const auto kept = SavedSeatFile(seat_file).load();
    ASSERT_TRUE(kept);
    RemoteSeat& first = ann->program->online()->seat();
    std::vector<RemoteSeat::Link> first_links;
    QObject::connect(&first, &RemoteSeat::link_changed, [&](RemoteSeat::Link l) { first_links.push_back(l); });

    RemoteSeat second(QUrl(address(server.port())), QStringLiteral("Ann"));
    second.set_retry({1, 1});
    second.resume(kept->token, kept->you, kept->other);
    ASSERT_TRUE(until([&] { return first.link() == RemoteSeat::Link::taken_elsewhere; }))
        << "the first window dialled again";
    ASSERT_TRUE(until([&] { return second.link() == RemoteSeat::Link::playing; }));
    for (const RemoteSeat::Link change : first_links) EXPECT_NE(change, RemoteSeat::Link::reconnecting);
    EXPECT_TRUE(ann->program->narrator().status().contains("Your seat is being played in another window"))
        << ann->program->narrator().status().toStdString();
    EXPECT_TRUE(ann->program->window().message_shown().contains("another window"));
    EXPECT_TRUE(QFile::exists(seat_file)) << "the other window's seat was forgotten";
    // Leaving from here would give up the other window's match.
    EXPECT_FALSE(ann->program->window().leave_item()->isEnabled());
    ASSERT_TRUE(ann->program->question());
    EXPECT_TRUE(ann->program->question()->text().contains("Bob")) << ann->program->question()->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Yes: the seat comes back here, and the second window is let go without dialling again.
    std::vector<RemoteSeat::Link> second_links;
    QObject::connect(&second, &RemoteSeat::link_changed, [&](RemoteSeat::Link l) { second_links.push_back(l); });
    answer(*ann->program, true);
    ASSERT_TRUE(until([&] { return first.link() == RemoteSeat::Link::playing; }));
    ASSERT_TRUE(until([&] { return second.link() == RemoteSeat::Link::taken_elsewhere; }));
    for (const RemoteSeat::Link change : second_links) EXPECT_NE(change, RemoteSeat::Link::reconnecting);
    EXPECT_TRUE(ann->program->window().leave_item()->isEnabled());
    EXPECT_FALSE(ann->program->narrator().status().contains("another window"));
    // And the round plays on from here.
    const int plays = ann->program->game().seen().plays_made();
    ASSERT_TRUE(play_on(*ann, [&] { return ann->program->game().seen().plays_made() >= plays + 2; }));
    EXPECT_EQ(first.link(), RemoteSeat::Link::playing);
    EXPECT_TRUE(QFile::exists(seat_file));
}

// One link for both clients: a match opened here shows the link a browser
// opens, and Join a match takes such a link (the server and the code in
// one), as well as a hosting game's HOST:PORT with the code apart.
TEST(OnlineGame, JoinTakesTheBrowsersLinkAndAMatchOpenedHereShowsOne) {
    server::EmbeddedServer server({});
    const QString link_start = QStringLiteral("http://127.0.0.1:%1/#").arg(server.port());
    struct Case {
        const char* what;
        QString address;  // %1: the match's code
        bool code_apart;
    };
    const std::vector<Case> cases = {
        {"the browser's link", link_start + QStringLiteral("%1"), false},
        {"the browser's link with the code asked for",
         QStringLiteral("http://127.0.0.1:%1/?join=").arg(server.port()) + QStringLiteral("%1"), false},
        {"a hosting game's address", QStringLiteral("127.0.0.1:%1").arg(server.port()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteSeat bob(QUrl(address(server.port())), QStringLiteral("Bob"));
        QSignalSpy created(&bob, &RemoteSeat::created);
        bob.create_friend();
        ASSERT_TRUE(created.wait(kWaitMs));
        const QString code = created.at(0).at(0).toString();
        QSignalSpy started(&bob, &RemoteSeat::match_started);
        Session s(7);
        s.program->ask_network(NetworkDialog::Mode::join);
        NetworkDialog* dialog = s.program->network_dialog();
        ASSERT_TRUE(dialog);
        const QString typed = c.address.contains(QLatin1String("%1")) ? c.address.arg(code) : c.address;
        choose(*dialog, typed, c.code_apart ? code : QString(), false);
        ASSERT_TRUE(started.wait(kWaitMs)) << dialog->status_text().toStdString();
        ASSERT_TRUE(until([&] { return s.program->game().seen().dealt(); }));
        EXPECT_EQ(s.program->narrator().other_name(), "Bob");
        EXPECT_EQ(s.program->preferences().server(), address(server.port())) << "the server, not the match, is kept";
        bob.leave();
        ASSERT_TRUE(until([&] { return !s.program->online(); }));
    }

    // A match opened here: the link to send, which a browser opens.
    Session s(7);
    s.program->ask_network(NetworkDialog::Mode::online);
    NetworkDialog* dialog = s.program->network_dialog();
    ASSERT_TRUE(dialog);
    choose(*dialog, address(server.port()), {}, true);
    ASSERT_TRUE(until([&] { return !dialog->waiting_text().isEmpty(); }));
    EXPECT_TRUE(dialog->waiting_text().contains(link_start + s.program->online()->seat().code()))
        << dialog->waiting_text().toStdString();

    // Opened from the command line: the table says the link as well.
    QTemporaryDir home;
    Session ann(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(server.port())), QStringLiteral("Ann"), true, {}, false, {}, {}};
    });
    ASSERT_TRUE(until([&] { return !ann.program->online()->seat().code().isEmpty(); }));
    Session::settle();
    EXPECT_TRUE(ann.program->narrator().status().contains(link_start + ann.program->online()->seat().code()))
        << ann.program->narrator().status().toStdString();
}

// The offer of a seat kept from an earlier match goes once another match
// is opened: answered later, it would end the new match or forget its seat.
TEST(OnlineGame, AMatchOpenedWhileASeatIsOfferedClosesTheOffer) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString seat_file = paths_in_one_folder(home.path()).seat_file();
    SavedSeat old;
    old.server = QUrl(address(server.port()));
    old.token = "0123456789abcdef0123456789abcdef";
    old.you = "Ann";
    ASSERT_FALSE(SavedSeatFile(seat_file).save(old));
    Session ann(3, home.path());
    ASSERT_TRUE(ann.program->question());
    ann.program->ask_network(NetworkDialog::Mode::online);
    NetworkDialog* dialog = ann.program->network_dialog();
    ASSERT_TRUE(dialog);
    choose(*dialog, address(server.port()), {}, true);
    ASSERT_TRUE(until([&] { return !ann.program->online()->seat().code().isEmpty(); }));
    BobsTable bob(server.port());
    bob.seat.join(ann.program->online()->seat().code());
    ASSERT_TRUE(until([&] { return ann.program->game().seen().dealt(); }));
    Session::settle();
    EXPECT_FALSE(ann.program->question()) << "the old seat is still offered";
    const auto kept = SavedSeatFile(seat_file).load();
    ASSERT_TRUE(kept) << "the new match's seat was forgotten";
    EXPECT_EQ(kept->other, "Bob");
    EXPECT_TRUE(ann.program->online());
}

// The deal line of a trace: its hand and trump, as the table showed them.
QString deal_line(const QString& trace) {
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.contains("\"event\":\"deal\"")) return QString::fromUtf8(line);
    return {};
}

// A game that takes its seat back mid-round shows the round as it stands at
// once (not one pause of the hands played before), from the deal it was
// really dealt, and its trace says that deal.
TEST(OnlineGame, AGameTakingItsSeatBackShowsTheRoundAsItStandsFromItsRealDeal) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    const QString before = QDir(home.path()).filePath("before.jsonl"),
                  after = QDir(home.path()).filePath("after.jsonl");
    BobsTable bob(server.port());
    std::optional<Session> ann;
    ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(server.port())), QStringLiteral("Ann"), true, {}, false, {}, {}};
        c.trace_file = before;
    });
    ASSERT_TRUE(until([&] { return !ann->program->online()->seat().code().isEmpty(); }));
    bob.seat.join(ann->program->online()->seat().code());
    // Ann plays from her last place holding a card: a card drawn goes where
    // one was played, so the places tell the deal from the cards drawn.
    const auto stop = [&] {
        return ann->waits.pending == WaitFor::card && ann->program->game().seen().tricks_played() >= 7;
    };
    QDeadlineTimer bound(kWaitMs);
    while (!stop() && !bound.hasExpired()) {
        const auto what = ann->waits.pending;
        if (!what) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            continue;
        }
        ann->waits.pending.reset();
        if (*what == WaitFor::deck) {
            ann->click_deck();
        } else if (*what == WaitFor::card) {
            const Layout& l = ann->table().layout;
            for (int i = 3; i >= 1; --i)
                if (ann->program->game().seen().card_at(i - 1) != 0) {
                    ann->click_at(l.card_box(l.human_hand_spot(i)).center());
                    break;
                }
        }
    }
    ASSERT_TRUE(stop());
    const SeenRound stood = ann->program->game().seen();

    ann.reset();
    ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.resume = true;
        c.trace_file = after;
    });
    // Every pause is held: the round must stand where it stood without one.
    ann->pacer.hold = true;
    ann->ticker.hold = true;
    ASSERT_TRUE(until([&] { return ann->waits.pending == WaitFor::card || ann->pacer.held || ann->ticker.running; }));
    EXPECT_FALSE(ann->pacer.held) << "a pause while the hands played before were shown again";
    EXPECT_FALSE(ann->ticker.running) << "a slide while the hands played before were shown again";
    EXPECT_EQ(ann->waits.pending, WaitFor::card);
    EXPECT_EQ(ann->program->game().seen().tricks_played(), stood.tricks_played());
    EXPECT_EQ(ann->program->game().seen().hand(), stood.hand());
    const QString dealt = deal_line(before);
    ASSERT_FALSE(dealt.isEmpty());
    EXPECT_EQ(deal_line(after).toStdString(), dealt.toStdString()) << "the trace says the deal the seat was told";
    // The status says the round as it stands, not every hand shown again.
    Session::settle();
    const QString status = ann->program->narrator().status();
    EXPECT_TRUE(status.endsWith(QStringLiteral("Your turn: play a card."))) << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("Trump:"))) << status.toStdString();
    ann->pacer.hold = false;
    ann->ticker.hold = false;
    ann->pacer.release();
}

// A round against a person is reviewed too, as Ann's side was told it: the
// Review is there on the score screen, and reviews her twenty cards.
TEST(OnlineGame, ARoundAgainstAPersonIsReviewedAsThisSideWasToldIt) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    BobsTable bob(server.port());
    std::optional<Session> ann;
    open_match(ann, home.path(), server.port(), bob);
    ASSERT_TRUE(play_on(*ann, [&] { return ann->finished; }));
    Session::settle();
    ScoreScreen& score = ann->program->score_screen();
    ASSERT_TRUE(score.review_action()->isEnabled());
    score.review_action()->trigger();
    Session::settle();
    ReviewWindow* w = ann->program->review_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    for (int guard = 0; guard < 100000 && w->working(); ++guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Session::settle();
    ASSERT_TRUE(w->review());
    EXPECT_FALSE(w->review()->decisions.empty());
    EXPECT_EQ(ann->program->statistics().statistics().figures(Level::people).reviews, ReviewFigures{});
}

}  // namespace
}  // namespace velvaro
