// The card back: a red lattice with a golden medallion, the same upside down.
#include "card.h"
#include "card_parts.h"
#include "palette.h"

namespace cardart {

namespace c = colour;

// Later shapes cover earlier ones, so the order matters: ground, red panel, lattice and dots, then
// the border over their ends and the medallion over the middle.
std::string card_back() {
    Svg svg(kCardWidth, kCardHeight);
    draw_card_ground(svg);
    svg.rect(5, 5, kCardWidth - 10, kCardHeight - 10, filled("#9e1c1c", "#5a0a0a", 1.2), 3);
    // Diamond lattice.
    Path lattice;
    // Both lines of a pair cross at (x, 90), and x runs from -130 to 230 so that the slanted lines
    // also fill the corners.
    for (int i = -20; i <= 20; ++i) {
        const double x = 50 + i * 9.0;
        lattice.M(x - 90, 0).L(x + 90, 180);
        lattice.M(x + 90, 0).L(x - 90, 180);
    }
    // Moves the crossings from height 90 to 93, half of the card's 186.
    svg.begin_group(translate(0, 3));
    svg.path(lattice, line("#e0a040", 1.1));
    svg.end_group();
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 12; ++col) {
            const double x = 5 + col * 9.0 + (row % 2 ? 4.5 : 0);
            const double y = 3 + row * 4.5 + 2.25;
            // Odd rows shift by half a column. Dots near the edge are dropped: row 0 lies at 5.25,
            // row 1 at 9.75 is the first kept.
            if (x > 8 && x < 92 && y > 8 && y < 178) svg.circle(x, y, 0.9, fill("#f6d77a"));
        }
    // Cover the lattice's ends with a gold border.
    svg.rect(0.7, 0.7, kCardWidth - 1.4, kCardHeight - 1.4, line(c::paper, 9), 6);
    svg.rect(5, 5, kCardWidth - 10, kCardHeight - 10, line(c::gold, 1.6), 3);
    svg.rect(8, 8, kCardWidth - 16, kCardHeight - 16, line(c::gold_dark, 0.8), 2);
    // Medallion.
    svg.ellipse(50, 93, 27, 36, filled(c::paper, c::gold_dark, 3));
    svg.ellipse(50, 93, 22, 31, line(c::red, 1.5));
    for (int side : {-1, 1}) {
        // Moving to the centre first makes the half turn go round (50, 93), so the second half
        // mirrors the first through that point.
        svg.begin_group(translate(50, 93) + " " + rotate(side > 0 ? 0 : 180));
        svg.path(Path().M(0, -27).Q(-9, -18, 0, -9).Q(9, -18, 0, -27).Z(), filled(c::red, c::red_dark, 0.8));
        svg.path(Path().M(-4, -8).Q(-14, -12, -16, -4).Q(-10, -3, -4, -8).Z(), filled(c::green, c::green_dark, 0.6));
        svg.path(Path().M(4, -8).Q(14, -12, 16, -4).Q(10, -3, 4, -8).Z(), filled(c::green, c::green_dark, 0.6));
        svg.end_group();
    }
    // Drawn after both halves, with radius 9 it meets the petals' tips and covers the leaves'
    // inner ends.
    svg.circle(50, 93, 9, filled(c::gold, c::brown_ink, 1.5));
    svg.text(50, 97.5, "V", 12, "DejaVu Serif", c::red_dark, "middle");
    return svg.str();
}

}  // namespace cardart
