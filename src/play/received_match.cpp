#include "play/received_match.h"

#include <map>
#include <variant>

#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {

namespace {

bool is_card(int c) { return c >= 1 && c <= kCards; }

bool fits(const SeenRound& r, const ToSeat& message) {
    if (const auto* deal = std::get_if<to_seat::Deal>(&message))
        return is_card(deal->hand[0]) && is_card(deal->hand[1]) && is_card(deal->hand[2]) && is_card(deal->trump) &&
               deal->deck >= 0 && deal->deck <= 34;
    if (const auto* p = std::get_if<to_seat::Played>(&message))
        return r.dealt() && r.plays_made() < kCards && is_card(p->card) &&
               (r.view().played & (std::uint64_t{1} << p->card)) == 0 && r.held(side_of(p->by, r.me())) > 0 &&
               r.on_table(side_of(p->by, r.me())) == 0;
    if (std::holds_alternative<to_seat::TrickWon>(message))
        return r.dealt() && r.tricks_played() < 20 && r.on_table(Seat{0}) != 0 && r.on_table(Seat{1}) != 0;
    if (const auto* d = std::get_if<to_seat::Drawn>(&message))
        return r.dealt() && r.deck_left() > 0 && r.held(side_of(d->by, r.me())) < 3 &&
               (d->by == Who::other || is_card(d->card));
    if (std::holds_alternative<to_seat::Turn>(message) || std::holds_alternative<to_seat::RoundEnd>(message))
        return r.dealt();
    return true;
}

}  // namespace

bool ReceivedMatch::apply(const ToSeat& message) {
    if (!fits(round_, message)) return false;
    if (const auto* start = std::get_if<to_seat::MatchStart>(&message)) {
        started_ = true;
        you_ = start->you;
        other_ = start->other;
        rounds_.clear();
    } else if (std::holds_alternative<to_seat::Deal>(message)) {
        started_ = true;
        round_ended_ = false;
    } else if (const auto* end = std::get_if<to_seat::RoundEnd>(&message)) {
        round_ended_ = true;
        note_round({end->round, end->points, end->result});
    } else if (const auto* state = std::get_if<to_seat::State>(&message)) {
        if (!state->rounds.empty()) rounds_ = state->rounds;
    }
    round_.apply(message);
    return true;
}

void ReceivedMatch::note_round(const to_seat::RoundSummary& r) {
    // A round told again (its end made again from a state) replaces itself.
    std::erase_if(rounds_, [&](const to_seat::RoundSummary& had) { return had.round >= r.round; });
    rounds_.push_back(r);
    if (rounds_.size() > to_seat::kMaxStateRounds) rounds_.erase(rounds_.begin());
}

namespace {

// The round played on from what the seat knows. The seat's own draws are
// not known until the state shows where their cards went, so each goes in
// as a mark (a negative number), named once a play or the final hand shows
// the card.
class Replay {
public:
    Replay(const SeenRound& r, bool turn_given) : turn_given_(turn_given) {
        for (std::size_t i = 0; i < 3; ++i) hand_[i] = r.hand()[i];
        last_place_ = r.last_place();
        deck_ = r.deck_left();
        trump_ = r.trump_card();
        on_table_ = {r.on_table(Seat{0}), r.on_table(Seat{1})};
        points_ = {r.points(Seat{0}), r.points(Seat{1})};
        hands_ = r.tricks_played();
        leader_ = r.leader();
        held_ = {r.held(Seat{0}), r.held(Seat{1})};
        // Missed from the middle of a trick: its end, or the draws after it.
        if (on_table_[Seat{0}] != 0 && on_table_[Seat{1}] != 0) take_trick();
        else if (hands_ > 0 && on_table_[Seat{0}] == 0 && on_table_[Seat{1}] == 0) draws();
    }
    // A fresh deal whose cards are marks.
    Replay(int trump, Seat leader) : trump_(trump), leader_(leader) {
        for (int& c : hand_) c = next_mark_--;
        deck_ = 34;
        held_ = {3, 3};
    }

    std::array<int, 3> hand_{};
    // The seat's hand in the state it came back to.
    std::array<std::int8_t, 3> final_hand{};
    std::vector<ToSeat> out;
    std::map<int, int> named;  // mark -> card

    void play(Who by, int card) {
        const Seat side = by == Who::you ? Seat{0} : Seat{1};
        if (side == Seat{0}) {
            if (!turn_given_) {
                to_seat::Turn turn;
                for (const int c : hand_)
                    if (c != 0) turn.legal.add(c);
                turn.led = on_table_[Seat{1}];
                out.emplace_back(turn);
            }
            int place = -1;
            for (int p = 0; p < 3; ++p)
                if (hand_[static_cast<std::size_t>(p)] == card) place = p;
            // A card drawn while away: from a place holding a drawn card, one
            // that is empty at the end if there is one (a place played from
            // in the last hands stays empty; one refilled by a draw holds a
            // new card, and all of those are alike).
            if (place < 0) {
                for (int p = 0; p < 3; ++p)
                    if (hand_[static_cast<std::size_t>(p)] < 0 &&
                        (place < 0 || final_hand[static_cast<std::size_t>(p)] == 0))
                        place = p;
                if (place >= 0) named[hand_[static_cast<std::size_t>(place)]] = card;
            }
            if (place < 0) place = 0;
            hand_[static_cast<std::size_t>(place)] = 0;
            last_place_ = place;
        }
        turn_given_ = false;
        --held_[side];
        out.emplace_back(to_seat::Played{by, card, false});
        on_table_[side] = card;
        if (on_table_[Seat{0}] != 0 && on_table_[Seat{1}] != 0) take_trick();
    }

