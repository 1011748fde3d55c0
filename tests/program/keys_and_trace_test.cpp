// The real program's keys that need no table model (F11 and Escape for full
// screen, Ctrl+Q from either window), the Start button as a screen reader
// reads it, and --trace: the simulator's JSON Lines written while a person
// plays, each line in the file as soon as it happens.
#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "session.h"

namespace velvaro {
namespace {

// Quitting ends the program's event loop with status 0 (a watchdog fails the
// test rather than hang it, should the quit never come).
void expect_quit(Program& p) {
    EXPECT_TRUE(p.quitting());
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(p.game().round_running());
}

void make_active(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(ProgramKeys, F11TogglesFullScreenAndEscapeLeavesIt) {
    Session s(5);
    for (QMainWindow* w :
         {static_cast<QMainWindow*>(&s.program->window()), static_cast<QMainWindow*>(&s.program->score_screen())}) {
        make_active(*w);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isFullScreen()) << "Escape does nothing outside full screen";
        QTest::keyClick(w, Qt::Key_F11);
        EXPECT_TRUE(w->isFullScreen());
        QTest::keyClick(w, Qt::Key_F11);
        EXPECT_FALSE(w->isFullScreen());
        EXPECT_TRUE(w->isMaximized()) << "back to the maximised window";
        QTest::keyClick(w, Qt::Key_F11);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isFullScreen());
        EXPECT_TRUE(w->isMaximized());
    }
}

TEST(ProgramKeys, CtrlQQuitsFromTheTableAsQuitDoes) {
    Session s(5);
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    make_active(s.program->window());
    QTest::keyClick(&s.program->window(), Qt::Key_Q, Qt::ControlModifier);
    expect_quit(*s.program);
}

// While a hand is decided and collected the table takes no card, but Quit
// still answers, in the pause before the slide and in the slide itself.
class CtrlQWhileCollecting : public ::testing::TestWithParam<const char*> {};

TEST_P(CtrlQWhileCollecting, Quits) {
    const std::string at = GetParam();
    Session s(5);
    s.click_start();
    // Hold the first wait that comes once the table is disabled for a hand.
    QObject::connect(&s.program->game(), &Game::table_enabled_changed, [&](bool on) {
        if (!on) (at == "pause" ? s.pacer.hold : s.ticker.hold) = true;
    });
    s.play_until([&] { return s.pacer.held || s.ticker.running; });
    ASSERT_TRUE(at == "pause" ? bool(s.pacer.held) : s.ticker.running);
    ASSERT_FALSE(s.program->game().table().table_enabled);
    make_active(s.program->window());
    QTest::keyClick(&s.program->window(), Qt::Key_Q, Qt::ControlModifier);
    expect_quit(*s.program);
}

INSTANTIATE_TEST_SUITE_P(PauseAndSlide, CtrlQWhileCollecting, ::testing::Values("pause", "slide"));

TEST(ProgramKeys, CtrlQQuitsFromTheScoreScreen) {
    Session s(5);
    s.play_until([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    Session::settle();
    make_active(s.program->score_screen());
    QTest::keyClick(&s.program->score_screen(), Qt::Key_Q, Qt::ControlModifier);
    expect_quit(*s.program);
}

TEST(ProgramReading, TheStartButtonIsNamedAndDescribed) {
    Session s(5);
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(&s.program->window().start_button());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->role(), QAccessible::Button);
    EXPECT_EQ(start->text(QAccessible::Name), "Start");
    EXPECT_EQ(start->text(QAccessible::Description), "Deals the cards and starts the match");
    // Qt's own press action (an animated click, on a timer) presses it.
    EXPECT_TRUE(start->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(start->state().invisible);
}

std::vector<QJsonObject> read_trace(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<QJsonObject> lines;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.push_back(doc.object());
    }
    return lines;
}

int count(const std::vector<QJsonObject>& lines, const char* event) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const QJsonObject& o) { return o["event"].toString() == event; }));
}

TEST(ProgramTrace, WritesEveryEventOfARoundAsItHappens) {
    QTemporaryDir out;
    const QString path = out.filePath("trace.jsonl");
    Session s(5, {}, {}, [&](ProgramConfig& c) { c.trace_file = path; });

    // Waiting for Start: the wait is in the file already.
    ASSERT_EQ(s.waits.pending, WaitFor::start);
    auto lines = read_trace(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"].toString(), "wait");
    EXPECT_EQ(lines.back()["for"].toString(), "start");

    // Waiting for the first card: the deal is there, as the round was dealt.
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    lines = read_trace(path);
    ASSERT_EQ(count(lines, "deal"), 1);
    const QJsonObject deal = *std::find_if(lines.begin(), lines.end(),
                                           [](const QJsonObject& o) { return o["event"].toString() == "deal"; });
    EXPECT_EQ(deal["round"].toInt(), 1);
    EXPECT_EQ(deal["deck"].toArray().size(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(deal["deck"].toArray()[i].toInt(), s.program->match().deck[i + 1]);

    s.play_until([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    Session::settle();
    lines = read_trace(path);
    EXPECT_EQ(count(lines, "play"), 40);
    EXPECT_EQ(count(lines, "hand_won"), 20);
    EXPECT_EQ(count(lines, "draw"), 34);
    EXPECT_GT(count(lines, "pause"), 0);
    const auto waits_for = [&](const char* what) {
        return std::count_if(lines.begin(), lines.end(), [&](const QJsonObject& o) {
            return o["event"].toString() == "wait" && o["for"].toString() == what;
        });
    };
    EXPECT_EQ(waits_for("start"), 1);
    EXPECT_EQ(waits_for("card"), 20);
    EXPECT_GT(waits_for("deck"), 0);
    ASSERT_EQ(count(lines, "round_end"), 1);
    ASSERT_EQ(count(lines, "round_result"), 1);
    const QJsonObject end = lines[lines.size() - 2], result = lines.back();
    EXPECT_EQ(end["event"].toString(), "round_end");
    EXPECT_EQ(end["points"].toArray()[0].toInt(), s.program->game().seen().points(TableSeats::you));
    EXPECT_EQ(end["points"].toArray()[1].toInt(), s.program->game().seen().points(TableSeats::across));
    EXPECT_EQ(result["event"].toString(), "round_result");
    EXPECT_EQ(result["round"].toInt(), 1);
    ASSERT_TRUE(s.program->match().result(1));
    EXPECT_EQ(result["result"].toString().toStdString(), round_result_text(*s.program->match().result(1)));
    EXPECT_FALSE(result["match_over"].toBool());
}

TEST(ProgramTrace, AFileThatCannotBeWrittenIsToldAndPlayGoesOn) {
    QTemporaryDir out;
    const QString path = out.filePath("no such folder/trace.jsonl");
    Session s(5, {}, {}, [&](ProgramConfig& c) { c.trace_file = path; });
    EXPECT_TRUE(s.program->window().message_shown().contains("The trace cannot be written to"))
        << s.program->window().message_shown().toStdString();
    s.play_until([&] { return s.finished; });
    EXPECT_TRUE(s.finished);
}

}  // namespace
}  // namespace velvaro
