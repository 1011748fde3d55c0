// The program icon: a face card with a coin over a red-backed card.
#include "card.h"
#include "palette.h"
#include "svg.h"

namespace cardart {

namespace c = colour;

std::string icon() {
    Svg svg(32, 32);
    // A red-backed card behind a face card with a coin.
    svg.begin_group(translate(16, 16) + " " + rotate(14));
    svg.rect(-8.5, -13.5, 17, 27, filled("#9e1c1c", "#3b3128", 1.2), 2);
    svg.rect(-6.5, -11.5, 13, 23, line(c::gold, 0.8), 1);
    svg.end_group();
    svg.begin_group(translate(14.5, 16.5) + " " + rotate(-10));
    svg.rect(-8.5, -13.5, 17, 27, filled(c::paper, "#3b3128", 1.2), 2);
    svg.circle(0, 0, 6.2, filled(c::gold, c::brown_ink, 1.2));
    svg.circle(0, 0, 3, filled(c::red, c::red_dark, 0.6));
    svg.end_group();
    return svg.str();
}

}  // namespace cardart
