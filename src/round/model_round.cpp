/*
 * Plays a round by asking the round state what is due and doing it until the round is over,
 * telling an observer each step. The seats only choose places; the state holds the cards and
 * applies the rules. The clock functions serve the optional timing of those choices.
 */
#include "round/model_round.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace velvaro {

std::uint64_t clock_ticks() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
#endif
}

double ticks_per_ms() {
    // Measured once, on the first call, which sleeps about 20 ms; later calls return the stored
    // rate. For example, 60,000,000 ticks in 20 ms give 3,000,000 per ms.
    static const double rate = [] {
        const auto t0 = std::chrono::steady_clock::now();
        const std::uint64_t c0 = clock_ticks();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::uint64_t c1 = clock_ticks();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        return static_cast<double>(c1 - c0) / took.count();
    }();
    return rate;
}

RoundResult play_model_round(const Deck& deck, Side opener, RoundSeats seats, RoundObserver* events,
                             const MoveTicks* ticks, int round_no) {
    // Takes the events when no observer is given, so the loop needs no null tests.
    RoundObserver silent;
    RoundObserver& ev = events ? *events : silent;
    seats.human.new_round();
    seats.computer.new_round();
    RoundState r = RoundState::deal(deck, opener);
    ev.deal(round_no, deck, opener);
    while (!r.over()) {
        if (r.hand_complete()) {
            const Side winner = r.resolve();
            ev.hand_won(r.hands_played(), winner, r.points());
        } else if (r.draw_due()) {
            const Side s = r.next_to_draw();
            const int card = r.draw(s);
            ev.draw(s, table_slot(s, r.last_place(s)), card);
        } else {
            const Side s = r.turn();
            // Copied before play() changes the hand, so the observer hears it with the played card
            // still in it.
            const auto before = r.hand(s);
            int place;
            if (ticks) {
                const std::uint64_t start = clock_ticks();
                place = seats.at(s).choose(r.view(s));
                // The time covers building the view as well as the choice.
                ticks->of(s).add(clock_ticks() - start);
            } else {
                place = seats.at(s).choose(r.view(s));
            }
            // Checked before play(), so a wrong place throws with the state unchanged and no play
            // event sent.
            if (!r.is_legal(s, place))
                throw std::logic_error("a player chose place " + std::to_string(place) +
                                       ", which it may not play");
            const int card = r.play(s, place);
            ev.play(s, table_slot(s, place), card, before);
        }
    }
    ev.round_end(r.points());
    return r.result();
}

}  // namespace velvaro
