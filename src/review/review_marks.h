#pragma once
// How a card played is marked by the chance of taking the round it gave away
// against the best card: the way a backgammon analysis marks moves by the
// equity they lose.
#include <array>
#include <optional>
#include <string_view>

namespace velvaro {

enum class Mark { none, doubtful, mistake, blunder };
inline constexpr int kMarks = 4;

// The smallest loss of each mark: a drop of 4, 8 and 16 points in a hundred
// in the chance of taking the round.
inline constexpr double kDoubtfulLoss = 0.04;
inline constexpr double kMistakeLoss = 0.08;
inline constexpr double kBlunderLoss = 0.16;

constexpr Mark mark_for_loss(double loss) {
    // A loss a hair under a threshold by rounding is still that mark.
    constexpr double kSlack = 1e-9;
    if (loss + kSlack >= kBlunderLoss) return Mark::blunder;
    if (loss + kSlack >= kMistakeLoss) return Mark::mistake;
    if (loss + kSlack >= kDoubtfulLoss) return Mark::doubtful;
    return Mark::none;
}

// "doubtful", "mistake", "blunder"; empty for none.
constexpr std::string_view mark_name(Mark m) {
    constexpr std::array<std::string_view, kMarks> names{"", "doubtful", "mistake", "blunder"};
    return names[static_cast<int>(m)];
}

constexpr std::optional<Mark> mark_from_name(std::string_view name) {
    for (int i = 1; i < kMarks; ++i)
        if (mark_name(static_cast<Mark>(i)) == name) return static_cast<Mark>(i);
    return std::nullopt;
}

}  // namespace velvaro
