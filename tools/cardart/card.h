#pragma once
// The pictures of the game, each returned as a complete SVG document.
#include <string>

namespace cardart {

inline constexpr double kCardWidth = 100;
inline constexpr double kCardHeight = 186;

std::string card_face(int card);  // card 1..40
std::string card_back();
std::string intro_frame(int k);  // k = 1..13
std::string logo();
std::string icon();

}  // namespace cardart
