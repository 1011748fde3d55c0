// The table as a screen reader finds it, in process through QAccessible:
// the parts and their names at each kind of wait, a whole round played by
// the buttons' press actions alone, and the events that make each change
// of the table spoken.
#include <QAccessible>
#include <QPushButton>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "access/table_accessible.h"
#include "access/table_narrator.h"
#include "access_session.h"
#include "table/card_names.h"

namespace velvaro {
namespace {

QStringList names_of_children(QAccessibleInterface* in) {
    QStringList names;
    for (int i = 0; i < in->childCount(); ++i) names << in->child(i)->text(QAccessible::Name);
    return names;
}

TEST(AccessibleTable, NamesThePartsAtEachWait) {
    KeySession s(3);
    QAccessibleInterface* table = s.table_object();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Pane);

    // The intro: the Start button and the status, no cards.
    QAccessibleInterface* start = s.find(QAccessible::Button, QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->object(), &s.program->window().start_button());
    EXPECT_EQ(s.hand(), nullptr);
    QAccessibleInterface* status = s.find(QAccessible::Notification);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(QAccessible::Name), "Press Start to play.");

    // The player's turn.
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    const SeenRound& r = s.seen();
    QAccessibleInterface* hand = s.hand();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* card = hand->child(i);
        EXPECT_EQ(card->role(), QAccessible::Button);
        EXPECT_EQ(card->text(QAccessible::Name), card_name(r.card_at(i)));
        EXPECT_FALSE(card->state().disabled);
        EXPECT_EQ(card->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{QString::number(i + 1)});
        EXPECT_EQ(card->parent(), hand);
        EXPECT_EQ(hand->indexOfChild(card), i);
        EXPECT_TRUE(table->rect().contains(card->rect())) << i;
    }
    const QStringList names = names_of_children(table);
    // The computer holds three cards, or two when it has led.
    const QString theirs_held = r.on_table(TableSeats::across) ? "2 cards, face down" : "3 cards, face down";
    EXPECT_TRUE(names.contains(theirs_held)) << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains("Trump: " + card_name(r.trump_card())));
    EXPECT_TRUE(names.contains("Deck, 33 cards"));
    EXPECT_TRUE(names.contains("Your points: 0"));
    EXPECT_TRUE(names.contains("Computer's points: 0"));
    EXPECT_TRUE(s.deck()->state().disabled) << "no draw while a card is awaited";
    EXPECT_TRUE(status->text(QAccessible::Name).endsWith("Your turn: play a card."));
    if (const int theirs = r.on_table(TableSeats::across)) {
        EXPECT_TRUE(names.contains("Computer's card: " + card_name(theirs)));
    }

    // The draw.
    s.play_until([&] { return s.waits.pending == WaitFor::deck; });
    ASSERT_EQ(s.hand()->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(s.hand()->child(i)->state().disabled);
    EXPECT_FALSE(s.deck()->state().disabled);
    EXPECT_TRUE(status->text(QAccessible::Name).endsWith("Draw a card."));
    const QStringList after = names_of_children(table);
    EXPECT_TRUE(after.contains(QStringLiteral("Your points: %1").arg(r.points(TableSeats::you))));
    EXPECT_TRUE(after.contains(QStringLiteral("Computer's points: %1").arg(r.points(TableSeats::across))));
}

TEST(AccessibleTable, PlaysAWholeRoundByPressActionsAlone) {
    for (std::uint64_t seed : {3u, 21u}) {
        KeySession s(seed);
        // Start, as a screen reader presses it: the button shows itself
        // pressed for a moment, then clicks.
        KeySession::press(QAccessible::queryAccessibleInterface(&s.program->window().start_button()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.program->game().intro_showing(); }, 2000));
        for (int guard = 0; guard < 500 && !s.finished; ++guard) {
            const auto what = s.waits.pending;
            s.waits.pending.reset();
            if (what == WaitFor::card) {
                // A press on the deck does nothing now; the last card of the hand plays.
                const RoundState before = s.round();
                if (QAccessibleInterface* deck = s.deck()) {
                    KeySession::press(deck);
                    EXPECT_EQ(s.round(), before);
                }
                QAccessibleInterface* hand = s.hand();
                ASSERT_NE(hand, nullptr);
                KeySession::press(hand->child(hand->childCount() - 1));
            } else if (what == WaitFor::deck) {
                const RoundState before = s.round();
                KeySession::press(s.hand()->child(0));
                EXPECT_EQ(s.round(), before) << "a card's press plays nothing while the deck is awaited";
                KeySession::press(s.deck());
            }
            Session::settle();
        }
        ASSERT_TRUE(s.finished) << "seed " << seed;
        EXPECT_EQ(s.waits.human_cards, 20);
        EXPECT_EQ(s.seen().points(TableSeats::you) + s.seen().points(TableSeats::across), 120);
        EXPECT_EQ(s.hand(), nullptr) << "no cards left in the hand";
        EXPECT_TRUE(s.find(QAccessible::Notification)->text(QAccessible::Name).contains("Round over"));
    }
}

// Every accessibility event the table sends, by type and by the name of the
// object it concerns.
struct Heard {
    std::vector<std::pair<QAccessible::Event, QString>> events;
    explicit Heard(KeySession& s) {
        auto* table = s.view().findChild<AccessibleTable*>();
        table->set_event_sink([this](QAccessibleEvent& e) {
            QAccessibleInterface* i = e.accessibleInterface();
            events.emplace_back(e.type(), i ? i->text(QAccessible::Name) : QString());
        });
    }
    bool has(QAccessible::Event type, const QString& name) const {
        for (const auto& [t, n] : events)
            if (t == type && n == name) return true;
        return false;
    }
};

TEST(AccessibleTable, SpeaksEachChangeOfTheTable) {
    KeySession s(3);
    Heard heard(s);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    const QString status = s.program->narrator().status();
    // The status is shown anew, so a screen reader says it.
    EXPECT_TRUE(heard.has(QAccessible::NameChanged, status));
    EXPECT_TRUE(heard.has(QAccessible::ObjectShow, status));

    // The ring's card takes the focus as it moves.
    s.key(Qt::Key_Right);
    const QString second = card_name(s.seen().card_at(1));
    EXPECT_TRUE(heard.has(QAccessible::Focus, second));
    EXPECT_EQ(s.table_object()->focusChild()->text(QAccessible::Name), second);

    // A card played: the hand's buttons change, and the deck's count after the draws.
    heard.events.clear();
    s.key(Qt::Key_2);
    EXPECT_TRUE(heard.has(QAccessible::ObjectReorder, QStringLiteral("Your hand")));
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    EXPECT_TRUE(heard.has(QAccessible::NameChanged, QStringLiteral("Deck, 31 cards")));
}

}  // namespace
}  // namespace velvaro
