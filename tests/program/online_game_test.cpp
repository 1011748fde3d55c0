// The game against a person, through a server on this machine: the Network
// menu's windows say what went wrong in a sentence and offer their form
// again, remember the server and give a match up on Cancel; leaving or
// quitting asks first; and a game stopped mid-match takes its seat back
// when it starts again, from the seat it kept (owner-only, outside
// velvaro.ini), counting each round of the match once in the statistics.
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <sys/stat.h>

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
        {"a refused connection", Mode::online, address(testing::closed_port()), {}, true, {"Nobody answers at 127.0.0.1"}},
        {"a wrong code", Mode::join, address(server.port()), QStringLiteral("ZZZZZZZ"), false,
         {"No match waits with the code ZZZZZZZ"}},
        {"a wrong code, from Play online", Mode::online, address(server.port()), QStringLiteral("ZZZZZZZ"), false,
         {"No match waits with the code ZZZZZZZ"}},
        // Once a match has started its code is forgotten: a late friend finds none, or a full one.
        {"a full match", Mode::join, address(server.port()), full_code, false,
         {"both its players", "No match waits"}},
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
}

// A game stopped on the score screen is told the round that just ended once
// more when it takes its seat back: the score screen shows it again, but the
// statistics, already saved with it, count it once. So does the match a
// round decided.
TEST(OnlineGame, ARoundShownAgainAfterTheGameStoppedOnItsScoreScreenCountsOnce) {
    server::EmbeddedServer server({});
    QTemporaryDir home;
    // Bob: a table played by the standard computer, ready for each next round.
    RemoteSeat bob(QUrl(address(server.port())), QStringLiteral("Bob"));
    testing::Table bobs_table(12);
    MatchFlow bobs_flow(bobs_table.game, bobs_table.match, "");
    bobs_table.game.set_remote(&bob);
    QObject::connect(&bobs_flow, &MatchFlow::show_scores, &bobs_flow, [&](const RoundOutcome& outcome) {
        if (!outcome.match_over) QTimer::singleShot(0, &bobs_flow, [&] { bobs_flow.next_round(); });
    });
    bobs_table.game.activate();

    std::optional<Session> ann;
    ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) {
        c.online = OnlineConfig{QUrl(address(server.port())), QStringLiteral("Ann"), true, {}, false, {}, {}};
    });
    ASSERT_TRUE(until([&] { return !ann->program->online()->seat().code().isEmpty(); }));
    bob.join(ann->program->online()->seat().code());

    // Ann clicks her cards until the round ends, while the network's messages come in.
    const auto play_round = [&] {
        QDeadlineTimer bound(kWaitMs);
        while (!ann->finished && !bound.hasExpired()) {
            if (ann->waits.pending) ann->play_until([&] { return ann->finished || !ann->waits.pending; });
            else QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return ann->finished;
    };
    const auto people = [&] { return ann->program->statistics().statistics().figures(Level::people); };
    for (int round = 1;; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 1) ann->program->score_screen().continue_action()->trigger();
        ann->finished = false;
        ASSERT_TRUE(play_round());
        ASSERT_EQ(ann->program->game().seen().round_no(), round);
        const LevelFigures counted = people();
        ASSERT_EQ(counted.rounds.played, round);
        const bool decided = !ann->program->score_screen().continue_enabled();

        // Stopped on the score screen, and started again from the command line.
        ann.reset();
        ann.emplace(3, home.path(), std::nullopt, [&](ProgramConfig& c) { c.resume = true; });
        ASSERT_TRUE(ann->program->online());
        ASSERT_TRUE(play_round()) << "the round is shown again";
        EXPECT_EQ(ann->program->game().seen().round_no(), round);
        EXPECT_EQ(people(), counted) << "and counted once";
        EXPECT_EQ(ann->program->score_screen().continue_enabled(), !decided);
        if (decided) {
            EXPECT_EQ(people().matches.played, 1);
            break;
        }
        ASSERT_LT(round, 6);
    }
}

}  // namespace
}  // namespace velvaro
