#pragma once
// The four suit signs: coins (golden discs), cups (goblets), batons (wooden
// clubs) and swords (blades). Each is drawn in its own box of 100 units in
// height centred on the origin, then placed on a card.
#include "svg.h"

namespace cardart {

enum class Suit { coins = 1, cups, batons, swords };

inline Suit suit_of(int card) { return static_cast<Suit>((card - 1) / 10 + 1); }
inline int rank_of(int card) { return (card - 1) % 10 + 1; }

// Draws a sign centred at (x, y), half as tall as `half` (a coin's radius),
// turned by `degrees` clockwise. `ornate` adds the Ace's extra decoration.
void draw_sign(Svg& svg, Suit suit, double x, double y, double half, double degrees = 0, bool ornate = false);

// Draws the sign as a figure holds it: the sign's grip lies on the hand at
// (hand_x, hand_y); the hand itself is drawn over it.
void draw_held_sign(Svg& svg, Suit suit, double hand_x, double hand_y, double half, double degrees);

// Draws a hand (a small skin-coloured fist).
void draw_hand(Svg& svg, double x, double y, double r = 3.4);

}  // namespace cardart
