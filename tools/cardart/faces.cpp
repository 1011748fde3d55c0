// The card faces: Ace to Seven with their suit signs, the figures elsewhere.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "card.h"
#include "card_parts.h"
#include "palette.h"

namespace cardart {
namespace {

namespace c = colour;

// One sign on a numeral card: its centre in card units, the half size handed to draw_sign, which
// scales by half / 50, and a clockwise turn in degrees.
struct Pip {
    double x, y, half, degrees;
};

// Coins: discs in the classic columns; seven is two, three and two.
std::vector<Pip> coin_pips(int n) {
    // Meant for 2 to 7, as card_face sends the Ace and the figures elsewhere. The default is the
    // seven, so a number outside that range would also get seven coins.
    switch (n) {
    case 2: return {{50, 60, 23, 0}, {50, 126, 23, 0}};
    case 3: return {{50, 46, 20, 0}, {50, 93, 20, 0}, {50, 140, 20, 0}};
    case 4: return {{29, 62, 18, 0}, {71, 62, 18, 0}, {29, 124, 18, 0}, {71, 124, 18, 0}};
    case 5: return {{29, 58, 17, 0}, {71, 58, 17, 0}, {50, 93, 17, 0}, {29, 128, 17, 0}, {71, 128, 17, 0}};
    case 6:
        return {{29, 48, 17, 0}, {71, 48, 17, 0}, {29, 93, 17, 0}, {71, 93, 17, 0}, {29, 138, 17, 0}, {71, 138, 17, 0}};
    default:
        // The middle row of three limits the size. A coin reaches 48.75 of its own units with its
        // outline, so half 14 gives 13.65, and two neighbours take 27.3 of the 30 between their
        // centres.
        return {{34, 50, 14, 0}, {66, 50, 14, 0},  {20, 93, 14, 0}, {50, 93, 14, 0},
                {80, 93, 14, 0}, {34, 136, 14, 0}, {66, 136, 14, 0}};
    }
}

// Cups: upright goblets in the same order.
std::vector<Pip> cup_pips(int n) {
    // A goblet's bowl reaches 35 units to each side where a coin's disc reaches 47, so similar
    // columns take a larger half: 19 for the seven against the coins' 14.
    switch (n) {
    case 2: return {{50, 60, 27, 0}, {50, 127, 27, 0}};
    case 3: return {{50, 46, 21, 0}, {50, 93, 21, 0}, {50, 140, 21, 0}};
    case 4: return {{29, 62, 24, 0}, {71, 62, 24, 0}, {29, 125, 24, 0}, {71, 125, 24, 0}};
    case 5: return {{29, 50, 20, 0}, {71, 50, 20, 0}, {50, 93, 20, 0}, {29, 136, 20, 0}, {71, 136, 20, 0}};
    case 6:
        return {{29, 48, 20, 0}, {71, 48, 20, 0}, {29, 93, 20, 0}, {71, 93, 20, 0}, {29, 138, 20, 0}, {71, 138, 20, 0}};
    default:
        return {{34, 48, 19, 0}, {66, 48, 19, 0},  {20, 93, 19, 0}, {50, 93, 19, 0},
                {80, 93, 19, 0}, {34, 138, 19, 0}, {66, 138, 19, 0}};
    }
}

// Batons and swords: two and three cross at the centre, from four on they
// stand in two leaning columns with an odd one upright between them.
std::vector<Pip> long_pips(int n) {
    // Positive angles turn clockwise because y runs downwards, so +t on the left and -t on the
    // right lean the tops towards the middle.
    const double t = 11;  // lean of the columns
    switch (n) {
    // Half 66 at 24 degrees reaches about 60 up and down and 27 to each side, so the pair spans
    // roughly y 33 to 153 and stays below the top corner value, whose baseline is at 21.
    case 2: return {{50, 93, 66, -24}, {50, 93, 66, 24}};
    // The list order is the drawing order, so the upright sign lies over the crossed pair.
    case 3: return {{50, 93, 64, -26}, {50, 93, 64, 26}, {50, 93, 70, 0}};
    case 4: return {{27, 61, 28, t}, {73, 61, 28, -t}, {27, 125, 28, t}, {73, 125, 28, -t}};
    // The columns stand at 25 and 75 instead of the four's 27 and 73, which widens the gap for the
    // upright sign.
    case 5: return {{25, 61, 28, t}, {75, 61, 28, -t}, {25, 125, 28, t}, {75, 125, 28, -t}, {50, 93, 32, 0}};
    case 6:
        return {{27, 48, 21, t},  {73, 48, 21, -t}, {27, 93, 21, t},
                {73, 93, 21, -t}, {27, 138, 21, t}, {73, 138, 21, -t}};
    default:
        return {{25, 48, 21, t},  {75, 48, 21, -t},  {25, 93, 21, t}, {75, 93, 21, -t},
                {25, 138, 21, t}, {75, 138, 21, -t}, {50, 93, 36, 0}};
    }
}

std::vector<Pip> pips(Suit suit, int n) {
    switch (suit) {
    case Suit::coins: return coin_pips(n);
    case Suit::cups: return cup_pips(n);
    default: return long_pips(n);
    }
}

// The Ace: one large sign, each with its own ornament.
void draw_ace(Svg& svg, Suit suit) {
    switch (suit) {
    case Suit::coins:
        // A sunburst behind the coin, red and gold rays in turn.
        for (int i = 0; i < 24; ++i) {
            // The rightmost transform acts first: each ray is drawn pointing up from the origin,
            // turned, then moved to the card's centre. An even number of rays keeps the colours
            // alternating all the way round.
            svg.begin_group(translate(50, 93) + " " + rotate(i * 15.0));
            svg.path(Path().M(-4.5, -30).L(0, i % 2 ? -44 : -40).L(4.5, -30).Z(),
                     filled(i % 2 ? c::red : c::gold, c::brown_ink, 0.8));
            svg.end_group();
        }
        // Has to follow the rays: at half 35 the disc's radius is 32.9, which covers their bases
        // at 30.
        draw_sign(svg, suit, 50, 93, 35, 0, true);
        for (double y : {38.0, 148.0}) {
            // The two sprigs mirror each other about y = 93, and d flips the curves so that the
            // leaves bulge towards the coin on both.
            const double d = y < 93 ? -1 : 1;
            svg.path(Path()
                         .M(50, y)
                         .Q(38, y - 8 * d, 30, y + 2 * d)
                         .Q(40, y + 2 * d, 50, y)
                         .Q(60, y + 2 * d, 70, y + 2 * d)
                         .Q(62, y - 8 * d, 50, y)
                         .Z(),
                     filled(c::green, c::green_dark, 1));
            svg.circle(50, y, 3, filled(c::red, c::red_dark, 1));
        }
        break;
    case Suit::cups:
        // The cup sits below the card's centre to leave room for the flame, whose tip reaches y =
        // 34. The flame is drawn later and so lies in front of the rim.
        draw_sign(svg, suit, 50, 100, 56, 0, true);
        // A flame of gold rising from the cup.
        svg.path(Path()
                     .M(40, 68)
                     .Q(36, 52, 46, 44)
                     .Q(44, 54, 50, 56)
                     .Q(48, 44, 56, 34)
                     .Q(58, 48, 62, 50)
                     .Q(66, 60, 60, 68)
                     .Z(),
                 filled(c::gold, c::red, 1.5));
        break;
    case Suit::batons: draw_sign(svg, suit, 50, 98, 60, -12, true); break;
    case Suit::swords:
        // Two laurel branches round the blade and a crown pierced by it.
        for (int side : {-1, 1}) {
            // Leaves along the curve from (50, 150) through (50 + 36 side, 126) to (50 + 22 side, 80).
            svg.path(Path().M(50, 150).Q(50 + 36 * side, 126, 50 + 22 * side, 80), line(c::green_dark, 1.6));
            // Leaf pairs sit at t = 1/8 to 7/8, leaving both ends of the branch bare.
            for (int i = 1; i <= 7; ++i) {
                const double t = i / 8.0;
                // The point on the quadratic curve at t, using the same three control points as
                // the path above; change them together or the leaves leave the stem. For side = 1
                // and t = 0.5 it is (73.5, 120.5).
                const double x = (1 - t) * (1 - t) * 50 + 2 * t * (1 - t) * (50 + 36 * side) + t * t * (50 + 22 * side);
                const double y = (1 - t) * (1 - t) * 150 + 2 * t * (1 - t) * 126 + t * t * 80;
                // The curve's derivative gives the direction of the stem. At that same point it is
                // (22, -70), about -73 degrees, so the two leaves point 40 degrees to either side
                // of that.
                const double dx = 2 * (1 - t) * 36 * side + 2 * t * (22 - 36) * side;
                const double dy = 2 * (1 - t) * (126 - 150) + 2 * t * (80 - 126);
                const double along = std::atan2(dy, dx) * 180 / std::numbers::pi;
                for (int out : {-1, 1}) {
                    svg.begin_group(translate(x, y) + " " + rotate(along + out * 40));
                    // Centre and radius are both 5 along x, so the leaf starts on the stem and
                    // grows outwards.
                    svg.ellipse(5, 0, 5, 2.2, filled(c::green, c::green_dark, 0.7));
                    svg.end_group();
                }
            }
        }
        // Drawn between the laurel and the crown: the blade covers the branches, and the crown
        // then hides part of the blade while the point shows above it.
        draw_sign(svg, suit, 50, 93, 80, 0, true);
        svg.path(Path().M(36, 62).L(35, 48).L(41, 54).L(45, 44).L(50, 52).L(55, 44).L(59, 54).L(65, 48).L(64, 62).Z(),
                 filled(c::gold, c::brown_ink, 1.4));
        svg.rect(36, 58, 28, 5, filled(c::gold_dark, c::brown_ink, 1));
        for (double x : {42.0, 50.0, 58.0}) svg.circle(x, 60.5, 1.5, fill(c::red));
        break;
    }
}

}  // namespace

// Must come first on a card, since it paints the whole area. The square corners left outside the
// rounded paper keep the edge colour, so no part stays transparent.
void draw_card_ground(Svg& svg) {
    svg.rect(0, 0, kCardWidth, kCardHeight, fill(c::card_edge));
    svg.rect(0.7, 0.7, kCardWidth - 1.4, kCardHeight - 1.4, filled(c::paper, "#8a7a60", 0.6), 6);
}

void draw_corner_values(Svg& svg, int value) {
    const std::string text = std::to_string(value);
    svg.text(5, 21, text, 19, "DejaVu Serif", c::ink);
    // Turning by 180 degrees and moving by the card's size sends (x, y) to (100 - x, 186 - y), so
    // the text origin (5, 21) lands at (95, 165).
    svg.begin_group(translate(kCardWidth, kCardHeight) + " " + rotate(180));
    svg.text(5, 21, text, 19, "DejaVu Serif", c::ink);
    svg.end_group();
}

std::string card_face(int card) {
    const Suit suit = suit_of(card);
    const int rank = rank_of(card);
    Svg svg(kCardWidth, kCardHeight);
    draw_card_ground(svg);
    // Figures bring their own frame and background; the lower ranks get the thin frame here.
    if (rank >= 8) {
        draw_figure(svg, suit, rank);
    } else {
        svg.rect(4, 4, kCardWidth - 8, kCardHeight - 8, line("#c9b68e", 0.8), 4);
        if (rank == 1) draw_ace(svg, suit);
        else
            for (const Pip& p : pips(suit, rank)) draw_sign(svg, suit, p.x, p.y, p.half, p.degrees);
    }
    // Comes last so that the values stay on top of the signs and of the paper boxes that
    // draw_figure puts behind them.
    draw_corner_values(svg, rank);
    return svg.str();
}

}  // namespace cardart
