/*
 * Draws the four suit signs and the hand that may hold them. Each sign is built round its own
 * origin in units where 50 is the nominal half height, and draw_sign places it by scaling, turning
 * and moving that drawing. draw_held_sign works backwards from a hand's position to the sign's
 * centre, using the holding point from grip, then calls draw_sign and draw_hand. Within a sign
 * later shapes cover earlier ones, so the order of the calls is part of the picture.
 */
#include "signs.h"

#include <cmath>
#include <numbers>

#include "palette.h"

namespace cardart {
namespace {

namespace c = colour;

void coin(Svg& svg, bool ornate) {
    const std::string face = svg.radial_gradient(0.38, 0.34, 0.75,
                                                 {{0, c::gold_light}, {0.5, c::gold}, {1, c::gold_dark}});
    svg.circle(0, 0, 47, filled(face, c::brown_ink, 3.5));
    svg.circle(0, 0, 37, line("#a0452a", 3));
    if (ornate) {
        for (int i = 0; i < 24; ++i) {
            const double a = i * std::numbers::pi / 12;
            // The studs run from radius 40.2 to 43.8, between the ring, which ends at 38.5 with
            // its stroke, and the disc's outline, which begins at 45.25.
            svg.circle(42 * std::cos(a), 42 * std::sin(a), 1.8, fill(c::brown_ink));
        }
    }
    // The rosette at the centre.
    for (int i = 0; i < 8; ++i) {
        svg.begin_group(rotate(i * 45.0));
        // A petal reaches from radius 6.5 to 31.5. Its inner end is hidden later by the central
        // disc of radius 8.5.
        svg.ellipse(0, -19, 6.5, 12.5, filled(c::red, c::red_dark, 1.6));
        svg.end_group();
    }
    if (ornate) {
        for (int i = 0; i < 8; ++i) {
            // The extra 22.5 degrees is half a petal step, which puts the leaves in the gaps.
            svg.begin_group(rotate(i * 45.0 + 22.5));
            svg.ellipse(0, -17, 3, 7, filled(c::green, c::green_dark, 1.2));
            svg.end_group();
        }
    }
    svg.circle(0, 0, 8.5, filled(c::gold_light, c::brown_ink, 2));
    svg.circle(0, 0, 3.2, fill(c::red));
}

void cup(Svg& svg, bool ornate) {
    const std::string bowl = svg.linear_gradient(-34, 0, 34, 0,
                                                 {{0, c::red_dark}, {0.38, "#e0473a"}, {1, c::red_dark}});
    const std::string metal = svg.linear_gradient(-26, 0, 26, 0,
                                                  {{0, c::gold_dark}, {0.4, c::gold_light}, {1, c::gold_dark}});
    // Foot, stem and knot.
    svg.path(Path().M(-27, 47).Q(-25, 33, -6, 29).L(6, 29).Q(25, 33, 27, 47).Z(), filled(metal, c::brown_ink, 2.5));
    svg.path(Path().M(-22, 43).Q(0, 38, 22, 43), line(c::red, 3));
    // The stem overlaps the foot's top at 29 and starts at 0, where the bowl, drawn later and
    // reaching down to 3, covers its end.
    svg.rect(-5, 0, 10, 30, filled(metal, c::brown_ink, 2.2));
    svg.ellipse(0, 15, 11, 5.5, filled(metal, c::brown_ink, 2.2));
    // Bowl, band and rim.
    svg.path(Path().M(-35, -40).Q(-35, -2, -7, 3).L(7, 3).Q(35, -2, 35, -40).Z(), filled(bowl, "#4a0e0e", 2.5));
    svg.path(Path().M(-32, -25).Q(0, -17, 32, -25), line(c::gold, 5));
    if (ornate) {
        // The studs follow the sagging band, rising by 1.3 for each step from the middle. The
        // outermost lie at y = -23.6, where the band's centre line is at about -23.25.
        for (int i = -2; i <= 2; ++i)
            svg.circle(i * 12.0, -21 + std::abs(i) * -1.3, 2.6, filled(c::blue, "#10204a", 1));
        for (int i = -1; i <= 1; ++i) svg.path(Path().M(i * 14.0, -15).L(i * 9.0, -2), line(c::gold, 2.5));
    }
    // The gold rim hides the bowl's flat top edge, and the smaller dark ellipse on it forms the
    // opening.
    svg.ellipse(0, -40, 35, 6.5, filled(c::gold, c::brown_ink, 2.5));
    svg.ellipse(0, -40, 28, 3.5, fill("#5a0c0c"));
}

void baton(Svg& svg, bool ornate) {
    const std::string wood = svg.linear_gradient(-14, 0, 14, 0, {{0, "#5e2c0c"}, {0.42, "#c8803f"}, {1, "#7c3d14"}});
    // Side stubs where branches were cut, drawn first so the club covers their roots.
    svg.path(Path().M(-9, -12).L(-19, -19).Q(-21, -13, -16, -10).L(-9, -6).Z(), filled("#8a4a1c", "#3a1a06", 2));
    svg.path(Path().M(9, 8).L(19, 2).Q(21, 8, 16, 11).L(9, 15).Z(), filled("#8a4a1c", "#3a1a06", 2));
    svg.path(Path().M(-7, 48).L(-11, -28).Q(-17, -48, 0, -49.5).Q(17, -48, 11, -28).L(7, 48).Q(0, 51, -7, 48).Z(),
             filled(wood, "#3a1a06", 2.6));
    svg.ellipse(-3, -34, 2.5, 4, fill("#6b3410"));
    svg.ellipse(3, -8, 2, 3.5, fill("#6b3410"));
    svg.ellipse(-2, 18, 2, 3.5, fill("#6b3410"));
    // A red binding near the grip.
    svg.path(Path().M(-8.5, 31).L(8.5, 31), line(c::red, 4));
    // This binding and the one above leave the holding point at y = 34 between them, as set in
    // grip.
    svg.path(Path().M(-8, 38).L(8, 38), line(c::red, 4));
    if (ornate) {
        const Style leaf = filled(c::green, c::green_dark, 1.5);
        svg.path(Path().M(-14, -17).Q(-26, -28, -31, -18).Q(-24, -10, -14, -17).Z(), leaf);
        svg.path(Path().M(16, 6).Q(28, -3, 32, 7).Q(24, 13, 16, 6).Z(), leaf);
        // This leaf rises to -65, past the nominal 50, so an ornate baton needs extra room: at
        // half 60, as on the Ace, it reaches 78 above the sign's centre before the turn.
        svg.path(Path().M(-2, -48).Q(-10, -62, 2, -65).Q(6, -56, -2, -48).Z(), leaf);
    }
}

void sword(Svg& svg, bool ornate) {
    const std::string steel = svg.linear_gradient(-7, 0, 7, 0, {{0, "#4f7bb0"}, {0.5, "#e4f0fc"}, {1, "#6f98c6"}});
    // The blade ends at 20, under the guard drawn after it, and its point at -51 balances the
    // pommel's lower edge at 51.
    svg.path(Path().M(-7, 20).L(-7, -34).Q(-7, -45, 0, -51).Q(7, -45, 7, -34).L(7, 20).Z(),
             filled(steel, "#1c2f4a", 2.2));
    svg.path(Path().M(0, -40).L(0, 16), line("#3f6594", 1.8));
    // Cross-guard with curled ends, grip and pommel.
    svg.path(Path()
                 .M(-24, 22)
                 .Q(-27, 16, -20, 18)
                 .L(20, 18)
                 .Q(27, 16, 24, 22)
                 .Q(22, 27, 17, 26)
                 .L(-17, 26)
                 .Q(-22, 27, -24, 22)
                 .Z(),
             filled(c::gold, c::brown_ink, 2.2));
    svg.circle(-24, 19, 3.2, filled(c::gold, c::brown_ink, 1.6));
    svg.circle(24, 19, 3.2, filled(c::gold, c::brown_ink, 1.6));
    svg.rect(-4, 26, 8, 15, filled(c::red, "#3a0a0a", 1.8));
    svg.path(Path().M(-4, 31).L(4, 29).M(-4, 36).L(4, 34), line("#3a0a0a", 1.2));
    svg.circle(0, 45.5, 5.5, filled(c::gold, c::brown_ink, 2));
    if (ornate) svg.circle(0, 22, 2.6, filled(c::red, c::red_dark, 1));
}

// Where a hand holds each sign, in the sign's own units.
void grip(Suit suit, double& x, double& y) {
    // All signs are held on their long axis: the coin near its lower edge, the cup at its knot,
    // the baton between its bindings and the sword on its red grip.
    x = 0;
    switch (suit) {
    case Suit::coins: y = 46; break;
    case Suit::cups: y = 15; break;
    case Suit::batons: y = 34; break;
    case Suit::swords: y = 34; break;
    }
}

}  // namespace

void draw_sign(Svg& svg, Suit suit, double x, double y, double half, double degrees, bool ornate) {
    // Applied from right to left: scale, turn, move. Line widths scale too, so a coin's 3.5
    // outline at half 14 comes out at 0.98.
    svg.begin_group(translate(x, y) + " " + rotate(degrees) + " " + scale(half / 50.0));
    switch (suit) {
    case Suit::coins: coin(svg, ornate); break;
    case Suit::cups: cup(svg, ornate); break;
    case Suit::batons: baton(svg, ornate); break;
    case Suit::swords: sword(svg, ornate); break;
    }
    svg.end_group();
}

void draw_held_sign(Svg& svg, Suit suit, double hand_x, double hand_y, double half, double degrees) {
    double gx = 0, gy = 0;
    grip(suit, gx, gy);
    const double k = half / 50.0;
    const double a = degrees * std::numbers::pi / 180.0;
    // Turns and scales the holding point just as draw_sign will, then subtracts it from the hand.
    // For a baton with half 28 at 10 degrees and the hand at (78, 63), the offset is about (-3.3,
    // 18.8) and the centre (81.3, 44.2).
    const double ox = (gx * std::cos(a) - gy * std::sin(a)) * k;
    const double oy = (gx * std::sin(a) + gy * std::cos(a)) * k;
    draw_sign(svg, suit, hand_x - ox, hand_y - oy, half, degrees);
    // Follows the sign so that the hand covers it and seems to grasp it.
    draw_hand(svg, hand_x, hand_y);
}

// Works in the caller's coordinates, outside the sign's group, so the hand's size doesn't change
// with half.
void draw_hand(Svg& svg, double x, double y, double r) { svg.circle(x, y, r, filled(colour::skin, colour::ink, 1)); }

}  // namespace cardart
