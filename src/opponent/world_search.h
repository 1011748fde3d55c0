#pragma once
// The search in one world, where every card is known: the side searching
// picks its best card at each of its turns; the other side either plays as
// the standard computer would (when it has shown it plays that way) or picks
// its own best card (alpha-beta). Beyond a horizon of hands, while the deck
// holds more than a few cards, the round is played out by a quick policy;
// with those few or fewer the search goes to the end of the round.
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "opponent/search_play.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

// Which sides choose from their own view (WorldSearchSettings::own_view_guesses).
enum class OwnViewSides : std::uint8_t { both, other, mine };

struct WorldSearchSettings {
    // Hands searched past the current one before the quick play-out.
    int horizon = 1;
    // The other side plays as the standard computer.
    bool other_standard = false;
    // ... but not where the search goes to the end (exact_from_deck cards
    // or fewer in the deck): there it plays its best.
    bool best_in_search_to_end = false;
    // ... and there only once the deck is empty, when every card is known
    // to both sides: before, it cannot see my hand to answer it at its best.
    bool best_once_deck_empty = false;
    // With this many cards or fewer in the deck, the search goes to the end
    // of the round, with no play-out.
    int exact_from_deck = 0;
    Policy rollout = Policy::greedy;
    // The other side's play-out policy.
    Policy other_rollout = Policy::greedy;
    double margin_weight = 0.1;
    // How the other side plays in the tree while it plays as the standard
    // computer there (other_standard): standard, or by the learned order.
    Policy other_in_tree = Policy::standard;
    // At the horizon, the learned value (leaf_value) in place of a play-out.
    bool learned_leaf = false;
    // The play-outs' outcome softened by this many points (played_out_value).
    double playout_softness = 0;
    // The weight of the learned value mixed into each play-out's: two
    // estimates with errors of their own, the play-out's from its model of
    // play, the learned one's from seeing only a bag of cards.
    double learned_blend = 0;
    // The chance that a card in a play-out is any the side may play: play
    // that the model does not foresee, so that no one line of play-outs
    // decides a choice.
    double playout_noise = 0;
    // Where the search goes to the end but the deck still holds cards,
    // neither side can see the other hand or the face-down cards, yet in
    // one world each would play as if it could. With this many guesses
    // (0: off), each side there plays the card with the best mean over
    // guesses from its own view (the hidden cards drawn afresh, each guess
    // searched to the end at both sides' best); the line then goes on in
    // this world. The other side, while it plays as the standard computer,
    // still does.
    int own_view_guesses = 0;
    OwnViewSides own_view_sides = OwnViewSides::both;
    // Where the other side plays as the standard computer: its answer is
    // worth wary x its worst for me + (1 - wary) x the modelled one. (The
    // Expert sets it only while the other side's moves have not shown that
    // it plays that way: a model taken for want of a better one.)
    double wary = 0;
    // Where the other side plays at its best: its move is worth
    // (1 - lapse) x its best + lapse x the standard computer's, as a player
    // who sees every card may still miss the best line. 0: its best.
    double lapse = 0;
    // The weight of the fitted correction (playout_bias) added to each
    // play-out's worth: what the standard computer's play, which the
    // play-outs follow, makes too much or too little of.
    double bias_weight = 0;
};

// The cards each side chose from its own view (own_view_guesses), kept by
// what it saw, so that a side chooses alike in every guess that shows it the
// same: a player's choice follows from what it knows, not from the guess it
// stands in. One for each choice of the searching side, shared by its guesses.
class OwnViewChoices {
public:
    // The card chosen by the side to play in s; 0 when none is kept.
    int find(const RoundState& s) const;
    void keep(const RoundState& s, int card);

private:
    struct Seen {
        std::uint64_t hand = 0;
        std::uint64_t played = 0;
        std::int32_t points = 0;
        bool operator==(const Seen&) const = default;
    };
    struct SeenHash {
        std::size_t operator()(const Seen& k) const;
    };
    static Seen seen(const RoundState& s);
    std::unordered_map<Seen, std::int8_t, SeenHash> cards_;
};

class WorldSearch {
public:
    WorldSearch(Side me, const WorldSearchSettings& settings, std::uint64_t seed,
                OwnViewChoices* own_view_choices = nullptr)
        : me_(me), settings_(settings), rng_(seed), own_view_choices_(own_view_choices) {}

    // The value to me of the round s, searched to the horizon counted from
    // hand number from_hand (0-based hands played when the search began).
    double value(RoundState s, int from_hand);

    // Cards played in the search so far.
    std::int64_t nodes() const { return nodes_; }

private:
    double search(RoundState& s, double alpha, double beta, int stop_at);
    // The other side's move in s worth worst_weight x its worst for me +
    // modelled_weight x that of the place modelled.
    double mixed_answer(const RoundState& s, int modelled, double worst_weight, double modelled_weight, int stop_at);
    // The place the side to play picks from its own view (own_view_guesses).
    int own_view_place(const RoundState& s);

    Side me_;
    WorldSearchSettings settings_;
    SmallRandom rng_;
    std::int64_t nodes_ = 0;
    // Inside a guess from a side's own view: both sides at their best there.
    bool in_own_view_ = false;
    OwnViewChoices* own_view_choices_;
};

}  // namespace velvaro