    // The seat's hand now names every mark still held.
    void name_held(const to_seat::State& st) {
        for (std::size_t p = 0; p < 3; ++p)
            if (hand_[p] < 0) named[hand_[p]] = st.hand[p];
    }

    // The round's end, when its last trick was missed too.
    void end_round(const to_seat::State& st) {
        if (hands_ < 20) return;
        to_seat::RoundEnd end;
        end.round = st.round;
        end.points = st.points;
        end.result = st.points.you > st.points.other   ? to_seat::Outcome::you
                     : st.points.you < st.points.other ? to_seat::Outcome::other
                                                       : to_seat::Outcome::draw;
        end.rounds_won = st.rounds_won;
        out.emplace_back(end);
    }

    // Marks replaced by the cards they turned out to be.
    std::vector<ToSeat> named_out() {
        auto name = [this](int c) {
            const auto it = named.find(c);
            return c >= 0 ? c : it == named.end() ? 0 : it->second;
        };
        for (ToSeat& m : out) {
            if (auto* d = std::get_if<to_seat::Deal>(&m))
                for (auto& c : d->hand) c = static_cast<std::int8_t>(name(c));
            if (auto* d = std::get_if<to_seat::Drawn>(&m)) d->card = name(d->card);
            if (auto* t = std::get_if<to_seat::Turn>(&m))
                for (auto& c : t->legal.cards) c = static_cast<std::int8_t>(name(c));
        }
        return std::move(out);
    }

private:
    void take_trick() {
        Seat winner = leader_;
        decide_trick(on_table_[Seat{0}], on_table_[Seat{1}], suit(trump_), winner, points_);
        ++hands_;
        out.emplace_back(to_seat::TrickWon{hands_, who(winner, Seat{0}), Pair{points_[Seat{0}], points_[Seat{1}]}});
        on_table_ = {};
        leader_ = winner;
        draws();
    }

    // The draws after a trick not made yet, the winner's first.
    void draws() {
        for (const Seat s : {leader_, other(leader_)}) {
            if (deck_ <= 0 || held_[s] >= 3) continue;
            // The last card drawn is the face-up trump, which both know.
            const int card = deck_ == 1 ? trump_ : s == Seat{0} ? next_mark_-- : 0;
            if (s == Seat{0}) hand_[static_cast<std::size_t>(last_place_)] = card;
            out.emplace_back(to_seat::Drawn{who(s, Seat{0}), card});
            ++held_[s];
            --deck_;
        }
    }

    bool turn_given_ = false;
    int last_place_ = 0;
    int deck_ = 0;
    int trump_ = 0;
    PerSeat<int> on_table_{};
    PerSeat<int> held_{};
    PerSeat<int> points_{};
    int hands_ = 0;
    Seat leader_ = Seat{0};
    int next_mark_ = -1;
};

}  // namespace

std::vector<ToSeat> ReceivedMatch::missed(const to_seat::State& st) const {
    const int total = static_cast<int>(st.plays.size());
    const bool new_round = !round_.dealt() || (round_ended_ && (st.round != round_.round_no() || total < 40));
    if (!new_round) {
        if (st.round != round_.round_no() || total < round_.plays_made()) return {};
        Replay replay(round_, turn_pending());
        replay.final_hand = st.hand;
        for (int k = round_.plays_made(); k < total; ++k)
            replay.play(st.plays[static_cast<std::size_t>(k)].by, st.plays[static_cast<std::size_t>(k)].card);
        replay.name_held(st);
        // A round over already, and told so: its end was not missed.
        if (!round_ended_) replay.end_round(st);
        return replay.named_out();
    }
    // A round dealt while away: the deal, then what followed it.
    const Who leader = !st.plays.empty() ? st.plays.front().by : st.turn.value_or(Who::you);
    Replay replay(st.trump, side_of(leader, Seat{0}));
    replay.final_hand = st.hand;
    if (!started_) replay.out.emplace_back(to_seat::MatchStart{st.match, you_, other_, leader});
    to_seat::Deal deal;
    deal.round = st.round;
    for (std::size_t p = 0; p < 3; ++p) deal.hand[p] = static_cast<std::int8_t>(replay.hand_[p]);
    deal.trump = st.trump;
    deal.deck = 34;
    deal.leader = leader;
    replay.out.emplace_back(deal);
    for (const auto& p : st.plays) replay.play(p.by, p.card);
    replay.name_held(st);
    replay.end_round(st);
    return replay.named_out();
}

}  // namespace velvaro
