#include "access/keyboard_play.h"

#include "round/game.h"
#include "table/layout.h"
#include "table/table_view.h"

namespace velvaro {

KeyboardPlay::KeyboardPlay(Game& game, frmtable& window) : QObject(&window), game_(game), window_(window) {
    connect(&window_, &frmtable::table_key, this, &KeyboardPlay::key);
    // A player who goes back to the mouse no longer needs the ring.
    connect(&window_.view(), &TableView::pressed, this, [this] {
        used_keys_ = false;
        show_ring();
    });
    connect(&game_, &Game::table_changed, this, &KeyboardPlay::follow_table);
    connect(&game_, &Game::intro_changed, this, &KeyboardPlay::show_ring);
    // The table holds the keyboard: keys reach the window through it, and a
    // screen reader follows the card under the ring from there. While a hand
    // is collected the window is disabled and loses its focus; it comes back.
    window_.view().setFocus();
    connect(&game_, &Game::table_enabled_changed, this, [this](bool on) {
        QWidget* focus = window_.focusWidget();
        if (on && (!focus || focus == &window_.view())) window_.view().setFocus();
    });
}

bool KeyboardPlay::held(int slot) const {
    return slot >= 1 && slot <= 3 && game_.round().card_at(Side::human, slot - 1) != 0;
}

bool KeyboardPlay::ring_shown() const {
    return used_keys_ && !game_.intro_showing() && (held(1) || held(2) || held(3) || held(slot_));
}

void KeyboardPlay::show_ring() {
    if (!ring_shown()) return window_.view().set_focus_ring(std::nullopt);
    const Layout layout;
    window_.view().set_focus_ring(layout.card_box(layout.human_hand_spot(slot_)));
}

void KeyboardPlay::move(int step) {
    // To the next held card that way; at the end of the hand the ring stays.
    for (int s = slot_ + step; s >= 1 && s <= 3; s += step) {
        if (!held(s)) continue;
        slot_ = s;
        emit focus_moved(slot_);
        return;
    }
    if (held(slot_)) emit focus_moved(slot_);
}

void KeyboardPlay::follow_table() {
    if (game_.awaiting() == Awaiting::card && !held(slot_)) {
        for (int d = 1; d <= 2; ++d) {
            if (held(slot_ + d)) { slot_ += d; break; }
            if (held(slot_ - d)) { slot_ -= d; break; }
        }
    }
    show_ring();
}

void KeyboardPlay::key(TableKey key) {
    const Awaiting awaiting = game_.awaiting();
    const bool first_key = !used_keys_;
    used_keys_ = true;
    switch (key) {
    case TableKey::left: move(-1); break;
    case TableKey::right: move(+1); break;
    case TableKey::slot1:
    case TableKey::slot2:
    case TableKey::slot3:
        slot_ = 1 + static_cast<int>(key) - static_cast<int>(TableKey::slot1);
        game_.act(Action::play(slot_));
        break;
    case TableKey::draw: game_.act(Action::draw()); break;
    case TableKey::space:
    case TableKey::enter:
        if (awaiting == Awaiting::start) {
            game_.act(Action::start());
        } else if (key == TableKey::space && awaiting == Awaiting::deck) {
            game_.act(Action::draw());
        } else if (!first_key) {
            // The first Return only shows the ring: the player sees, or
            // hears, which card it is on before playing it.
            game_.act(Action::play(slot_));
        } else {
            follow_table();
            if (held(slot_)) emit focus_moved(slot_);
        }
        break;
    }
    show_ring();
}

}  // namespace velvaro
