// The logo: the name in large white italic letters with a shadow, on blue.
#include "card.h"
#include "palette.h"
#include "svg.h"

namespace cardart {

namespace c = colour;

std::string logo() {
    Svg svg(294, 136);
    svg.rect(0, 0, 294, 136, fill("#0000ff"));
    svg.text(151, 92, "Velvaro", 68, "DejaVu Serif", "#000070", "middle", true, true);
    svg.text(146, 87, "Velvaro", 68, "DejaVu Serif", c::white, "middle", true, true);
    svg.path(Path().M(40, 106).Q(147, 118, 254, 106), line(c::gold, 2.5));
    return svg.str();
}

}  // namespace cardart
