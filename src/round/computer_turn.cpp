// The computer's turn: after its pause it answers the human's card, or leads
// when there is none, lays the card on its table spot and rustles it.
#include "opponent/choice.h"
#include "round/game.h"

namespace velvaro {

QCoro::Task<> Game::gioco2() {
    Surface& surface = s_.surface;
    const Layout& l = t_.layout;
    co_await ritardo(8);
    t_.computer_slot_y = l.computer_row_y();
    const auto hand = t_.computer_cards();
    if (t_.table_cards[1] != 0) {
        t_.computer_slot = scegli_risposta(hand[0], hand[1], hand[2], t_.table_cards[1], t_.trump_suit, s_.rng);
    } else {
        // With fewer than three cards the lead is drawn at random until it
        // names a slot that holds one.
        do {
            t_.computer_slot = scegli_prima(hand[0], hand[1], hand[2], t_.trump_suit, s_.rng);
        } while (t_.dorsov[t_.computer_slot].card == 0);
    }
    const ComputerSlot& slot = t_.dorsov[t_.computer_slot];
    t_.computer_slot_x = slot.spot.x();
    t_.table_cards[2] = slot.card;
    erase_box(surface, l.hand_slot_erase({t_.computer_slot_x, t_.computer_slot_y}));
    show_face(surface, t_, t_.table_cards[2], l.computer_table_spot());
    play_card_sound();
    observer().play(Side::computer, t_.computer_slot, t_.table_cards[2], hand);
}

}  // namespace velvaro
