#pragma once
// Card counting and a reading of the other side's hand. From one side's
// view: which cards it has not seen (neither its own, nor played, nor the
// face-up trump), and how likely each hand of the other side is if the other
// side plays like the standard computer: every hand it could have held is
// kept with the odds that the standard computer would have made each move it
// made. When a move could not have come from the standard computer, the
// reading gives up and every hand of unseen cards is alike.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/player_view.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

class HandBelief {
public:
    // Reads the view; each call starts afresh. Without the model, only the
    // cards are counted and every hand of unseen cards is alike.
    void read(const PlayerView& view, bool model = true);

    // Every move of the other side fits the standard computer.
    bool standard() const { return standard_; }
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

    // A whole round that fits the view: the other hand drawn from the
    // reading (uniform over unseen cards when the reading gave up), the
    // face-down deck shuffled from the cards left, its places in random order.
    RoundState sample_world(const PlayerView& view, SmallRandom& rng) const;

private:
    struct Guess {
        std::array<std::int8_t, 3> cards;  // sorted, 0s last
        double weight;
    };
    // The reading as far as the last view read: its hands with their
    // weights, the moves read and the other side's cards gone by then.
    std::vector<Guess> reading_;
    std::array<PlayRecord, kCards> read_record_{};
    int read_plays_ = 0;
    std::uint64_t gone_ = 0;
    bool reading_standard_ = true;
    Side reading_me_ = Side::human;
    int reading_trump_ = -1;

    std::vector<Guess> guesses_;
    std::vector<double> cumulative_;
    std::uint64_t unseen_ = 0;
    int trump_ = 0;
    int other_count_ = 0;
    bool other_has_trump_ = false;
    bool standard_ = true;
};

}  // namespace velvaro
