#pragma once
// The real program driven without a mouse: keys sent to the table, and the
// table's accessible objects as a screen reader finds them.
#include <QAccessible>
#include <QTest>
#include <vector>

#include "program/session.h"
#include "round/game.h"
#include "support/referee_probe.h"

namespace velvaro {

struct KeySession : Session {
    using Session::Session;

    // The referee's round, for checks that nothing moved in it.
    const RoundState& round() { return testing::referee(program->game()); }
    const SeenRound& seen() { return program->game().seen(); }
    bool held(int slot) { return seen().card_at(slot - 1) != 0; }
    int first_held() {
        for (int s = 1; s <= 3; ++s)
            if (held(s)) return s;
        return 0;
    }
    void key(int k) {
        QTest::keyClick(&view(), static_cast<Qt::Key>(k));
        settle();
    }
    static int slot_key(int slot) { return Qt::Key_1 + slot - 1; }
    // Plays on from a click on Start to a card awaited near the end of the
    // round, where a slot stays empty once the deck is gone; returns that
    // slot (0 when the round ended first).
    int play_to_an_empty_slot() {
        click_start();
        play_until([&] { return seen().tricks_played() >= 18 && waits.pending == WaitFor::card; });
        if (waits.pending != WaitFor::card) return 0;
        for (int slot = 1; slot <= 3; ++slot)
            if (!held(slot)) return slot;
        return 0;
    }
    // Answers every wait like a player on the keyboard alone: Return on
    // Start, the first held card's digit, D for the deck.
    void play_by_keys_until(const std::function<bool()>& stop) {
        for (int guard = 0; guard < 500 && !stop(); ++guard) {
            const auto what = waits.pending;
            waits.pending.reset();
            if (what == WaitFor::start) key(Qt::Key_Return);
            else if (what == WaitFor::card) key(slot_key(first_held()));
            else if (what == WaitFor::deck) key(Qt::Key_D);
            else settle();
        }
    }

    QAccessibleInterface* table_object() { return QAccessible::queryAccessibleInterface(&view()); }
    // The table's own parts and the hand's buttons, by role and name.
    QAccessibleInterface* find(QAccessible::Role role, const QString& name_start = {}) {
        return find_in(table_object(), role, name_start);
    }
    static QAccessibleInterface* find_in(QAccessibleInterface* in, QAccessible::Role role, const QString& start) {
        for (int i = 0; i < in->childCount(); ++i) {
            QAccessibleInterface* c = in->child(i);
            if (!c) continue;
            if (c->role() == role && c->text(QAccessible::Name).startsWith(start)) return c;
            if (QAccessibleInterface* deeper = find_in(c, role, start)) return deeper;
        }
        return nullptr;
    }
    QAccessibleInterface* hand() { return find(QAccessible::Grouping, QStringLiteral("Your hand")); }
    QAccessibleInterface* deck() { return find(QAccessible::Button, QStringLiteral("Deck")); }
    static void press(QAccessibleInterface* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

}  // namespace velvaro
