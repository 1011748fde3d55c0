// The logo: the name in large white italic letters with a shadow, on blue.
#include "card.h"
#include "palette.h"
#include "svg.h"

namespace cardart {

namespace c = colour;

std::string logo() {
    // The intro's dancer stands over the lower half of the logo, so the name
    // and its underline keep to the upper half.
    Svg svg(294, 136);
    svg.rect(0, 0, 294, 136, fill("#0000ff"));
    svg.text(151, 65, "Velvaro", 68, "DejaVu Serif", "#000070", "middle", true, true);
    svg.text(146, 60, "Velvaro", 68, "DejaVu Serif", c::white, "middle", true, true);
    svg.path(Path().M(40, 68).Q(147, 76, 254, 68), line(c::gold, 2.5));
    return svg.str();
}

}  // namespace cardart
