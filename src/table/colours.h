#pragma once
// Every colour of the game's windows, in one place: the table, the intro and
// the score screen. Written as the game writes them, &HBBGGRR, kept as QRgb.
#include <QRgb>

namespace velvaro {

constexpr QRgb bgr(unsigned v) {
    return 0xff000000u | ((v & 0xffu) << 16) | (v & 0xff00u) | ((v >> 16) & 0xffu);
}

// The table and the intro.
inline constexpr QRgb kTableGreen = bgr(0x7000);     // red 0, green 112, blue 0
// The pictures' stand-in for the table's green: no card may show the table's
// own colour, which the game takes for the bare table under a press.
inline constexpr QRgb kNearTableGreen = bgr(0x7100);
inline constexpr QRgb kIntroBlue = bgr(0xFF0000);    // blue
inline constexpr QRgb kWhite = bgr(0xFFFFFF);
inline constexpr QRgb kOtherName = bgr(0x8080FF);    // light red
inline constexpr QRgb kYellow = bgr(0xFFFF);

// The score screen.
inline constexpr QRgb kScoreGround = bgr(0xC000);    // green
inline constexpr QRgb kPaleYellow = bgr(0xC0FFFF);   // title and points
inline constexpr QRgb kDarkRed = bgr(0xC0);          // title text
inline constexpr QRgb kRed = bgr(0xFF);              // under the names
inline constexpr QRgb kBlack = bgr(0);               // window text: winner line, points

}  // namespace velvaro
