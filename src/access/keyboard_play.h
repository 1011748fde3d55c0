#pragma once
// Play from the keyboard: 1, 2 and 3 play the player's slots, Left and Right
// move a focus ring over the held cards and Return plays the card under it,
// D or Space draws, and Return or Space presses Start on the intro. Space
// never plays a card: a Space too many after a draw must not throw one away.
// Every key goes through the game's one action entry, so it does exactly
// what a click at that moment would, and nothing when a click would do
// nothing. A hint moves the focus to the card it names.
#include <QObject>
#include <memory>

#include "access/ring_view.h"
#include "table/table_key.h"

namespace velvaro {

class PlayerTable;

class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    // game outlives this object.
    KeyboardPlay(PlayerTable& game, std::unique_ptr<RingView> view, QObject* parent = nullptr);

    void key(TableKey key);
    // A player who goes back to the mouse no longer needs the ring.
    void mouse_used();

    // The slot 1..3 the ring is on, and whether it shows: only once the
    // player has used a key, and only over a hand that holds cards.
    int focus_slot() const { return slot_; }
    bool ring_shown() const;

    // The hint names the card in slot 1..3: the focus goes there, the ring
    // in the hint's colour, until the player moves it; Return plays it.
    void show_hint(int slot);
    bool hint_shown() const { return hinted_; }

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

    PlayerTable& game_;
    std::unique_ptr<RingView> view_;
    int slot_ = 1;
    bool used_keys_ = false;
    bool hinted_ = false;  // the ring is the hint's, on the card it names
};

}  // namespace velvaro
