// The draws after each hand: the winner draws first, the human only by a
// press on the deck, the computer after its pauses; after hand 17 the last
// face-down card and the trump go out without a press.
#include "round/game.h"

namespace velvaro {

void Game::give_human(int card) {
    t_.human_hand[t_.human_slot] = card;
    t_.human_slot_full[t_.human_slot] = true;
    observer().draw(Side::human, t_.human_slot, card);
}

void Game::give_computer(int card) {
    t_.dorsov[t_.computer_slot].card = card;
    observer().draw(Side::computer, t_.computer_slot, card);
}

QCoro::Task<> Game::draw_after_human_won(int p) {
    Surface& surface = s_.surface;
    const MatchState& m = s_.match;
    const Layout& l = t_.layout;
    t_.draw_state = kPescare;
    t_.deck_clicked = false;
    co_await wait_for_player(WaitFor::deck, [this] { return t_.deck_clicked; });
    t_.draw_state.clear();
    give_human(m.deck[p]);
    if (p == 20) {
        show_back(surface, t_, l.deck_fan_spot(1));
        erase_box(surface, l.deck_fan_strip(2));
    }
    show_face(surface, t_, m.deck[p], {t_.human_slot_x, t_.human_slot_y});
    co_await ritardo(3);
    if (p == 20) {
        show_back(surface, t_, l.deck_spot());
        erase_box(surface, l.deck_fan_strip(1));
    }
    co_await ritardo(6);
    give_computer(m.deck[p + 19]);
    show_back(surface, t_, {t_.computer_slot_x, t_.computer_slot_y});
}

QCoro::Task<> Game::draw_after_computer_won(int p) {
    Surface& surface = s_.surface;
    const MatchState& m = s_.match;
    const Layout& l = t_.layout;
    t_.draw_state = kPescare;
    co_await ritardo(3);
    if (p == 20) {
        show_back(surface, t_, l.deck_fan_spot(1));
        erase_box(surface, l.deck_fan_strip(2));
    }
    co_await ritardo(6);
    give_computer(m.deck[p + 19]);
    show_back(surface, t_, {t_.computer_slot_x, t_.computer_slot_y});
    // A press on the deck during the computer's draw does not count.
    t_.deck_clicked = false;
    co_await wait_for_player(WaitFor::deck, [this] { return t_.deck_clicked; });
    t_.draw_state.clear();
    give_human(m.deck[p]);
    if (p == 20) {
        show_back(surface, t_, l.deck_spot());
        erase_box(surface, l.deck_fan_strip(1));
    }
    show_face(surface, t_, m.deck[p], {t_.human_slot_x, t_.human_slot_y});
    co_await ritardo(3);
    if (p < 20) co_await ritardo(6);
}

void Game::last_draw() {
    Surface& surface = s_.surface;
    const MatchState& m = s_.match;
    const Layout& l = t_.layout;
    erase_box(surface, l.deck_clear_box());
    erase_box(surface, l.trump_clear_box());
    // The winner of hand 17 takes the last face-down card, the loser the trump.
    const bool human_won = t_.leader == Side::human;
    const int to_human = human_won ? m.deck[40] : m.deck[1];
    const int to_computer = human_won ? m.deck[1] : m.deck[40];
    give_computer(to_computer);
    show_face(surface, t_, to_human, {t_.human_slot_x, t_.human_slot_y});
    give_human(to_human);
    show_back(surface, t_, {t_.computer_slot_x, t_.computer_slot_y});
}

}  // namespace velvaro
