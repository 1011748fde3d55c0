#include "rules/round_state.h"

#include <cassert>

namespace velvaro {

namespace {

// Deck positions: the human side draws from 2..20 and the computer side from
// 21..39, each draw taking the next card of its own run; the last face-down
// card (40) and the face-up trump (1) go out at the draw after hand 17.
constexpr int kFirstHumanDraw = 5;
constexpr int kComputerOffset = 19;
constexpr int kLastFaceDown = 40;
constexpr int kNormalDrawPairs = 16;

}  // namespace

RoundState RoundState::deal(const Deck& deck, Side opener) {
    RoundState r;
    r.deck_ = deck;
    for (int place = 0; place < 3; ++place) {
        r.hands_[0][place] = static_cast<std::int8_t>(deck[2 + place]);
        r.hands_[1][place] = static_cast<std::int8_t>(deck[2 + place + kComputerOffset]);
    }
    r.leader_ = r.turn_ = opener;
    return r;
}

RoundState RoundState::from_view(const PlayerView& v, const std::array<std::int8_t, 3>& other_hand,
                                 const std::int8_t* face_down, int face_down_count) {
    RoundState r;
    const Side me = v.me;
    const Side them = other(me);
    r.deck_[1] = v.trump_card;
    r.drawn_ = static_cast<std::int8_t>(kDeckAfterDeal - v.deck_left);
    // The face-down cards go where the draws still to come will take them.
    int k = 0;
    for (int pair = r.drawn_ / 2; pair < kNormalDrawPairs && k + 1 < face_down_count; ++pair, k += 2) {
        r.deck_[kFirstHumanDraw + pair] = face_down[k];
        r.deck_[kFirstHumanDraw + pair + kComputerOffset] = face_down[k + 1];
    }
    if (k < face_down_count) r.deck_[kLastFaceDown] = face_down[k];
    r.hands_[seat(me)] = v.hand;
    r.hands_[seat(them)] = other_hand;
    if (v.led != 0) {
        r.table_[seat(them)] = v.led;
        for (int place = 0; place < 3; ++place)
            if (other_hand[place] == 0) r.last_place_[seat(them)] = static_cast<std::int8_t>(place);
    }
    r.points_ = v.points;
    r.played_ = v.played;
    r.plays_ = v.plays;
    r.plays_made_ = v.plays_made;
    r.hands_played_ = v.hands_played;
    // Who took each hand so far, which also names the side to lead now.
    Side leader = r.plays_made_ > 0 ? r.plays_[0].side : me;
    for (int i = 0; i + 1 < r.plays_made_; i += 2) {
        const PlayRecord a = r.plays_[i], b = r.plays_[i + 1];
        leader = a.side;
        const int human_card = a.side == Side::human ? a.card : b.card;
        const int computer_card = a.side == Side::human ? b.card : a.card;
        PerSide<int> ignored{};
        decide_trick(human_card, computer_card, r.trump_suit(), leader, ignored);
        ++r.tricks_[seat(leader)];
    }
    r.leader_ = v.led != 0 ? them : me;
    r.turn_ = me;
    return r;
}

std::array<int, 3> RoundState::hand(Side s) const {
    const auto& h = hands_[seat(s)];
    return {h[0], h[1], h[2]};
}

bool RoundState::is_legal(Side s, int place) const {
    return s == turn_ && !hand_complete() && !draw_due() && hands_played_ < kHands && place >= 0 && place < 3 &&
           hands_[seat(s)][place] != 0 && table_[seat(s)] == 0;
}

unsigned RoundState::legal_places() const {
    unsigned mask = 0;
    for (int place = 0; place < 3; ++place)
        if (is_legal(turn_, place)) mask |= 1U << place;
    return mask;
}

MoveList RoundState::legal_moves() const {
    MoveList list;
    for (int place = 0; place < 3; ++place)
        if (is_legal(turn_, place))
            list.moves[static_cast<std::size_t>(list.count++)] = {turn_, static_cast<std::int8_t>(place)};
    return list;
}

int RoundState::place_of(Side s, int card) const {
    if (card == 0) return -1;
    for (int place = 0; place < 3; ++place)
        if (hands_[seat(s)][place] == card) return place;
    return -1;
}

int RoundState::play(Side s, int place) {
    assert(is_legal(s, place));
    auto& slot = hands_[seat(s)][place];
    const std::int8_t card = slot;
    slot = 0;
    table_[seat(s)] = card;
    last_place_[seat(s)] = static_cast<std::int8_t>(place);
    played_ |= std::uint64_t{1} << card;
    plays_[plays_made_++] = {card, s};
    if (table_[seat(other(s))] == 0) turn_ = other(s);
    return card;
}

Side RoundState::resolve() {
    assert(hand_complete());
    decide_trick(table_[0], table_[1], trump_suit(), leader_, points_);
    table_ = {};
    ++tricks_[seat(leader_)];
    ++hands_played_;
    turn_ = leader_;
    const bool deck_has_cards = drawn_ < kDeckAfterDeal;
    draw_due_ = {deck_has_cards, deck_has_cards};
    return leader_;
}

int RoundState::draw(Side s) {
    assert(draw_due(s));
    const int pair = drawn_ / 2;
    int card;
    if (pair < kNormalDrawPairs) {
        const int p = kFirstHumanDraw + pair;
        card = deck_[s == Side::human ? p : p + kComputerOffset];
    } else {
        card = deck_[s == leader_ ? kLastFaceDown : 1];
    }
    hands_[seat(s)][last_place_[seat(s)]] = static_cast<std::int8_t>(card);
    draw_due_[seat(s)] = false;
    ++drawn_;
    return card;
}

PlayerView RoundState::view(Side s) const {
    // Every member named, so that nothing is first set to its default and
    // then overwritten: a default play record is not all zero bytes, and
    // filling forty of them one by one cost more than the rest of the view.
    // The session asks for a view at every turn of every round.
    return PlayerView{
        .me = s,
        .hand = hands_[seat(s)],
        .trump_card = static_cast<std::int8_t>(deck_[1]),
        .led = table_[seat(s)] == 0 ? table_[seat(other(s))] : std::int8_t{0},
        .played = played_,
        .deck_left = static_cast<std::int8_t>(deck_left()),
        .hands_played = hands_played_,
        .points = points_,
        .plays = plays_,
        .plays_made = plays_made_,
    };
}

}  // namespace velvaro
