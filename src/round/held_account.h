#pragma once
// The referee's account of the table's round, hidden cards included, held
// back until the table shows each event: the referee runs ahead to the next
// answer it needs, while the table shows the round with its pauses, so
// whoever listens to the account (the trace) hears it in the table's order.
#include <deque>
#include <functional>
#include <optional>

#include "table/table_seats.h"
#include "play/round_observer.h"

namespace velvaro {

class HeldAccount : public RoundObserver {
public:
    enum class Kind : std::uint8_t { deal, play, trick_won, draw, round_end };

    explicit HeldAccount(RoundObserver& to) : to_(to) {}

    void deal(int round, const Deck& deck, Seat opener) override {
        hold(Kind::deal, opener, [=](RoundObserver& o) { o.deal(round, deck, opener); });
    }
    void play(Seat side, int slot, int card, std::array<int, 3> hand) override {
        hold(
            Kind::play, side, [=](RoundObserver& o) { o.play(side, slot, card, hand); }, slot);
    }
    void trick_won(int hand, Seat winner, PerSeat<int> points) override {
        hold(Kind::trick_won, winner, [=](RoundObserver& o) { o.trick_won(hand, winner, points); });
    }
    void draw(Seat side, int slot, int card) override {
        hold(Kind::draw, side, [=](RoundObserver& o) { o.draw(side, slot, card); });
    }
    void round_end(PerSeat<int> points) override {
        hold(Kind::round_end, TableSeats::you, [=](RoundObserver& o) { o.round_end(points); });
    }

    // The table shows the first held event of this kind (for a play or a
    // draw: by this side): it is told on.
    void release(Kind kind, Seat side = TableSeats::you) {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->kind != kind || ((kind == Kind::play || kind == Kind::draw) && it->side != side)) continue;
            const auto tell = std::move(it->tell);
            held_.erase(it);
            tell(to_);
            return;
        }
    }
    void clear() { held_.clear(); }

    // The slot of the first held play by side, the one the table shows
    // next; none when none is held.
    std::optional<int> next_play_slot(Seat side) const {
        for (const Held& h : held_)
            if (h.kind == Kind::play && h.side == side) return h.slot;
        return std::nullopt;
    }

private:
    struct Held {
        Kind kind;
        Seat side;
        std::function<void(RoundObserver&)> tell;
        int slot = 0;
    };
    void hold(Kind kind, Seat side, std::function<void(RoundObserver&)> tell, int slot = 0) {
        held_.push_back({kind, side, std::move(tell), slot});
    }

    RoundObserver& to_;
    std::deque<Held> held_;
};

}  // namespace velvaro
