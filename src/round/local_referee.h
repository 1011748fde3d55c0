#pragma once
// The table's round against the computer: a referee (a RoundSession) in
// this process, with the window's player in one seat and the computer's
// player in the other. The window's seat keeps its messages in an inbox the
// table shows them from at its own pace; the computer answers the referee
// as soon as it is asked, at once or from a search on a worker thread. The
// referee's account (the trace) is held back until the table shows each
// event, so it is heard in the table's order.
#include <QFutureWatcher>
#include <QObject>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/match.h"
#include "opponent/opponent.h"
#include "play/round_session.h"
#include "play/player.h"
#include "round/held_account.h"
#include "round/round_source.h"
#include "table/table_seats.h"

namespace velvaro {

class Random;

class LocalReferee : public QObject, public RoundSource {
    Q_OBJECT
public:
    // The place in hand of the next of the first plays made again for a
    // side, when it is that side's: -1 (and no more of them) otherwise.
    using ForcedPlace = std::function<int(Seat side, const std::array<std::int8_t, 3>& hand)>;

    LocalReferee(MatchState& match, Random& rng, std::filesystem::path deck_file, RoundObserver& account_to,
                 std::uint64_t computer_seed, ForcedPlace forced);
    ~LocalReferee() override;

    // The computer's player by its registered name, from the next round on.
    void set_computer(const std::string& name) { computer_name_ = name; }
    const std::string& computer() const { return computer_name_; }
    const std::string& computer_in_play() const { return computer_in_play_; }
    void set_node_budget(std::int64_t nodes) {
        computer_nodes_ = nodes;
        computer_in_play_.clear();
    }
    void set_thinks_in_place(bool in_place) { think_in_place_ = in_place; }

    // The referee's whole round, hidden cards included: for tests only.
    const RoundSession& session() const { return session_; }

    // RoundSource.
    std::optional<std::string> prepare() override;
    bool starts_on_press() const override { return true; }
    void start_round(Seat opener, int round_no) override;
    std::deque<ToSeat>& inbox() override { return window_player_.inbox; }
    void play(int card) override;
    void draw() override;
    std::string name_you() const override { return "You"; }
    std::string name_other() const override { return "Computer"; }
    const std::vector<to_seat::RoundSummary>& finished_rounds() const override { return no_rounds_; }
    bool thinking() const override { return thinking_.isRunning(); }
    int other_place(const SeenRound& seen) override;
    void shown(const ToSeat& message, const SeenRound& before, const SeenRound& now) override;
    std::optional<FinishedRound> finished() const override { return session_.finished(); }
    void abort() override { ++round_made_; }

private:
    // The window's player hears its side's messages into the inbox and draws
    // with a press on the deck.
    class WindowPlayer : public Player {
    public:
        void receive(const ToSeat& message) override {
            inbox.push_back(message);
            if (told) told();
        }
        bool draws_itself() const override { return true; }
        std::deque<ToSeat> inbox;
        std::function<void()> told;
    };
    // The computer chooses from its own view of the round and nothing else.
    class ComputerPlayer : public Player {
    public:
        explicit ComputerPlayer(LocalReferee& referee) : referee_(referee) {}
        bool reads_messages() const override { return false; }
        void round_starts() override {
            if (referee_.player_) referee_.player_->new_round();
        }
        std::optional<int> choose_now(const PlayerView& view) override { return referee_.computer_turn(view); }

    private:
        LocalReferee& referee_;
    };

    void prepare_player();
    std::optional<int> computer_turn(const PlayerView& view);
    void thought(int generation);

    MatchState& match_;
    Random& rng_;
    std::filesystem::path deck_file_;
    std::uint64_t computer_seed_;
    ForcedPlace forced_;
    WindowPlayer window_player_;
    ComputerPlayer computer_player_{*this};
    HeldAccount account_;
    RoundSession session_;
    // Shared with the worker thread that runs a search, so that a round
    // abandoned mid-search never frees the player under it.
    std::shared_ptr<Opponent> player_;
    PlayerView thinking_view_;
    QFutureWatcher<int> thinking_;
    // Counts rounds made and abandoned: a search's answer for an earlier
    // one is not played.
    int round_made_ = 0;
    int thinking_for_ = 0;
    std::string computer_name_ = "standard";
    std::string computer_in_play_;
    std::uint64_t players_made_ = 0;
    std::int64_t computer_nodes_ = 0;
    bool think_in_place_ = false;
    std::vector<to_seat::RoundSummary> no_rounds_;
};

}  // namespace velvaro
