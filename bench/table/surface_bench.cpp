// The table's two busiest drawing operations, as the card slide uses them:
// paint a card and clear the strip it leaves behind, at one pixel per unit.
#include <benchmark/benchmark.h>

#include "table/layout.h"
#include "table/surface.h"

namespace {

using namespace velvaro;

// Hands out one ready picture per size, as the real cache does once warm.
class SolidPictures : public PictureSource {
public:
    const QImage& render(PictureId, QSize pixels) override {
        if (image_.size() != pixels) {
            image_ = QImage(pixels, QImage::Format_RGB32);
            image_.fill(qRgb(200, 180, 40));
        }
        return image_;
    }
    QSize natural_size(PictureId) const override { return {100, 186}; }

private:
    QImage image_;
};

void paint_card(benchmark::State& state) {
    SolidPictures pictures;
    Surface surface(pictures);
    const Layout l;
    // One spot, so that each paint replaces the last one in the record.
    const QPointF at = l.human_table_spot();
    for (auto _ : state) surface.paint(face(2), {at.x(), at.y(), l.card_w, l.card_h});
}
BENCHMARK(paint_card);

void fill_strip(benchmark::State& state) {
    SolidPictures pictures;
    Surface surface(pictures);
    const Layout l;
    const double x = l.human_table_spot().x() + l.card_w;
    for (auto _ : state) surface.fill({x, l.middle_y() - 1}, {x + 5, l.centre_y + l.card_h / 2}, kTableGreen);
}
BENCHMARK(fill_strip);

// One whole slide of a hand, with the surface cleared as each round does.
void slide(benchmark::State& state) {
    SolidPictures pictures;
    Surface surface(pictures);
    surface.set_on_changed([](const QRectF&) {});
    const Layout l;
    int hands = 0;
    for (auto _ : state) {
        if (++hands % 20 == 0) surface.set_back_colour(kTableGreen);
        for (double x = l.human_table_spot().x(); x > l.computer_table_spot().x();) {
            x -= 2;
            surface.paint(face(2), {x, l.middle_y(), l.card_w, l.card_h});
            surface.fill({x + l.card_w, l.middle_y() - 1}, {x + l.card_w + 5, l.centre_y + l.card_h / 2}, kTableGreen);
        }
    }
}
BENCHMARK(slide);

}  // namespace

BENCHMARK_MAIN();
