#pragma once
// The seats of a round in playing order, the teams they form, and values
// kept for each seat or each team.
#include <array>
#include <compare>
#include <cstdint>

namespace velvaro {

// The most seats a table has: two players alone, or four in two teams.
inline constexpr int kMaxSeats = 4;

// A seat's place in playing order, 0..N-1 around a table of N = 2 or 4.
// The seat that created a match, or sits at the desktop's window, is 0.
class Seat {
public:
    constexpr Seat() = default;
    constexpr explicit Seat(int index) : index_(static_cast<std::uint8_t>(index)) {}

    constexpr int index() const { return index_; }

    friend constexpr bool operator==(Seat, Seat) = default;
    friend constexpr auto operator<=>(Seat, Seat) = default;

private:
    std::uint8_t index_ = 0;
};

// The seat that plays after s around a table of count seats.
constexpr Seat next_seat(Seat s, int count) { return Seat{(s.index() + 1) % count}; }

// The seat across from s at a table of two.
constexpr Seat other(Seat s) { return next_seat(s, 2); }

// The seats of a table in playing order from first, for a range-for:
// for (const Seat s : seats_from(leader, count)).
class SeatOrder {
public:
    class Iterator {
    public:
        constexpr Iterator(int first, int count, int k) : first_(first), count_(count), k_(k) {}
        constexpr Seat operator*() const { return Seat{(first_ + k_) % count_}; }
        constexpr Iterator& operator++() {
            ++k_;
            return *this;
        }
        constexpr bool operator==(const Iterator& o) const { return k_ == o.k_; }

    private:
        int first_, count_, k_;
    };

    constexpr SeatOrder(Seat first, int count) : first_(first.index()), count_(count) {}
    constexpr Iterator begin() const { return {first_, count_, 0}; }
    constexpr Iterator end() const { return {first_, count_, count_}; }

private:
    int first_, count_;
};

constexpr SeatOrder seats_from(Seat first, int count) { return {first, count}; }
// Every seat of a table of count seats, from seat 0.
constexpr SeatOrder all_seats(int count) { return {Seat{0}, count}; }

// Seats that score together: at a table of two each seat is its own team;
// at a table of four, seats 0 and 2 play against 1 and 3.
class Team {
public:
    constexpr Team() = default;
    constexpr explicit Team(int index) : index_(static_cast<std::uint8_t>(index)) {}

    constexpr int index() const { return index_; }

    friend constexpr bool operator==(Team, Team) = default;
    friend constexpr auto operator<=>(Team, Team) = default;

private:
    std::uint8_t index_ = 0;
};

constexpr Team team_of(Seat s, int count) { return Team{count == 4 ? s.index() % 2 : s.index()}; }

// The team across from t: there are two teams at every table.
constexpr Team other_team(Team t) { return Team{1 - t.index()}; }

// One value for each seat of a table of up to kMaxSeats, indexed by Seat;
// the seats a table does not have keep their value-initialized T. A plain
// aggregate: it copies as fast as the array it holds. It has no begin() or
// end(): a loop goes over the table's own seats (all_seats(count)).
template <class T>
struct PerSeat {
    std::array<T, kMaxSeats> values{};

    constexpr T& operator[](Seat s) { return values[static_cast<std::size_t>(s.index())]; }
    constexpr const T& operator[](Seat s) const { return values[static_cast<std::size_t>(s.index())]; }

    bool operator==(const PerSeat&) const = default;
};

// One value for each team, indexed by Team: two teams at every table.
template <class T>
struct PerTeam {
    std::array<T, 2> values{};

    constexpr T& operator[](Team t) { return values[static_cast<std::size_t>(t.index())]; }
    constexpr const T& operator[](Team t) const { return values[static_cast<std::size_t>(t.index())]; }

    bool operator==(const PerTeam&) const = default;
};

}  // namespace velvaro
