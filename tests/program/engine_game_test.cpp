// An engine at the desktop table: Options > Opponent > Engine... asks for
// its command without blocking the window, remembers it under its own key,
// and the table plays it like the computer; an engine that breaks is told
// to the player and the standard computer finishes the round.
#include <QFile>
#include <QInputDialog>

#include "table/table_seats.h"
#include "session.h"

namespace velvaro {
namespace {

QString quoted(const char* path) { return QStringLiteral("'%1'").arg(QString::fromUtf8(path)); }

// Answers the dialog that Engine... opens with command.
void choose_engine(Session& s, const QString& command) {
    s.program->window().engine_item()->trigger();
    Session::settle();
    auto* dialog = s.program->window().findChild<QInputDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->setTextValue(command);
    dialog->accept();
    Session::settle();
}

QByteArray preferences_of(Session& s) {
    QFile ini(s.program->paths().preferences_file());
    return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
}

TEST(EngineGame, PlaysAWholeRoundAndTheChoiceIsKeptUntilAnotherOpponent) {
    Session s(3);
    const QString command = quoted(FIRST_TAKER);
    choose_engine(s, command);
    EXPECT_TRUE(s.program->window().engine_item()->isChecked());
    EXPECT_FALSE(s.program->window().opponent_item(0)->isChecked());
    EXPECT_EQ(s.program->game().computer_opponent(), "engine:" + command.toStdString());
    EXPECT_TRUE(preferences_of(s).contains("engine=")) << preferences_of(s).toStdString();
    s.play_while_thinking([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    EXPECT_EQ(s.waits.human_cards, 20);
    EXPECT_EQ(s.program->game().seen().points(TableSeats::you) + s.program->game().seen().points(TableSeats::across),
              120);
    EXPECT_EQ(s.program->window().message_shown(), QString()) << "the engine played every card itself";

    s.program->window().opponent_item(0)->trigger();
    EXPECT_EQ(s.program->game().computer_opponent(), "standard");
    EXPECT_FALSE(preferences_of(s).contains("engine")) << "the file is as it was without an engine";
}

TEST(EngineGame, ABrokenEngineIsToldAndTheStandardComputerPlaysOn) {
    Session s(5);
    choose_engine(s, quoted(FAULT_ENGINE) + QStringLiteral(" exit"));
    QString told;
    s.play_while_thinking([&] {
        if (told.isEmpty()) told = s.program->window().message_shown();
        return s.finished;
    });
    ASSERT_TRUE(s.finished);
    EXPECT_EQ(s.waits.human_cards, 20);
    EXPECT_TRUE(told.contains(QStringLiteral("The engine fault-exit has stopped playing (it exited)")))
        << told.toStdString();
}

TEST(EngineGame, ACommandThatCannotBeReadIsToldAndChangesNothing) {
    Session s(9);
    choose_engine(s, QStringLiteral("bot 'unclosed"));
    EXPECT_EQ(s.program->game().computer_opponent(), "standard");
    EXPECT_TRUE(s.program->window().opponent_item(0)->isChecked());
    EXPECT_TRUE(s.program->window().message_shown().startsWith(QStringLiteral("The engine's command")))
        << s.program->window().message_shown().toStdString();
    EXPECT_FALSE(preferences_of(s).contains("engine"));
}

}  // namespace
}  // namespace velvaro
