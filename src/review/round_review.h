#pragma once
// The review of a finished round from one side's view: at each of its
// decisions the chance each card it held gave it of taking the round (a
// drawn round counting half), what the card played lost against the best,
// and its mark; how much each chance event (the deal, each pair of draws)
// moved its chance; and its chance at the start of each trick, the round's
// curve. Each chance is worked out from what the side knew at that moment
// and from nothing else. Where the side is to play, its chance is its best
// card's, worked out as the hint works it out (place_chances in
// opponent/round_chance.h), so the hint and the review give one number for
// one card. Anywhere else the chance is the mean of that same number over
// samples of what happens before the side's next card: the curve where the
// side leads is its best card's chance, and the luck of the deal and of the
// draws is the difference of two such chances, which averages out to
// nothing. With the deck empty every card is known and the chance is exact:
// 1, 1/2 or 0 under both sides' best play.
//
// With a node budget the review of a round is the same on any machine. It
// can run on any thread, tells its progress and stops when asked.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "review/review_marks.h"
#include "review/round_record.h"

namespace velvaro {

struct ReviewSettings {
    std::uint64_t seed = 0;
    // Cards played in the searches for one position; 0: search by time.
    std::int64_t node_budget = 300'000;
    double time_budget_ms = 50;
    // Guesses of the hidden cards at least, and at most, for one position
    // where the side is to play (ChanceBudget).
    int min_worlds = 8;
    int max_worlds = 2000;
    // Samples of what happens until the side's next card, for a position
    // where it is not to play (and deals, for the chance before the deal).
    int samples = 16;
};

// How the work is watched: progress(done, total) after each position worked
// out, and a flag that stops the review (it then returns nothing).
struct ReviewControl {
    std::function<void(int done, int total)> progress;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct CardChance {
    int card = 0;
    double win = 0;    // chance of taking the round with this card
    double error = 0;  // its noise: the standard error of the mean over guesses
};

struct ReviewedDecision {
    int hand = 0;                     // 1..20
    int deck = 0;                     // cards left in the deck, the face-up trump included
    int play = 0;                     // index of the play in the round, 0..39
    int led = 0;                      // the card answered; 0 when leading
    std::vector<CardChance> options;  // the side's cards, in its places' order
    int played = 0;
    double loss = 0;  // the best option's chance minus the played card's
    Mark mark = Mark::none;
    bool exact = false;  // deck empty: the chances are exact
    double best() const;
};

// One chance event and how it moved the side's chance.
struct LuckEvent {
    int after_trick = 0;  // 0 for the deal; else the hand whose draws these are
    // The chance just before the event (before the deal: the mean chance
    // after any deal) and just after it.
    double before = 0, after = 0;
    double error = 0;  // the noise of the difference
    double luck() const { return after - before; }
};

struct ReviewedHand {
    int hand = 0;  // 1..20
    Seat leader = Seat{0};
    int human_card = 0, computer_card = 0;
    Seat winner = Seat{0};
    PerSeat<int> points{};  // after the trick, by seat
    int deck = 0;           // cards left in the deck while the hand was played
};

struct RoundReview {
    int round = 1;
    Seat side = Seat{0};
    std::string player;  // the side's player, when the trace names it
    std::vector<ReviewedDecision> decisions;
    std::vector<ReviewedHand> hands;  // all 20
    std::vector<LuckEvent> luck;      // the deal, then the draws after tricks 1..17
    // The side's chance at the start of each trick (21 points: tricks 1..20,
    // then the outcome).
    std::vector<double> curve;
    std::vector<double> curve_noise;  // each point's standard error (0 where exact or a best card's)
    double outcome = 0;               // 1 won, 1/2 drawn, 0 lost

    double total_luck() const;
    // The noise of the luck: of the deal, of the draws in all, of both.
    double deal_noise() const;
    double draws_noise() const;
    double total_noise() const;
    double average_loss() const;  // a decision; 0 without decisions
    std::array<int, kMarks> mark_counts() const;
};

// Reviews a finished round from side's view; nothing when cancelled.
// Throws std::invalid_argument for a round not finished.
std::optional<RoundReview> review_round(const RoundRecord& record, Seat side, const ReviewSettings& settings,
                                        const ReviewControl& control = {});

}  // namespace velvaro
