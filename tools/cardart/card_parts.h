#pragma once
// Pieces shared by the faces: the card's ground and its corner values.
#include "signs.h"
#include "svg.h"

namespace cardart {

// The opaque card: a dark rectangle with the rounded paper card on it.
void draw_card_ground(Svg& svg);
// The value in the top-left corner and, turned round, in the bottom-right.
void draw_corner_values(Svg& svg, int value);
// The Jack, the Knight and the King (ranks 8, 9, 10).
void draw_figure(Svg& svg, Suit suit, int rank);

}  // namespace cardart
