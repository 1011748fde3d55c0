/*
 * Gathers the cards that lie face down as a bit mask, lists and shuffles them, and builds a new
 * round from the view, the other hand and that list.
 */
#include "opponent/face_down_shuffle.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace velvaro {

RoundState with_face_down_shuffled(const RoundState& s, Seat seen_from, Random& rng) {
    const PlayerView view = s.view(seen_from);
    std::array<std::int8_t, 3> theirs{};
    for (int place = 0; place < 3; ++place)
        theirs[static_cast<std::size_t>(place)] = static_cast<std::int8_t>(
            s.hand(other(seen_from))[static_cast<std::size_t>(place)]);
    // Subtracting 2 leaves bits 1 to kCards set and bit 0 clear, so the empty places (card 0)
    // removed below change nothing.
    std::uint64_t hidden = ((std::uint64_t{1} << (kCards + 1)) - 2) & ~view.played &
                           ~(std::uint64_t{1} << view.trump_card);
    for (const auto card : view.hand) hidden &= ~(std::uint64_t{1} << card);
    for (const auto card : theirs) hidden &= ~(std::uint64_t{1} << card);
    std::array<std::int8_t, kCards> face_down{};
    int n = 0;
    for (; hidden != 0; hidden &= hidden - 1)
        face_down[static_cast<std::size_t>(n++)] = static_cast<std::int8_t>(std::countr_zero(hidden));
    // Fisher-Yates from the end; i + 1 lets a card stay where it is.
    for (int i = n - 1; i > 0; --i) std::swap(face_down[static_cast<std::size_t>(i)], face_down[rng.below(i + 1)]);
    return RoundState::from_view(view, theirs, face_down.data(), n);
}

}  // namespace velvaro
