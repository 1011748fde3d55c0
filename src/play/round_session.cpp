/*
 * Runs a round step by step: start() deals and enters run(), which carries out each step
 * RoundState names until the round ends or a seat has to answer later. awaiting_ then holds what
 * is owed, and play() or draw() checks the answer, applies it and enters run() again. Each change
 * is made in r_ before it is told, to the observer first and then to the seats that read messages,
 * each from its own side.
 */
#include "play/round_session.h"

#include <string>

#include "play/opponent_player.h"
#include "rules/card.h"

namespace velvaro {

namespace {

// The receiver's own number comes first: points of 30 for seat 0 and 12 for seat 1 reach seat 1 as
// {12, 30}.
Pair pair_for(const PerSeat<int>& by_seat, Seat me) { return {by_seat[me], by_seat[other(me)]}; }
Pair pair_for(const PerTeam<int>& by_team, Team mine) { return {by_team[mine], by_team[other_team(mine)]}; }

}  // namespace

RoundSession::RoundSession(Player& seat0, Player& seat1, RoundObserver* referee)
    : players_{&seat0, &seat1}, referee_(referee), anyone_listens_(referee != nullptr) {
    // The answers are kept, so the loop makes no virtual call for them. With no observer and no
    // reading seat, anyone_listens_ stays false and the telling is skipped.
    for (const Seat s : all_seats(seat_count_)) {
        Player& p = seat_of(s);
        reads_[s] = p.reads_messages();
        draws_itself_[s] = p.draws_itself();
        opponents_[s] = p.as_opponent();
        anyone_listens_ = anyone_listens_ || reads_[s];
    }
}

void RoundSession::tell(Seat s, const ToSeat& message) const { seat_of(s).receive(message); }

// The caller gets the error in any case; a seat that reads messages is sent it too. The round
// itself is not touched.
std::optional<ProtocolError> RoundSession::refuse(Seat s, ErrorCode code, std::string message) const {
    ProtocolError error{code, std::move(message)};
    if (reads_[s]) tell(s, to_seat::Error{error});
    return error;
}

void RoundSession::start(const Deck& deck, Seat opener, int round_no) {
    r_ = RoundState::deal(deck, opener);
    round_no_ = round_no;
    started_ = true;
    awaiting_ = Awaiting::nothing;
    refused_choice_.reset();
    // Comes before the deal is told, so a seat that forgets its last round here cannot lose what
    // it hears of this one.
    for (const Seat s : all_seats(seat_count_)) seat_of(s).round_starts();
    if (referee_) referee_->deal(round_no, deck, opener);
    for (const Seat s : all_seats(seat_count_)) {
        if (!reads_[s]) continue;
        const auto hand = r_.hand(s);
        tell(s, to_seat::Deal{round_no,
                              {static_cast<std::int8_t>(hand[0]), static_cast<std::int8_t>(hand[1]),
                               static_cast<std::int8_t>(hand[2])},
                              r_.trump_card(),
                              r_.deck_left(),
                              who(opener, s)});
    }
    run();
}

// The one loop of the round: every step the rules make, in their order,
// until a seat must answer or the round is over. An answer given from inside
// a message (a seat that plays as soon as it hears its turn) is taken by
// play() and the loop goes on from there.
void RoundSession::run() {
    // While this is set, play() and draw() called from inside a message only change the round and
    // leave the next step to this loop, so no second run() nests in it. Each return clears it
    // first.
    running_ = true;
    for (;;) {
        switch (r_.next_step()) {
        case RoundState::Step::resolve: {
            const Seat winner = r_.resolve();
            // Leaves the switch, not the loop: the next step follows.
            if (!anyone_listens_) break;
            if (referee_) referee_->trick_won(r_.tricks_played(), winner, r_.points());
            for (const Seat s : all_seats(seat_count_))
                if (reads_[s]) tell(s, to_seat::TrickWon{r_.tricks_played(), who(winner, s), pair_for(r_.points(), s)});
            break;
        }
        case RoundState::Step::draw: {
            const Seat s = r_.next_to_draw();
            // The last face-down card and the trump go out without a press.
            if (draws_itself_[s] && r_.deck_left() > 2) {
                awaiting_ = Awaiting::draw;
                running_ = false;
                return;
            }
            take_draw(s);
            break;
        }
        case RoundState::Step::play: {
            const Seat s = r_.turn();
            const int made = r_.plays_made();
            // Set before the turn is told, because play() refuses a card while none is awaited.
            awaiting_ = Awaiting::play;
            if (reads_[s]) {
                to_seat::Turn turn;
                for (const Move m : r_.legal_moves()) turn.legal.add(r_.card_at(s, m.place));
                turn.led = r_.led();
                tell(s, turn);
                // An answer given during tell() has raised the count, say from 7 to 8; asking
                // choose_now() as well would play a second card for one turn.
                if (r_.plays_made() != made) break;  // answered from inside receive()
            }
            OpponentPlayer* const computer_player = opponents_[s];
            // The qualified name makes this a direct call instead of a virtual one.
            const std::optional<int> place = computer_player ? computer_player->OpponentPlayer::choose_now(r_.view(s))
                                                             : seat_of(s).choose_now(r_.view(s));
            // awaiting_ stays at play, so the seat's later play() is accepted and restarts the
            // loop.
            if (!place) {
                running_ = false;
                return;
            }
            // Stops the round short of its end with the play still awaited; play_seat_round()
            // throws the message kept here.
            if (!r_.is_legal(s, *place)) {
                refused_choice_ = refuse(s, ErrorCode::illegal_card,
                                         "a player chose place " + std::to_string(*place) + ", which it may not play");
                running_ = false;
                return;
            }
            lay(s, *place, !computer_player && seat_of(s).chose_automatically());
            break;
        }
        case RoundState::Step::over:
            awaiting_ = Awaiting::nothing;
            running_ = false;
            finish();
            return;
        }
    }
}

void RoundSession::lay(Seat s, int place, bool automatic) {
    // Cleared before anyone is told, so a second card sent from inside a message is refused unless
    // a new turn has begun.
    awaiting_ = Awaiting::nothing;
    if (!anyone_listens_) {
        r_.play(s, place);
        return;
    }
    // Copied before r_.play() changes the hand, since the observer is promised the hand as it was.
    const std::array<int, 3> before = r_.hand(s);
    tell_played(s, place, r_.play(s, place), before, automatic);
}

void RoundSession::tell_played(Seat s, int place, int card, const std::array<int, 3>& before, bool automatic) const {
    if (referee_) referee_->play(s, table_slot(s, place), card, before);
    for (const Seat to : all_seats(seat_count_))
        if (reads_[to]) tell(to, to_seat::Played{who(s, to), card, automatic});
}

void RoundSession::take_draw(Seat s) {
    awaiting_ = Awaiting::nothing;
    const int card = r_.draw(s);
    if (anyone_listens_) tell_drawn(s, card);
}

void RoundSession::tell_drawn(Seat s, int card) const {
    // A drawn card goes to the place its seat last played from: place 2 is slot 3 for seat 0 and
    // slot 2 for seat 1.
    if (referee_) referee_->draw(s, table_slot(s, r_.last_place(s)), card);
    // The other seats learn a drawn card only when it is the face-up trump,
    // which both have seen since the deal.
    for (const Seat to : all_seats(seat_count_))
        if (reads_[to]) tell(to, to_seat::Drawn{who(s, to), to == s || card == r_.trump_card() ? card : 0});
}

void RoundSession::finish() {
    const RoundResult result = r_.result();
    // A recorder's tally replaces the one kept here; without one the winner's count goes up by one
    // and a drawn round changes nothing. Either way it is settled before the messages below carry
    // it.
    if (recorder_) {
        rounds_won_ = recorder_(result);
    } else if (const auto winner = result.winner()) {
        ++rounds_won_[*winner];
    }
    if (referee_) referee_->round_end(r_.points());
    for (const Seat s : all_seats(seat_count_)) {
        if (!reads_[s]) continue;
        const Team mine = team_of(s, seat_count_);
        tell(s, to_seat::RoundEnd{round_no_, pair_for(result.points, mine), to_seat::outcome_for(result.winner(), mine),
                                  pair_for(rounds_won_, mine)});
    }
}

// Every check comes before the first change, so a refused card leaves the round as it was and the
// seat may answer again.
std::optional<ProtocolError> RoundSession::play(Seat by, int card, bool automatic) {
    if (!started_ || r_.over()) return refuse(by, ErrorCode::not_your_turn, "the round is over");
    if (awaiting_ != Awaiting::play || r_.turn() != by)
        return refuse(by, ErrorCode::not_your_turn, "it is not your turn to play");
    if (card < 1 || card > kCards)
        return refuse(by, ErrorCode::illegal_card, "there is no card " + std::to_string(card));
    const int place = r_.place_of(by, card);
    if (place < 0 || !r_.is_legal(by, place))
        return refuse(by, ErrorCode::illegal_card, "you do not hold card " + std::to_string(card));
    refused_choice_.reset();
    lay(by, place, automatic);
    // False when called from inside a message, where the run() already under way goes on by
    // itself.
    if (!running_) run();
    return std::nullopt;
}

std::optional<ProtocolError> RoundSession::draw(Seat by) {
    if (awaiting_ != Awaiting::draw || r_.next_to_draw() != by)
        return refuse(by, ErrorCode::not_your_turn, "it is not your turn to draw");
    take_draw(by);
    if (!running_) run();
    return std::nullopt;
}

// The round as one side may know it: its own hand and the cards played, with nothing of the other
// hand.
to_seat::State RoundSession::state_for(Seat me) const {
    to_seat::State st;
    st.round = round_no_;
    const auto hand = r_.hand(me);
    for (std::size_t i = 0; i < 3; ++i) st.hand[i] = static_cast<std::int8_t>(hand[i]);
    st.trump = r_.trump_card();
    st.deck = r_.deck_left();
    // Zero once this seat has its own card on the table, as it then has no led card left to
    // answer.
    st.led = r_.on_table(me) == 0 ? r_.led() : 0;
    // Kept in playing order from the first card, because ReceivedMatch::missed() goes by position:
    // a seat that received 7 of 9 plays replays indices 7 and 8.
    for (int k = 0; k < r_.plays_made(); ++k) {
        const PlayedCard p = r_.play_record(k);
        st.plays.push_back({who(p.side, me), p.card});
    }
    st.points = pair_for(r_.points(), me);
    st.rounds_won = pair_for(rounds_won_, team_of(me, seat_count_));
    // Left empty while a draw is awaited or the round is over.
    if (started_ && awaiting_ == Awaiting::play) st.turn = who(r_.turn(), me);
    return st;
}

}  // namespace velvaro
