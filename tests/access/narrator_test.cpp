// The table's spoken status, told from the player's side's messages and
// the table's waits alone: what one
// turn of the event loop brings is said as one line, in the order it
// happened, with the cards by name and each hand's points.
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include "access/table_narrator.h"

namespace velvaro {
namespace {

// Cards: 1 Ace of Coins, 13 Three of Cups, 20 King of Cups, 37 Seven of
// Swords, 39 Knight of Swords.
struct Told {
    TableNarrator narrator;
    QStringList said;
    Told() {
        QObject::connect(&narrator, &TableNarrator::status_changed, [this](const QString& s) { said << s; });
    }
    void turn() { QCoreApplication::processEvents(); }
};

using namespace to_seat;

Deal deal_with_trump(int trump, Who leader) { return Deal{1, {}, trump, 34, leader}; }

TEST(TableNarrator, SaysEachTurnOfPlayAsOneLine) {
    Told t;
    t.narrator.wait(WaitFor::start);
    t.turn();
    t.narrator.show(deal_with_trump(37, Who::other));
    t.turn();
    // The computer leads, and the player is asked at once: one line.
    t.narrator.show(Played{Who::other, 20});
    t.narrator.wait(WaitFor::card);
    t.turn();
    t.narrator.show(Played{Who::you, 1});
    t.turn();
    t.narrator.show(TrickWon{1, Who::you, {15, 0}});
    t.turn();
    t.narrator.wait(WaitFor::deck);
    t.turn();
    t.narrator.show(Drawn{Who::you, 39});
    t.narrator.show(Drawn{Who::other, 0});
    t.turn();
    EXPECT_EQ(t.said, (QStringList{
                          "Press Start to play.",
                          "Trump: Seven of Swords. The computer leads.",
                          "Computer plays King of Cups. Your turn: play a card.",
                          "You play Ace of Coins.",
                          "You take the hand, 15 points.",
                          "Draw a card.",
                          "You draw Knight of Swords. Computer draws a card.",
                      }));
    EXPECT_EQ(t.narrator.status(), "You draw Knight of Swords. Computer draws a card.");
}

TEST(TableNarrator, TellsWhoseTurnAndEachHandsOwnPoints) {
    Told t;
    t.narrator.show(deal_with_trump(1, Who::you));
    t.narrator.wait(WaitFor::card);
    t.turn();
    // The player leads: the computer's turn follows.
    t.narrator.show(Played{Who::you, 13});
    t.turn();
    t.narrator.show(Played{Who::other, 20});
    t.narrator.show(TrickWon{1, Who::other, {0, 14}});
    t.turn();
    // The points said are the hand's, not the running total.
    t.narrator.show(Played{Who::other, 39});
    t.narrator.wait(WaitFor::card);
    t.turn();
    t.narrator.show(Played{Who::you, 3});
    t.narrator.show(TrickWon{2, Who::other, {0, 17}});
    t.turn();
    t.narrator.show(RoundEnd{1, {50, 70}, Outcome::other, {0, 1}});
    t.turn();
    ASSERT_EQ(t.said.size(), 6);
    EXPECT_EQ(t.said[0], "Trump: Ace of Coins. You lead. Your turn: play a card.");
    EXPECT_EQ(t.said[1], "You play Three of Cups. Computer's turn.");
    EXPECT_EQ(t.said[2], "Computer plays King of Cups. Computer takes the hand, 14 points.");
    EXPECT_EQ(t.said[3], "Computer plays Knight of Swords. Your turn: play a card.");
    // Answering the computer's card, the player leaves no turn to it.
    EXPECT_EQ(t.said[4], "You play Three of Coins. Computer takes the hand, 3 points.");
    EXPECT_EQ(t.said[5], "Round over: you 50 points, computer 70 points.");
}

}  // namespace
}  // namespace velvaro

namespace velvaro {
namespace {

// Online the other player is named where the computer is for the offline
// game; given no name again, the computer's own lines come back unchanged.
TEST(TableNarrator, NamesTheOtherPlayerOnline) {
    const auto round_told = [](const QString& other) {
        Told t;
        t.narrator.set_other_name(other);
        t.narrator.show(deal_with_trump(37, Who::other));
        t.turn();
        t.narrator.show(Played{Who::other, 20});
        t.turn();
        t.narrator.show(Played{Who::you, 13});
        t.narrator.show(TrickWon{1, Who::other, {0, 14}});
        t.turn();
        t.narrator.show(Drawn{Who::other, 0});
        t.turn();
        t.narrator.show(Played{Who::you, 1});
        t.turn();
        t.narrator.show(RoundEnd{1, {50, 70}, Outcome::other, {0, 1}});
        t.turn();
        t.said << t.narrator.last_trick_line() << t.narrator.last_trick_caption();
        return t.said.join(QLatin1Char('\n')).toStdString();
    };
    const auto lines = [](const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); };
    EXPECT_EQ(round_told(QStringLiteral("Bob")),
              lines({"Trump: Seven of Swords. Bob leads.", "Bob plays King of Cups.",
                     "You play Three of Cups. Bob takes the hand, 14 points.", "Bob draws a card.",
                     "You play Ace of Coins. Bob's turn.", "Round over: you 50 points, Bob 70 points.",
                     "Last hand: you played Three of Cups, Bob King of Cups; Bob took 14 points.",
                     "Last hand: Bob took 14 points."}));
    EXPECT_EQ(round_told(QString()),
              lines({"Trump: Seven of Swords. The computer leads.", "Computer plays King of Cups.",
                     "You play Three of Cups. Computer takes the hand, 14 points.", "Computer draws a card.",
                     "You play Ace of Coins. Computer's turn.", "Round over: you 50 points, computer 70 points.",
                     "Last hand: you played Three of Cups, the computer King of Cups; the computer took 14 points.",
                     "Last hand: the computer took 14 points."}));
}

// A line about the connection, said while the table waits for the player,
// keeps saying what the player is asked; once answered, it is not said again.
TEST(TableNarrator, ALineSaidWhileThePlayerIsAskedKeepsTheQuestion) {
    Told t;
    t.narrator.set_other_name(QStringLiteral("Bob"));
    t.narrator.show(deal_with_trump(37, Who::other));
    t.narrator.show(Played{Who::other, 20});
    t.narrator.wait(WaitFor::card);
    t.turn();
    t.narrator.announce([] { return QStringLiteral("Bob is back."); });
    t.turn();
    EXPECT_EQ(t.narrator.status().toStdString(), "Bob is back. Your turn: play a card.");
    t.narrator.show(Played{Who::you, 13});
    t.narrator.show(TrickWon{1, Who::other, {0, 14}});
    t.narrator.wait(WaitFor::deck);
    t.turn();
    t.narrator.announce([] { return QStringLiteral("Connected again."); });
    t.turn();
    EXPECT_EQ(t.narrator.status().toStdString(), "Connected again. Draw a card.");
    t.narrator.show(Drawn{Who::you, 1});
    t.turn();
    t.narrator.announce([] { return QStringLiteral("Bob is back."); });
    t.turn();
    EXPECT_EQ(t.narrator.status().toStdString(), "Bob is back.");
}

}  // namespace
}  // namespace velvaro
