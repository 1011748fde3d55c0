#include "rules/round_state.h"

#include <cassert>

namespace velvaro {

namespace {

// Deck positions: the human side draws from 2..20 and the computer side from
// 21..39, each draw taking the next card of its own run; the last face-down
// card (40) and the face-up trump (1) go out at the draw after trick 17.
constexpr int kFirstHumanDraw = 5;
constexpr int kComputerOffset = 19;
constexpr int kLastFaceDown = 40;
constexpr int kNormalDrawPairs = 16;

}  // namespace

RoundState RoundState::deal(const Deck& deck, Seat opener) {
    RoundState r;
    r.deck_ = deck;
    for (int place = 0; place < 3; ++place) {
        r.hands_[Seat{0}][place] = static_cast<std::int8_t>(deck[2 + place]);
        r.hands_[Seat{1}][place] = static_cast<std::int8_t>(deck[2 + place + kComputerOffset]);
    }
    r.leader_ = r.turn_ = opener;
    return r;
}

RoundState RoundState::from_view(const PlayerView& v, const std::array<std::int8_t, 3>& other_hand,
                                 const std::int8_t* face_down, int face_down_count) {
    RoundState r;
    const Seat me = v.me;
    const Seat them = other(me);
    r.deck_[1] = v.trump_card;
    r.drawn_ = static_cast<std::int8_t>(kDeckAfterDeal - v.deck_left);
    // The face-down cards go where the draws still to come will take them.
    int k = 0;
    for (int pair = r.drawn_ / 2; pair < kNormalDrawPairs && k + 1 < face_down_count; ++pair, k += 2) {
        r.deck_[kFirstHumanDraw + pair] = face_down[k];
        r.deck_[kFirstHumanDraw + pair + kComputerOffset] = face_down[k + 1];
    }
    if (k < face_down_count) r.deck_[kLastFaceDown] = face_down[k];
    r.hands_[me] = v.hand;
    r.hands_[them] = other_hand;
    if (v.led != 0) {
        r.table_[them] = v.led;
        r.laid_ = 1;
        for (int place = 0; place < 3; ++place)
            if (other_hand[place] == 0) r.last_place_[them] = static_cast<std::int8_t>(place);
    }
    r.points_ = v.points;
    r.played_ = v.played;
    r.plays_ = v.plays;
    r.plays_made_ = v.plays_made;
    r.tricks_played_ = v.tricks_played;
    // Who took each hand so far, which also names the side to lead now.
    Seat leader = r.plays_made_ > 0 ? r.plays_[0].side : me;
    for (int i = 0; i + 1 < r.plays_made_; i += 2) {
        const PlayedCard a = r.plays_[i], b = r.plays_[i + 1];
        leader = a.side;
        const int human_card = a.side == Seat{0} ? a.card : b.card;
        const int computer_card = a.side == Seat{0} ? b.card : a.card;
        PerSeat<int> ignored{};
        decide_trick(human_card, computer_card, r.trump_suit(), leader, ignored);
        ++r.tricks_[leader];
    }
    r.leader_ = v.led != 0 ? them : me;
    r.turn_ = me;
    return r;
}

std::array<int, 3> RoundState::hand(Seat s) const {
    const auto& h = hands_[s];
    return {h[0], h[1], h[2]};
}

bool RoundState::is_legal(Seat s, int place) const {
    return s == turn_ && !trick_complete() && !draw_due() && tricks_played_ < kTricks && place >= 0 && place < 3 &&
           hands_[s][place] != 0 && table_[s] == 0;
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

int RoundState::place_of(Seat s, int card) const {
    if (card == 0) return -1;
    for (int place = 0; place < 3; ++place)
        if (hands_[s][place] == card) return place;
    return -1;
}

int RoundState::play(Seat s, int place) {
    assert(is_legal(s, place));
    auto& slot = hands_[s][place];
    const std::int8_t card = slot;
    slot = 0;
    table_[s] = card;
    last_place_[s] = static_cast<std::int8_t>(place);
    played_ |= std::uint64_t{1} << card;
    plays_[plays_made_++] = {card, s};
    if (++laid_ < seat_count_) turn_ = next_seat(s, seat_count_);
    return card;
}

Seat RoundState::resolve() {
    assert(trick_complete());
    decide_trick(table_[Seat{0}], table_[Seat{1}], trump_suit(), leader_, points_);
    table_ = {};
    laid_ = 0;
    ++tricks_[leader_];
    ++tricks_played_;
    turn_ = leader_;
    if (drawn_ < kDeckAfterDeal) {
        for (const Seat s : all_seats(seat_count_)) draw_due_[s] = true;
        draws_due_ = seat_count_;
    }
    return leader_;
}

int RoundState::draw(Seat s) {
    assert(draw_due(s));
    const int pair = drawn_ / 2;
    int card;
    if (pair < kNormalDrawPairs) {
        const int p = kFirstHumanDraw + pair;
        card = deck_[s == Seat{0} ? p : p + kComputerOffset];
    } else {
        card = deck_[s == leader_ ? kLastFaceDown : 1];
    }
    hands_[s][last_place_[s]] = static_cast<std::int8_t>(card);
    draw_due_[s] = false;
    --draws_due_;
    ++drawn_;
    return card;
}

PlayerView RoundState::view(Seat s) const {
    // Every member named, so that nothing is first set to its default and
    // then overwritten: a default play record is not all zero bytes, and
    // filling forty of them one by one cost more than the rest of the view.
    // The session asks for a view at every turn of every round.
    return PlayerView{
        .me = s,
        .hand = hands_[s],
        .trump_card = static_cast<std::int8_t>(deck_[1]),
        .led = table_[s] == 0 ? table_[leader_] : std::int8_t{0},
        .played = played_,
        .deck_left = static_cast<std::int8_t>(deck_left()),
        .tricks_played = tricks_played_,
        .points = points_,
        .plays = plays_,
        .plays_made = plays_made_,
    };
}

}  // namespace velvaro
