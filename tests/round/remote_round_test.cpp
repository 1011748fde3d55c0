// A round shows the same whoever referees it: the messages the referee in
// this process gave the window's seat, told again by a remote side one turn
// at a time, give the same pauses, waits, plays and draws in the same
// order, the bot's same cards going back, and the same round at the end.
#include <gtest/gtest.h>

#include <variant>

#include "round/remote_side.h"
#include "support/bare_table.h"

namespace velvaro::testing {
namespace {

// Tells a recorded round up to and with the seat's next turn, and the rest
// after each card the seat sends, as a referee across the network would.
class ToldAgain : public RemoteSide {
public:
    explicit ToldAgain(std::vector<ToSeat> script) : script_(std::move(script)) {}
    void tell_to_next_turn() {
        while (next_ < script_.size()) {
            const ToSeat& m = script_[next_++];
            box_.push_back(m);
            if (std::holds_alternative<to_seat::Turn>(m)) break;
        }
        if (arrived) arrived();
    }
    std::deque<ToSeat>& inbox() override { return box_; }
    void play(int card) override {
        sent.push_back(card);
        tell_to_next_turn();
    }
    std::string name_you() const override { return "You"; }
    std::string name_other() const override { return "Computer"; }
    const std::vector<to_seat::RoundSummary>& finished_rounds() const override { return none_; }

    std::vector<int> sent;

private:
    std::vector<ToSeat> script_;
    std::size_t next_ = 0;
    std::deque<ToSeat> box_;
    std::vector<to_seat::RoundSummary> none_;
};

// What a seat hears of a round: the referee's deal with its deck is not
// told across the network.
std::vector<std::string> seat_events(std::vector<std::string> lines) {
    std::erase(lines, "deal");
    return lines;
}

struct Case {
    std::uint64_t seed;
    Seat opener;
};

class RemoteRound : public ::testing::TestWithParam<Case> {};

TEST_P(RemoteRound, ShowsAsTheSameRoundAgainstTheComputer) {
    const Case c = GetParam();
    Table local(c.seed);
    local.match.round_results[1] = RoundResult{70, 50};  // a second round: no intro
    local.game.opener = c.opener;
    std::vector<ToSeat> told;
    std::vector<int> played;
    QObject::connect(&local.game, &Game::shown, [&](const ToSeat& m) {
        told.push_back(m);
        if (const auto* p = std::get_if<to_seat::Played>(&m); p && p->by == Who::you) played.push_back(p->card);
    });
    local.game.activate();
    ASSERT_FALSE(local.game.round_running());
    ASSERT_TRUE(std::holds_alternative<to_seat::RoundEnd>(told.back()));

    Table remote(c.seed);
    remote.match.round_results[1] = RoundResult{70, 50};
    ToldAgain referee(told);
    remote.game.set_remote(&referee);
    referee.tell_to_next_turn();
    remote.game.activate();
    EXPECT_FALSE(remote.game.round_running()) << "the round waits for nothing the script does not tell";

    EXPECT_EQ(seat_events(remote.log.lines), seat_events(local.log.lines));
    EXPECT_EQ(remote.log.pauses, local.log.pauses);
    EXPECT_EQ(referee.sent, played) << "the bot's cards go back to the referee";
    EXPECT_EQ(remote.game.seen(), local.game.seen());
    EXPECT_EQ(remote.game.round_result(), local.game.round_result());
    EXPECT_FALSE(remote.game.finished_round()) << "the hidden cards stay with the remote referee";
    EXPECT_TRUE(local.game.finished_round());
}

INSTANTIATE_TEST_SUITE_P(Openers, RemoteRound,
                         ::testing::Values(Case{3, TableSeats::you}, Case{3, TableSeats::across},
                                           Case{11, TableSeats::you}, Case{29, TableSeats::across}));

}  // namespace
}  // namespace velvaro::testing
