#pragma once
// Every colour of the game's windows, in one place: the table, the intro,
// the score screen and the statistics. The table's, the intro's and the score
// screen's are written as the game writes them, &HBBGGRR; the rest as plain
// red, green, blue. All are kept as QRgb.
#include <QRgb>

namespace velvaro {

constexpr QRgb bgr(unsigned v) { return 0xff000000u | ((v & 0xffu) << 16) | (v & 0xff00u) | ((v >> 16) & 0xffu); }

// The table and the intro.
inline constexpr QRgb kTableGreen = bgr(0x7000);  // red 0, green 112, blue 0
// The pictures' stand-in for the table's green: no card may show the table's
// own colour, which the game takes for the bare table under a press.
inline constexpr QRgb kNearTableGreen = bgr(0x7100);
inline constexpr QRgb kIntroBlue = bgr(0xFF0000);  // blue
inline constexpr QRgb kWhite = bgr(0xFFFFFF);
inline constexpr QRgb kOtherName = bgr(0x8080FF);  // light red
inline constexpr QRgb kYellow = bgr(0xFFFF);
// The hint's ring round a card: a dark band next to it, a gold one outside.
inline constexpr QRgb kHintRingDark = qRgb(0, 0, 0);
inline constexpr QRgb kHintRingGold = qRgb(255, 214, 0);
// The rules and the information panels' paper.
inline constexpr QRgb kPanelPaper = qRgb(255, 255, 192);

// The score screen.
inline constexpr QRgb kScoreGround = bgr(0xC000);   // green
inline constexpr QRgb kPaleYellow = bgr(0xC0FFFF);  // title and points
inline constexpr QRgb kDarkRed = bgr(0xC0);         // title text
inline constexpr QRgb kRed = bgr(0xFF);             // under the names
inline constexpr QRgb kBlack = bgr(0);              // window text: winner line, points

// The statistics chart: the points of rounds against each opponent.
inline constexpr QRgb kChartExpert = qRgb(0xc0, 0x50, 0x10);
inline constexpr QRgb kChartStandard = qRgb(0x1f, 0x5f, 0xb0);

}  // namespace velvaro
