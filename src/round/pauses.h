#pragma once
// The pauses of a round, in delay units (300 ms divided by the play rate).
namespace velvaro::pauses {

inline constexpr double kAfterPlay = 1;        // the player's card has landed
inline constexpr double kBeforeAnswer = 4;     // before the computer answers the player's lead
inline constexpr double kComputerThinks = 8;   // the computer's turn, before its card shows
inline constexpr double kTrickDecided = 1;     // both cards down, before the slide
inline constexpr double kAfterSlide = 1;       // the cards lie face down before they go to the pile
inline constexpr double kAfterCollection = 1;  // the pile and the points are shown
inline constexpr double kBeforeComputerLeads = 1;
// The draws: a short pause, then a long one, around each card drawn.
inline constexpr double kDrawShort = 3;
inline constexpr double kDrawLong = 6;

}  // namespace velvaro::pauses
