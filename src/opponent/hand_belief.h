#pragma once
// Card counting and a reading of the other side's hand. From one side's
// view: which cards it has not seen (neither its own, nor played, nor the
// face-up trump), and how likely each hand of the other side is if the other
// side plays like the standard computer: every hand it could have held is
// kept with the odds that the standard computer would have made each move it
// made. When a move could not have come from the standard computer, the
// reading gives up and every hand of unseen cards is alike, unless it also
// reads the other side as a rational player: then each hand is kept with the
// odds that a player who plays the better-looking card more often (a softmax
// of greedy_score) would have made its moves, which never rules a hand out.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/player_view.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

class HandBelief {
public:
    // Reads the view, carrying on from the last reading when the view
    // follows on from it (which reads as a fresh reading would). Without the
    // model, only the cards are counted and every hand of unseen cards is
    // alike. With rational > 0, a side that leaves the standard computer's
    // moves is read as a rational player: each of its moves has the chance
    // exp(rational x score) / sum of exp over the cards it held, score being
    // greedy_score; with rational < 0 the score is the fitted strength of
    // the card's kind (learned_strength) and the sharpness -rational. With
    // standard_prior < 1 as well, the other side is read as either player
    // from the deal on, the standard computer with that prior.
    void read(const PlayerView& view, bool model = true, double rational = 0, double standard_prior = 1);

    // Every move of the other side fits the standard computer.
    bool standard() const { return standard_; }
    // The hands are weighed by a reading (the standard computer's, or the
    // rational player's), not merely counted.
    bool weighed() const { return weighed_; }
    // Cards neither seen by this side nor the face-up trump: the other hand
    // and the face-down deck hold exactly these (with the trump card, when
    // the other side took it at the last draw).
    std::uint64_t unseen() const { return unseen_; }
    // How many cards the other side holds now.
    int other_count() const { return other_count_; }
    // The other side took the face-up trump at the last draw and still holds it.
    bool other_holds_trump() const { return other_has_trump_; }
    // The number of hands the reading still allows.
    std::size_t hands_allowed() const { return guesses_.size(); }
    // The chance the reading gives the other side's holding this card now.
    double chance_of(int card) const;
    // The chance the reading gives the other side's holding exactly these
    // cards now (0 for empty places, in any order).
    double chance_of_hand(std::array<int, 3> cards) const;

    // A whole round that fits the view: the other hand drawn from the
    // reading (uniform over unseen cards when the reading gave up), the
    // face-down deck shuffled from the cards left, its places in random order.
    RoundState sample_world(const PlayerView& view, SmallRandom& rng) const;

    // One hand the other side may hold, with its weight in the reading.
    struct Guess {
        std::array<std::int8_t, 3> cards;  // sorted, 0s last
        double weight;
    };

private:
    // The reading as far as the last view read: its hands with their
    // weights, the moves read and the other side's cards gone by then.
    std::vector<Guess> reading_;
    // The same hands weighed as a rational player's, when asked for.
    std::vector<Guess> rational_reading_;
    double reading_rational_ = 0;
    std::array<PlayedCard, kCards> read_record_{};
    int read_plays_ = 0;
    std::uint64_t gone_ = 0;
    bool reading_standard_ = true;
    Seat reading_me_ = Seat{0};
    int reading_trump_ = -1;

    std::vector<Guess> guesses_;
    std::vector<double> cumulative_;
    std::uint64_t unseen_ = 0;
    int trump_ = 0;
    int other_count_ = 0;
    bool other_has_trump_ = false;
    bool standard_ = true;
    bool weighed_ = false;
};

}  // namespace velvaro
