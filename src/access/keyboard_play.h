#pragma once
// Play from the keyboard: 1, 2 and 3 play the player's slots, Left and Right
// move a focus ring over the held cards and Return or Space plays the card
// under it, D (or Space while the deck is awaited) draws, and Return or Space
// presses Start on the intro. Every key goes through the game's one action
// entry, so it does exactly what a click at that moment would, and nothing
// when a click would do nothing.
#include <QObject>

#include "table/table_window.h"

namespace velvaro {

class Game;
class TableView;

class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    // game and window outlive this object, the window's child.
    KeyboardPlay(Game& game, frmtable& window);

    void key(TableKey key);

    // The slot 1..3 the ring is on, and whether it shows: only once the
    // player has used a key, and only over a hand that holds cards.
    int focus_slot() const { return slot_; }
    bool ring_shown() const;

signals:
    // The ring moved to another card by a key: a screen reader says it.
    void focus_moved(int slot);

private:
    // Which of slots 1..3 hold a card.
    bool held(int slot) const;
    void move(int step);
    // The ring keeps its slot while cards come and go; when the player must
    // play and its slot is empty, it goes to the nearest held card.
    void follow_table();
    void show_ring();

    Game& game_;
    frmtable& window_;
    int slot_ = 1;
    bool used_keys_ = false;
};

}  // namespace velvaro
