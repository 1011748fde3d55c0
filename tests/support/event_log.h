#pragma once
// The one recording observer of the tests: every event of a round as a short
// line ("pause 8", "play computer", "wait deck", ...) and as a line with its
// numbers, the hands at each play, the draws, the hands' winners, the final
// points, every pause, and the wait now pending, so that a test can answer
// it like a player.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/round_observer.h"

namespace velvaro::testing {

class EventLog : public RoundObserver {
public:
    std::vector<std::string> lines;
    // "deal human", "play human 1 17 [17 3 25]", "hand 1 human 11 0",
    // "draw computer 2 30", "end 70 50".
    std::vector<std::string> detail;
    std::vector<std::array<int, 3>> human_hands, computer_hands;  // hands at each play
    std::vector<int> human_draws, computer_draws;
    std::vector<Seat> winners;
    PerSeat<int> final_points{};     // by seat
    std::vector<double> pauses;      // every pause of play, in delay units
    std::optional<WaitFor> pending;  // the wait not yet answered; the test resets it
    int deck_waits = 0;
    int human_cards = 0;
    std::function<void(const std::string&)> on_line;

    static const char* name(Seat s) { return s == Seat{0} ? "human" : "computer"; }

    void deal(int, const Deck&, Seat opener) override {
        add("deal");
        detail.push_back(std::string("deal ") + name(opener));
    }
    void pause(double units) override {
        pauses.push_back(units);
        add("pause " + std::to_string(int(units)));
    }
    void wait(WaitFor w) override {
        static const char* const n[] = {"start", "card", "deck"};
        pending = w;
        if (w == WaitFor::deck) ++deck_waits;
        add(std::string("wait ") + n[int(w)]);
    }
    void play(Seat s, int slot, int card, std::array<int, 3> hand) override {
        (s == Seat{0} ? human_hands : computer_hands).push_back(hand);
        if (s == Seat{0}) ++human_cards;
        detail.push_back(std::string("play ") + name(s) + " " + std::to_string(slot) + " " + std::to_string(card) +
                         " [" + std::to_string(hand[0]) + " " + std::to_string(hand[1]) + " " +
                         std::to_string(hand[2]) + "]");
        add(std::string("play ") + name(s));
    }
    void trick_won(int hand, Seat w, PerSeat<int> points) override {
        winners.push_back(w);
        detail.push_back("hand " + std::to_string(hand) + " " + name(w) + " " + std::to_string(points[Seat{0}]) + " " +
                         std::to_string(points[Seat{1}]));
        add(std::string("hand_won ") + name(w));
    }
    void draw(Seat s, int slot, int card) override {
        (s == Seat{0} ? human_draws : computer_draws).push_back(card);
        detail.push_back(std::string("draw ") + name(s) + " " + std::to_string(slot) + " " + std::to_string(card));
        add(std::string("draw ") + name(s));
    }
    void round_end(PerSeat<int> points) override {
        final_points = points;
        detail.push_back("end " + std::to_string(points[Seat{0}]) + " " + std::to_string(points[Seat{1}]));
        add("round_end");
    }

private:
    void add(std::string s) {
        lines.push_back(s);
        if (on_line) on_line(s);
    }
};

}  // namespace velvaro::testing
