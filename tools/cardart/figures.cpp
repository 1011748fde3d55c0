// The Jack, the Knight and the King, double-ended as on the cards of the
// Trieste pattern: the top half is drawn and repeated turned round.
#include <string>

#include "card.h"
#include "card_parts.h"
#include "palette.h"

namespace cardart {
namespace {

namespace c = colour;

// Each suit dresses its figures in its own colours, so a figure tells its
// suit by its clothes as well as by the sign it carries.
struct Dress {
    std::string robe, robe_dark, trim, accent, hair, horse, mane;
};

Dress dress(Suit suit) {
    switch (suit) {
    case Suit::coins: return {c::red, c::red_dark, c::gold, c::blue, "#6b3a1a", "#f4efe4", "#8a6a4a"};
    case Suit::cups: return {c::blue, "#183468", c::gold, c::red, "#3a2410", "#a8663a", "#3a2412"};
    case Suit::batons: return {"#3f8a48", "#1e4a22", c::gold, c::red, "#8b5a2b", "#d8d0c4", "#5a5048"};
    case Suit::swords: return {"#33384e", "#15182a", c::gold, c::red, "#2a1a10", "#8e5430", "#20140c"};
    }
    return {};
}

// A limb as a thick outlined stroke from shoulder to hand.
void sleeve(Svg& svg, double x1, double y1, double x2, double y2, const std::string& cloth) {
    svg.segment(x1, y1, x2, y2, line(c::ink, 10));
    svg.segment(x1, y1, x2, y2, line(cloth, 8));
}

void face_features(Svg& svg, double x, double y) {
    svg.path(Path().M(x - 6, y - 3.8).Q(x - 3.5, y - 5, x - 1.5, y - 3.8), line(c::ink, 0.9));
    svg.path(Path().M(x + 1.5, y - 3.8).Q(x + 3.5, y - 5, x + 6, y - 3.8), line(c::ink, 0.9));
    svg.circle(x - 3.6, y - 1.5, 1.2, fill(c::ink));
    svg.circle(x + 3.6, y - 1.5, 1.2, fill(c::ink));
    svg.path(Path().M(x, y - 0.5).L(x - 1, y + 3.5).L(x + 0.6, y + 3.8), line(c::skin_shade, 0.9));
    svg.circle(x - 5, y + 3.5, 1.8, fill("#f0b0a0"));
    svg.circle(x + 5, y + 3.5, 1.8, fill("#f0b0a0"));
}

// The Jack: a beardless young page in a beret with a feather, holding the
// sign up beside his head.
void jack(Svg& svg, Suit suit, const Dress& d) {
    svg.path(Path().M(20, 93).L(24, 62).Q(27, 52, 38, 49).L(62, 49).Q(73, 52, 76, 62).L(80, 93).Z(),
             filled(d.robe, c::ink, 1.2));
    // Slashed sleeves and doublet: stripes in the trim colour.
    svg.path(Path().M(45, 50).L(55, 50).L(57, 93).L(43, 93).Z(), filled(d.trim, c::ink, 0.8));
    for (double y : {58.0, 66.0, 74.0}) svg.circle(50, y, 1.4, fill(d.robe_dark));
    svg.rect(22, 80, 56, 5, filled("#6b3a1a", c::ink, 0.8));
    svg.rect(47, 79.5, 6, 6, filled(c::gold, c::ink, 0.8));
    sleeve(svg, 28, 57, 22, 86, d.robe);
    draw_hand(svg, 22, 87);
    // Head with a pageboy cut.
    svg.rect(46, 42, 8, 8, filled(c::skin, c::ink, 0.8));
    svg.ellipse(50, 50, 13, 3.8, filled(c::white, c::ink, 0.9));
    svg.path(Path().M(40, 38).Q(38, 22, 50, 21).Q(62, 22, 60, 38).Z(), filled(d.hair, c::ink, 1));
    svg.ellipse(50, 34, 8.5, 10.5, filled(c::skin, c::ink, 1));
    svg.path(Path().M(41.5, 30).Q(44, 23, 50, 23.5).Q(56, 23, 58.5, 30).Q(50, 26, 41.5, 30).Z(), fill(d.hair));
    face_features(svg, 50, 34);
    svg.path(Path().M(47.5, 39.5).Q(50, 41, 52.5, 39.5), line("#a03030", 1));
    // Beret with a feather.
    svg.path(Path().M(62, 17).Q(76, 4, 88, 7).Q(80, 12, 64, 21).Z(), filled(c::white, c::ink, 0.8));
    svg.path(Path().M(63, 19).Q(74, 10, 84, 13).Q(76, 17, 64, 22).Z(), filled(d.trim, c::ink, 0.6));
    svg.path(Path().M(35, 25).Q(37, 14, 51, 13).Q(66, 13, 66, 22).Q(52, 27, 35, 25).Z(), filled(d.accent, c::ink, 1));
    svg.path(Path().M(35.5, 25).Q(52, 28, 66, 22), line(d.trim, 2.4));
    // The arm with the sign: raised for a coin or a cup, lowered for the
    // long batons and swords so that they stay inside the frame.
    const bool long_sign = suit == Suit::batons || suit == Suit::swords;
    const double hx = long_sign ? 78 : 82, hy = long_sign ? 63 : 45;
    sleeve(svg, 72, 57, hx, hy, d.robe);
    switch (suit) {
    case Suit::coins: draw_held_sign(svg, suit, hx, hy, 11, 0); break;
    case Suit::cups: draw_held_sign(svg, suit, hx, hy, 15, 0); break;
    case Suit::batons: draw_held_sign(svg, suit, hx, hy, 28, 10); break;
    case Suit::swords: draw_held_sign(svg, suit, hx, hy, 30, 6); break;
    }
}

// The King: crowned, bearded, in an ermine cape, with a sceptre in one hand
// and the sign in the other.
void king(Svg& svg, Suit suit, const Dress& d) {
    svg.path(Path().M(13, 93).L(19, 64).Q(23, 53, 38, 50).L(62, 50).Q(77, 53, 81, 64).L(87, 93).Z(),
             filled(d.robe, c::ink, 1.2));
    svg.rect(45, 70, 10, 23, filled(d.trim, c::ink, 0.8));
    svg.path(Path().M(19, 67).Q(21, 53, 38, 50).L(62, 50).Q(79, 53, 81, 67).Q(50, 78, 19, 67).Z(),
             filled(c::white, c::ink, 1));
    for (double x : {27.0, 38.0, 50.0, 62.0, 73.0}) {
        const double y = 63 + (x == 50 ? 5 : (x == 38 || x == 62) ? 3.5 : 0);
        svg.path(Path().M(x, y - 2).L(x - 1.2, y + 1.5).L(x + 1.2, y + 1.5).Z(), fill(c::ink));
    }
    svg.path(Path().M(36, 74).Q(50, 86, 64, 74), line(c::gold, 1.8));
    svg.circle(50, 82, 3.2, filled(c::gold, c::ink, 0.8));
    // The sceptre in his right hand.
    svg.segment(26, 91, 27, 40, line(c::ink, 4));
    svg.segment(26, 91, 27, 40, line(c::gold, 2.4));
    svg.circle(27, 38, 4, filled(c::gold, c::ink, 1));
    svg.path(Path().M(27, 30).L(27, 35).M(24.5, 32.5).L(29.5, 32.5), line(c::ink, 1.4));
    sleeve(svg, 30, 58, 26, 72, d.robe);
    draw_hand(svg, 26.5, 72);
    // Head, white beard and crown.
    svg.path(Path().M(39.5, 40).Q(38, 24, 50, 23).Q(62, 24, 60.5, 40).Z(), filled("#d8d2c8", c::ink, 1));
    svg.ellipse(50, 33, 8.5, 10.5, filled(c::skin, c::ink, 1));
    face_features(svg, 50, 32);
    svg.path(Path().M(41.5, 33).Q(41, 47, 50, 56).Q(59, 47, 58.5, 33).Q(56, 41, 50, 40.5).Q(44, 41, 41.5, 33).Z(),
             filled("#ece8e0", c::ink, 1));
    svg.path(Path().M(44.5, 39.5).Q(50, 36.5, 55.5, 39.5), line("#b8b2a8", 2.2));
    svg.path(Path().M(38, 25).L(36.5, 9).L(42, 16).L(46, 5.5).L(50, 15).L(54, 5.5).L(58, 16).L(63.5, 9).L(62, 25).Z(),
             filled(c::gold, c::brown_ink, 1.2));
    for (double x : {36.5, 46.0, 54.0, 63.5})
        svg.circle(x, x == 36.5 || x == 63.5 ? 9 : 5.5, 1.6, filled(c::gold, c::brown_ink, 0.8));
    svg.rect(37.5, 21, 25, 5, filled(c::gold_dark, c::brown_ink, 1));
    for (double x : {43.0, 50.0, 57.0}) svg.circle(x, 23.5, 1.5, fill(x == 50 ? c::blue : c::red));
    // The sign in his left hand.
    sleeve(svg, 70, 58, 75, 70, d.robe);
    switch (suit) {
    case Suit::coins: draw_held_sign(svg, suit, 75, 71, 12, 0); break;
    case Suit::cups: draw_held_sign(svg, suit, 75, 71, 16, 0); break;
    case Suit::batons: draw_held_sign(svg, suit, 75, 71, 30, 14); break;
    case Suit::swords: draw_held_sign(svg, suit, 75, 71, 34, 10); break;
    }
}

// The Knight: a rider in a plumed hat behind his horse's head and neck.
void knight(Svg& svg, Suit suit, const Dress& d) {
    // The rider, behind the horse.
    svg.path(Path().M(52, 93).L(55, 62).Q(58, 52, 67, 50).L(78, 50).Q(87, 53, 89, 62).L(92, 93).Z(),
             filled(d.robe, c::ink, 1.2));
    svg.path(Path().M(70, 51).L(76, 51).L(78, 93).L(68, 93).Z(), filled(d.trim, c::ink, 0.8));
    svg.rect(68, 42, 8, 9, filled(c::skin, c::ink, 0.8));
    svg.ellipse(72, 50.5, 10, 3.2, filled(c::white, c::ink, 0.8));
    svg.ellipse(72, 34, 8, 10, filled(c::skin, c::ink, 1));
    svg.path(Path().M(64.5, 34).Q(63, 25, 72, 24.5).Q(81, 25, 79.5, 34).Q(77, 28, 72, 28).Q(67, 28, 64.5, 34).Z(),
             filled(d.hair, c::ink, 0.6));
    face_features(svg, 72, 34);
    svg.path(Path().M(69.5, 39.5).Q(72, 41, 74.5, 39.5), line("#a03030", 1));
    // Broad hat with a plume.
    svg.path(Path().M(64, 24).Q(64, 12, 72, 12).Q(80, 12, 80, 24).Z(), filled(d.accent, c::ink, 1));
    svg.ellipse(72, 24, 13.5, 3.3, filled(d.accent, c::ink, 1));
    svg.path(Path().M(70, 13).Q(70, 3, 80, 4).Q(76, 8, 75, 13).Z(), filled(d.trim, c::ink, 0.7));
    // The horse: neck rising from the middle, head turned to the left.
    const Path horse = Path()
                           .M(20, 93)
                           .C(18, 78, 22, 66, 28, 58)
                           .L(16, 58.5)
                           .Q(7, 57, 7.5, 50)
                           .Q(8, 44, 14, 42.5)
                           .L(29, 29)
                           .L(30, 17)
                           .L(36, 26)
                           .Q(46, 30, 50, 44)
                           .C(55, 58, 58, 74, 58, 93)
                           .Z();
    svg.path(horse, filled(d.horse, c::ink, 1.3));
    // Mane along the crest.
    Path mane;
    mane.M(36, 25);
    for (int i = 0; i < 6; ++i) {
        const double y = 30 + i * 10.0;
        const double x = 48 + i * 1.8;
        mane.Q(x + 8, y - 2, x + 6, y + 6).Q(x + 3, y + 2, x + 1, y + 5);
    }
    mane.L(57, 93).L(60, 93).C(60, 70, 56, 52, 51, 40).Q(47, 29, 36, 25).Z();
    svg.path(mane, filled(d.mane, c::ink, 0.9));
    svg.path(Path().M(33, 24).L(33, 19.5), line(c::ink, 0.8));
    svg.circle(25, 38, 1.9, fill(c::ink));
    svg.circle(25.6, 37.4, 0.6, fill(c::white));
    svg.ellipse(11.5, 48.5, 1.6, 2.4, fill(c::ink));
    svg.path(Path().M(8.5, 53.5).Q(12, 55, 15, 54), line(c::ink, 0.8));
    // Bridle, crest plume and reins.
    svg.path(Path().M(14, 43).L(19, 57), line(d.accent, 2));
    svg.path(Path().M(31, 28).L(22, 57.5), line(d.accent, 2));
    svg.path(Path().M(17, 51).L(30, 30), line(d.accent, 1.6));
    svg.circle(20, 54, 2, filled(c::gold, c::ink, 0.7));
    svg.path(Path().M(20, 54).Q(40, 72, 60, 70), line(c::ink, 1.2));
    draw_hand(svg, 60, 70);
    // The sign: a coin or a cup held high, a baton or a sword at the shoulder.
    const bool long_sign = suit == Suit::batons || suit == Suit::swords;
    const double hx = long_sign ? 84 : 88, hy = long_sign ? 66 : 44;
    sleeve(svg, 84, 57, hx, hy, d.robe);
    switch (suit) {
    case Suit::coins: draw_held_sign(svg, suit, hx, hy, 10, 0); break;
    case Suit::cups: draw_held_sign(svg, suit, hx, hy, 13, 0); break;
    case Suit::batons: draw_held_sign(svg, suit, hx, hy, 27, -8); break;
    case Suit::swords: draw_held_sign(svg, suit, hx, hy, 29, -5); break;
    }
}

void half_figure(Svg& svg, Suit suit, int rank) {
    const Dress d = dress(suit);
    switch (rank) {
    case 8: jack(svg, suit, d); break;
    case 9: knight(svg, suit, d); break;
    default: king(svg, suit, d); break;
    }
}

}  // namespace

void draw_figure(Svg& svg, Suit suit, int rank) {
    const Dress d = dress(suit);
    svg.rect(5, 5, kCardWidth - 10, kCardHeight - 10, filled(c::paper_light, c::ink, 1));
    half_figure(svg, suit, rank);
    svg.begin_group(translate(kCardWidth, kCardHeight) + " " + rotate(180));
    half_figure(svg, suit, rank);
    svg.end_group();
    svg.segment(5, 93, 95, 93, line(c::ink, 1));
    // The frame in the suit's colour, and paper behind each corner value.
    svg.rect(5, 5, kCardWidth - 10, kCardHeight - 10, line(d.robe, 1.8));
    const double w = rank == 10 ? 26 : 16;
    svg.rect(3, 3, w, 22, filled(c::paper, d.robe, 1.4), 2);
    svg.rect(kCardWidth - 3 - w, kCardHeight - 25, w, 22, filled(c::paper, d.robe, 1.4), 2);
}

}  // namespace cardart
