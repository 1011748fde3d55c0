#pragma once
// The hint: the card of the player's hand with the best chance to take the
// round, and in a few words why, with that chance. The chance is worked out
// as the review of the round works it out (place_chances), with the same
// budget, so the review gives the hinted card the chance the hint gave it;
// the search runs on a worker thread while the window stays alive. Asking
// again in the same position shows the same answer and counts as one hint.
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "opponent/round_chance.h"
#include "play/round_observer.h"
#include "rules/player_view.h"

namespace velvaro {

// Why a card is the one to play, as the table can see it. Each reason is
// true of the card it names; the first that is true is given, in this
// order. A card "does better" in the hand it answers when it takes the trick,
// or loses it giving fewer points.
enum class HintReason : std::uint8_t {
    last_card,         // the only card left
    takes_with_trump,  // answers a plain card with a trump and takes the trick
    takes_trick,       // answers and takes the trick
    gives_least,       // answers, loses the hand, and no card held does better
    keeps_trumps,      // not a trump, a trump stays in hand, and every card
                       // that does better is a trump (leading: worth nothing)
    gives_nothing,     // a card worth nothing
    gives_points,      // answers and loses the hand with a card worth points
                       // though another card does better
    leads_trump,       // leads a trump
    leads_points,      // leads a card that carries points
};

// The reason for playing the card at place from the view.
HintReason hint_reason(const PlayerView& view, int place);

// The Expert's answer: the place to play and its chance to take the round
// (a draw counting half), or a negative chance when there was nothing to
// weigh (one card left).
struct HintAdvice {
    int place = -1;
    double chance = -1;
    HintReason reason = HintReason::last_card;
    int plays_made = 0;  // the position it answers: plays made in the round
    int points = 0;      // the card's points, which gives_points tells
    double noise = 0;    // the chance's standard error, from the guesses
};

// The best card of the view by place_chances with that budget.
HintAdvice advise(const PlayerView& view, const ChanceBudget& budget = {});

class HintAdvisor : public QObject, public RoundObserver {
    Q_OBJECT
public:
    // The search's budget: by default the review's, in cards played, for
    // the same hint on any machine.
    explicit HintAdvisor(const ChanceBudget& budget = {}, QObject* parent = nullptr);
    ~HintAdvisor() override;

    // Asks for the hint in the position seen by view. Returns true when this
    // position had not been asked before (a new hint, to be counted).
    bool ask(const PlayerView& view);
    // A search is running.
    bool searching() const { return watcher_.isRunning(); }
    // The answer for the position last asked, once there is one.
    bool answered() const { return answered_; }
    const HintAdvice& advice() const { return advice_; }

    // The reason in words, with the chance: "Keeps your trumps: 64 % to
    // take the round".
    static QString words(const HintAdvice& advice);

    // A new deal is a new position even when the cards repeat.
    void deal(int round, const Deck& deck, Seat opener) override;

signals:
    // The answer for the position last asked.
    void advised(const velvaro::HintAdvice& advice);

private:
    struct Position {
        std::uint64_t deal = 0;
        int plays_made = -1;
        bool operator==(const Position&) const = default;
    };

    ChanceBudget budget_;
    QFutureWatcher<HintAdvice> watcher_;
    Position asked_;
    std::uint64_t deals_ = 0;
    bool answered_ = false;
    HintAdvice advice_;
};

}  // namespace velvaro
