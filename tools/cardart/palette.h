#pragma once
// The colours of the deck: the warm reds, golds, blues and greens of the
// traditional Italian-suited cards. None is the table's green (0, 112, 0):
// the game takes a press on that colour for a press on the bare table.
#include <string>

namespace cardart::colour {

inline const std::string ink = "#2a1a10";    // outlines and corner values
inline const std::string paper = "#fbf4e2";  // the card's ground
inline const std::string paper_light = "#fffaee";
inline const std::string card_edge = "#3b3128";  // the rectangle around the rounded corners
inline const std::string gold = "#f2c230";
inline const std::string gold_dark = "#b9830f";
inline const std::string gold_light = "#fff0a0";
inline const std::string brown_ink = "#6b3a0a";
inline const std::string red = "#c62e2e";
inline const std::string red_dark = "#7a1212";
inline const std::string blue = "#2f5fb0";
inline const std::string green = "#3c8d3c";
inline const std::string green_dark = "#1e4a1e";
inline const std::string skin = "#f5d6b8";
inline const std::string skin_shade = "#c48c68";
inline const std::string white = "#ffffff";

}  // namespace cardart::colour
