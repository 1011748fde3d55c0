// The intro's dancer: 13 frames of one loop. Every angle is a sine or
// cosine of the frame's phase 2*pi*k/13, so frame 13 leads smoothly back to
// frame 1.
#include <cmath>
#include <numbers>

#include "card.h"
#include "palette.h"
#include "svg.h"

namespace cardart {
namespace {

namespace c = colour;

struct Point {
    double x, y;
};

// The end of a limb of given length leaving `from` at `degrees` (0 = straight down).
Point limb(Point from, double length, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {from.x + length * std::sin(a), from.y + length * std::cos(a)};
}

void stroke_limb(Svg& svg, Point a, Point b, double width, const std::string& colour) {
    svg.segment(a.x, a.y, b.x, b.y, line("#1a1030", width + 2));
    svg.segment(a.x, a.y, b.x, b.y, line(colour, width));
}

}  // namespace

std::string intro_frame(int k) {
    const double w = 97, h = 202;
    const double t = 2 * std::numbers::pi * (k - 1) / 13.0;
    const double s = std::sin(t), co = std::cos(t);
    Svg svg(w, h);
    svg.rect(0, 0, w, h, fill("#0000ff"));
    // Stage light and floor.
    svg.ellipse(48.5, 188, 40, 7, fill("#2a2aff"));
    const double bounce = 3 * std::cos(2 * t);
    const Point hip{48.5 + 5 * s, 118 + bounce};
    const double lean = 5 * s;
    const Point shoulder = limb(hip, -46, lean);
    const Point neck = limb(hip, -52, lean);
    svg.ellipse(48.5 + 5 * s, 188, 16 - 3 * std::cos(2 * t), 3.5, fill("#0000a8"));

    // Legs: the left one kicks out while the right one stands, then they swap.
    const double u = (1 + s) / 2, v = (1 - s) / 2;
    const Point knee_l = limb(hip, 34, -6 - 34 * u), knee_r = limb(hip, 34, 6 + 34 * v);
    const Point foot_l = limb(knee_l, 33, -6 - 34 * u + 55 * u), foot_r = limb(knee_r, 33, 6 + 34 * v - 55 * v);
    for (const auto& [knee, foot] : {std::pair{knee_l, foot_l}, std::pair{knee_r, foot_r}}) {
        stroke_limb(svg, hip, knee, 7, c::skin);
        stroke_limb(svg, knee, foot, 6, c::skin);
        svg.ellipse(foot.x, foot.y + 2, 6, 3, filled(c::red_dark, "#1a1030", 1));
    }
    // Arms swing overhead in turn.
    const Point elbow_l = limb(shoulder, 22, 130 + 35 * s), elbow_r = limb(shoulder, 22, -130 + 35 * s);
    const Point hand_l = limb(elbow_l, 20, 160 + 30 * co), hand_r = limb(elbow_r, 20, -160 + 30 * co);
    stroke_limb(svg, shoulder, elbow_l, 6, c::skin);
    stroke_limb(svg, elbow_l, hand_l, 5, c::skin);
    // Skirt flaring with the turn, bodice and head.
    const double flare = 18 + 6 * std::abs(co);
    svg.begin_group(translate(hip.x, hip.y) + " " + rotate(-lean));
    svg.path(Path().M(-9, -26).L(9, -26).L(flare + 4 * s, 22).Q(0, 28 + 3 * co, -flare + 4 * s, 22).Z(),
             filled(c::red, "#1a1030", 1.5));
    svg.path(Path().M(-flare + 4 * s + 2, 19).Q(0, 25 + 3 * co, flare + 4 * s - 2, 19), line(c::gold, 2.5));
    svg.path(Path().M(-10, -48).L(10, -48).L(9, -24).L(-9, -24).Z(), filled(c::gold, "#1a1030", 1.5));
    svg.end_group();
    stroke_limb(svg, shoulder, elbow_r, 6, c::skin);
    stroke_limb(svg, elbow_r, hand_r, 5, c::skin);
    const Point head = limb(neck, -10, lean - 8 * co);
    svg.circle(head.x, head.y, 9.5, filled(c::skin, "#1a1030", 1.5));
    svg.circle(head.x + 3 * s, head.y - 10, 5.5, filled("#3a2410", "#1a1030", 1));
    svg.path(Path().M(head.x - 9, head.y - 2).Q(head.x, head.y - 15, head.x + 9, head.y - 2), line("#3a2410", 4));
    svg.circle(head.x - 3 + 1.5 * s, head.y, 1.1, fill("#1a1030"));
    svg.circle(head.x + 3 + 1.5 * s, head.y, 1.1, fill("#1a1030"));
    svg.path(Path().M(head.x - 2.5, head.y + 4).Q(head.x, head.y + 6, head.x + 2.5, head.y + 4), line(c::red_dark, 1));
    // A ribbon in each hand trails the movement.
    svg.path(Path().M(hand_l.x, hand_l.y).Q(hand_l.x - 14 * co, hand_l.y - 12, hand_l.x - 6 - 10 * s, hand_l.y - 22),
             line(c::gold, 2));
    svg.path(Path().M(hand_r.x, hand_r.y).Q(hand_r.x + 14 * co, hand_r.y - 12, hand_r.x + 6 - 10 * s, hand_r.y - 22),
             line(c::white, 2));
    return svg.str();
}

}  // namespace cardart
