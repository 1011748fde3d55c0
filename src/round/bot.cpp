#include "round/bot.h"

#include "opponent/choice.h"
#include "round/game.h"
#include "rules/random.h"

namespace velvaro {

int Bot::choose_slot() const {
    const TableState& t = game_.table();
    const std::array<int, 3> cards = t.human_cards();
    if (style_ == Style::heuristic) {
        // The computer's own passes, played from the human's seat.
        const int led = t.turn_player == 1 && t.leader == Side::computer ? t.table_cards[2] : 0;
        if (led != 0) return scegli_risposta(cards[0], cards[1], cards[2], led, t.trump_suit, rng_) + 1;
        int slot;
        do slot = scegli_prima(cards[0], cards[1], cards[2], t.trump_suit, rng_);
        while (cards[slot] == 0);
        return slot + 1;
    }
    int slot;
    do slot = rng_.below(3);
    while (cards[slot] == 0);
    return slot + 1;
}

void Bot::wait(WaitFor what) {
    switch (what) {
    case WaitFor::start:
        game_.Start_Click();
        break;
    case WaitFor::card: {
        const TableState& t = game_.table();
        const QRectF box = t.layout.card_box(t.layout.human_hand_spot(choose_slot()));
        game_.press(box.center());
        break;
    }
    case WaitFor::deck:
        game_.press(game_.table().layout.card_box(game_.table().layout.deck_spot()).center());
        break;
    }
}

}  // namespace velvaro
