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

// One value for each seat of a table of two, indexed by Seat. A plain
// aggregate: it copies as fast as the array it holds.
template <class T>
struct PerSeat {
    std::array<T, 2> values{};

    constexpr T& operator[](Seat s) { return values[static_cast<std::size_t>(s.index())]; }
    constexpr const T& operator[](Seat s) const { return values[static_cast<std::size_t>(s.index())]; }

    static constexpr int size() { return 2; }
    constexpr auto begin() { return values.begin(); }
    constexpr auto end() { return values.end(); }
    constexpr auto begin() const { return values.begin(); }
    constexpr auto end() const { return values.end(); }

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
