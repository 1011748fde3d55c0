/*
 * Fans one stream of round events out to several listeners, so the code that drives a round needs
 * to hold just one observer. Each override passes its arguments on unchanged, and an earlier
 * listener has finished with an event before a later one hears it. With nothing added, events
 * simply go nowhere.
 */
#pragma once
// Tells several observers, in the order they were added.
#include <vector>

#include "play/round_observer.h"

namespace velvaro {

class ObserverList : public RoundObserver {
public:
    // Keeps the address only, so o must outlive the list's last event. Adding the same observer
    // twice makes it hear each event twice.
    void add(RoundObserver& o) { list_.push_back(&o); }
    void deal(int round, const Deck& deck, Seat opener) override {
        for (auto* o : list_) o->deal(round, deck, opener);
    }
    void seat_deal(int round, std::array<int, 3> hand, int trump, Seat opener) override {
        for (auto* o : list_) o->seat_deal(round, hand, trump, opener);
    }
    void pause(double units) override {
        for (auto* o : list_) o->pause(units);
    }
    void wait(WaitFor what) override {
        for (auto* o : list_) o->wait(what);
    }
    void play(Seat side, int slot, int card, std::array<int, 3> hand) override {
        for (auto* o : list_) o->play(side, slot, card, hand);
    }
    void trick_won(int hand, Seat winner, PerSeat<int> points) override {
        for (auto* o : list_) o->trick_won(hand, winner, points);
    }
    void draw(Seat side, int slot, int card) override {
        for (auto* o : list_) o->draw(side, slot, card);
    }
    void round_end(PerSeat<int> points) override {
        for (auto* o : list_) o->round_end(points);
    }

private:
    std::vector<RoundObserver*> list_;
};

}  // namespace velvaro
