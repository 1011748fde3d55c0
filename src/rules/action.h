#pragma once
// What the player does at the table, whatever it comes from: the mouse, the
// keyboard, a screen reader's press action or a bot. The round's waits await
// these and nothing else.
#include <cstdint>

namespace velvaro {

struct Action {
    enum class Kind : std::uint8_t { start, play, draw };
    Kind kind = Kind::start;
    // For play: the player's slot 1..3, as the table numbers them left to right.
    int slot = 0;

    static constexpr Action start() { return {Kind::start, 0}; }
    static constexpr Action play(int slot) { return {Kind::play, slot}; }
    static constexpr Action draw() { return {Kind::draw, 0}; }

    bool operator==(const Action&) const = default;
};

// What the round waits for from the player now: the one action it takes at
// this moment (nothing during pauses, the slide and the computer's turn).
enum class Awaiting : std::uint8_t { nothing, start, card, deck };

}  // namespace velvaro
