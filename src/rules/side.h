#pragma once
// The two sides of a round, and the index each has in per-side arrays.
#include <array>
#include <cstdint>

namespace velvaro {

// Sides are numbered as the game numbers its players: 1 the human, 2 the computer.
enum class Side : std::uint8_t { human = 1, computer = 2 };

constexpr Side other(Side s) { return s == Side::human ? Side::computer : Side::human; }

// A side's index into the per-side arrays: 0 the human, 1 the computer.
constexpr int seat(Side s) { return static_cast<int>(s) - 1; }

// One value for each side, indexed by seat().
template <class T>
using PerSide = std::array<T, 2>;

}  // namespace velvaro
