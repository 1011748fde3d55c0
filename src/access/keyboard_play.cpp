#include "access/keyboard_play.h"

#include "access/player_table.h"
#include "table/layout.h"

namespace velvaro {

KeyboardPlay::KeyboardPlay(PlayerTable& game, std::unique_ptr<RingView> view, QObject* parent)
    : QObject(parent), game_(game), view_(std::move(view)) {
    connect(&game_, &PlayerTable::table_changed, this, &KeyboardPlay::follow_table);
    connect(&game_, &PlayerTable::intro_changed, this, &KeyboardPlay::show_ring);
    // The table holds the keyboard: keys reach the window through it, and a
    // screen reader follows the card under the ring from there. While a hand
    // is collected the window is disabled and loses its focus; it comes back.
    view_->take_focus();
    connect(&game_, &PlayerTable::table_enabled_changed, this, [this](bool on) {
        if (on && !view_->focus_elsewhere()) view_->take_focus();
    });
}

void KeyboardPlay::mouse_used() {
    used_keys_ = false;
    show_ring();
}

bool KeyboardPlay::held(int slot) const { return slot >= 1 && slot <= 3 && game_.seen().card_at(slot - 1) != 0; }

bool KeyboardPlay::ring_shown() const {
    return (used_keys_ || hinted_) && !game_.intro_showing() && (held(1) || held(2) || held(3) || held(slot_));
}

void KeyboardPlay::show_ring() {
    std::optional<QRectF> box;
    if (ring_shown()) {
        const Layout layout;
        box = layout.card_box(layout.human_hand_spot(slot_));
    }
    // One ring: the hint's while the focus is on the hinted card, else the
    // focus's own.
    view_->show_rings(hinted_ ? box : std::nullopt, hinted_ ? std::nullopt : box);
}

void KeyboardPlay::show_hint(int slot) {
    if (!held(slot)) return;
    slot_ = slot;
    hinted_ = true;
    emit focus_moved(slot_);
    show_ring();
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
    // The hint holds for the card awaited when it was asked for.
    if (game_.awaiting() != Awaiting::card) hinted_ = false;
    if (game_.awaiting() == Awaiting::card && !held(slot_)) {
        for (int d = 1; d <= 2; ++d) {
            if (held(slot_ + d)) {
                slot_ += d;
                break;
            }
            if (held(slot_ - d)) {
                slot_ -= d;
                break;
            }
        }
    }
    show_ring();
}

void KeyboardPlay::key(TableKey key) {
    const Awaiting awaiting = game_.awaiting();
    // A digit on an empty slot does nothing, not even show the ring there.
    const bool slot_key = key == TableKey::slot1 || key == TableKey::slot2 || key == TableKey::slot3;
    const int key_slot = 1 + static_cast<int>(key) - static_cast<int>(TableKey::slot1);
    if (slot_key && !held(key_slot)) return;
    // After a hint Return plays the hinted card at once.
    const bool first_key = !used_keys_ && !hinted_;
    used_keys_ = true;
    switch (key) {
    case TableKey::left:
        hinted_ = false;
        move(-1);
        break;
    case TableKey::right:
        hinted_ = false;
        move(+1);
        break;
    case TableKey::slot1:
    case TableKey::slot2:
    case TableKey::slot3:
        if (key_slot != slot_) hinted_ = false;
        slot_ = key_slot;
        game_.act(Action::play(slot_));
        break;
    case TableKey::draw: game_.act(Action::draw()); break;
    case TableKey::space:
    case TableKey::enter:
        if (awaiting == Awaiting::start) {
            game_.act(Action::start());
        } else if (key == TableKey::space) {
            // Space draws, and only draws.
            if (awaiting == Awaiting::deck) game_.act(Action::draw());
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
