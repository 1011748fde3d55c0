// Seats in playing order and the teams they form, at tables of two and four.
#include <gtest/gtest.h>

#include <vector>

#include "rules/seat.h"

namespace velvaro {
namespace {

std::vector<int> order(Seat first, int count) {
    std::vector<int> out;
    for (const Seat s : seats_from(first, count)) out.push_back(s.index());
    return out;
}

TEST(Seat, PlayingOrderGoesRoundTheTableFromAnySeat) {
    EXPECT_EQ(order(Seat{0}, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(order(Seat{1}, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(order(Seat{2}, 4), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(order(Seat{3}, 4), (std::vector<int>{3, 0, 1, 2}));
    for (const int count : {2, 4}) {
        std::vector<int> all;
        for (const Seat s : all_seats(count)) all.push_back(s.index());
        EXPECT_EQ(all, order(Seat{0}, count));
        for (const Seat s : all_seats(count)) EXPECT_EQ(next_seat(s, count).index(), (s.index() + 1) % count);
    }
    EXPECT_EQ(other(Seat{0}), Seat{1});
    EXPECT_EQ(other(Seat{1}), Seat{0});
}

TEST(Seat, TeamsAreEachSeatAloneAtTwoAndAcrossTheTableAtFour) {
    EXPECT_NE(team_of(Seat{0}, 2), team_of(Seat{1}, 2));
    EXPECT_EQ(team_of(Seat{0}, 4), team_of(Seat{2}, 4));
    EXPECT_EQ(team_of(Seat{1}, 4), team_of(Seat{3}, 4));
    EXPECT_NE(team_of(Seat{0}, 4), team_of(Seat{1}, 4));
    // At four, the next seat in playing order always plays for the other team.
    for (const Seat s : all_seats(4)) EXPECT_NE(team_of(next_seat(s, 4), 4), team_of(s, 4));
}

TEST(Seat, PerSeatAndPerTeamKeepOneValueForEach) {
    PerSeat<int> points{7, 9};
    points[Seat{1}] += 3;
    EXPECT_EQ(points[Seat{0}], 7);
    EXPECT_EQ(points[Seat{1}], 12);
    EXPECT_EQ(points[Seat{2}], 0);  // a seat a table of two does not have
    EXPECT_EQ(points, (PerSeat<int>{7, 12}));
    PerTeam<int> taken{};
    for (const Seat s : all_seats(4)) taken[team_of(s, 4)] += s.index() + 1;
    EXPECT_EQ(taken[Team{0}], 1 + 3);
    EXPECT_EQ(taken[Team{1}], 2 + 4);
}

}  // namespace
}  // namespace velvaro
