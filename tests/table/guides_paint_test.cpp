// The table's guides as painted over it: their boxes lie in space the
// table's own spots leave free, they paint nowhere else, and their text is
// drawn at the device's own pixels, so a larger window gets larger, sharp
// text rather than a stretched picture.
#include "table/table_seats.h"
#include "ui/table_guides.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "support/fake_pictures.h"

namespace velvaro {
namespace {

using testing::FakePictures;

// Every box the table's own drawing uses during play, with room for the
// texts printed at the named spots.
std::vector<std::pair<const char*, QRectF>> table_boxes() {
    const Layout l;
    std::vector<std::pair<const char*, QRectF>> boxes;
    for (int i = 1; i <= 3; ++i) boxes.push_back({"human hand", l.card_box(l.human_hand_spot(i))});
    for (int j = 0; j <= 2; ++j) boxes.push_back({"computer hand", l.card_box(l.computer_hand_spot(j))});
    boxes.push_back({"trump", l.card_box(l.trump_spot())});
    boxes.push_back({"deck and its fan", l.card_box(l.deck_spot()).adjusted(0, 0, 20, 0)});
    boxes.push_back({"human table card", l.card_box(l.human_table_spot())});
    boxes.push_back({"computer table card", l.card_box(l.computer_table_spot()).adjusted(-3, -1, 0, 0)});
    // Twenty hands won at most: the pile grows 2 units a hand.
    for (double row : {l.human_row_y(), l.computer_row_y()})
        boxes.push_back({"pile", l.card_box(l.pile_spot(row, 0)).adjusted(0, -1, 40, 0)});
    for (const Seat side : {TableSeats::you, TableSeats::across}) {
        boxes.push_back({"points", QRectF(l.points_spot(side) + QPointF(-6, 0), QSizeF(60, 16))});
        boxes.push_back({"name", QRectF(l.name_spot(side), QSizeF(110, 18))});
    }
    boxes.push_back({"turn legend", QRectF(l.turn_legend_spot(), QSizeF(175, 18))});
    for (int k = 1; k <= 3; ++k) boxes.push_back({"round list", QRectF(l.round_list_spot(k), QSizeF(215, 16))});
    return boxes;
}

TEST(GuideSpots, LieOnTheTableClearOfEveryOneOfItsSpots) {
    const QRectF table(0, 0, 800, 600);
    const std::pair<const char*, QRectF> guides[] = {
        {"status line", GuideSpots::status_box()},
        {"last hand", GuideSpots::last_trick_box()},
        {"hint reason", GuideSpots::hint_reason_box()},
    };
    for (const auto& [guide, box] : guides) {
        EXPECT_TRUE(table.contains(box)) << guide;
        for (const auto& [spot, taken] : table_boxes())
            EXPECT_FALSE(box.intersects(taken)) << guide << " over the " << spot;
    }
    const Layout l;
    for (bool human : {false, true})
        EXPECT_TRUE(GuideSpots::last_trick_box().contains(l.card_box(GuideSpots::last_trick_card_spot(human))));
}

// The guides painted on a transparent picture of the table at a density.
QImage painted(const TableGuides& g, double pixels_per_unit) {
    static FakePictures pictures;
    QImage image(QSize(800, 600) * pixels_per_unit, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint_guides(p, g, GuideMapping{{0, 0}, pixels_per_unit}, pictures);
    return image;
}

// A pixel of the white text rather than of its dark ground.
bool light(QRgb px) { return qAlpha(px) == 255 && std::min({qRed(px), qGreen(px), qBlue(px)}) >= 160; }

// The box of the pixels painted (only the text's light ones when asked), in
// pixels.
QRect inked(const QImage& image, bool text_only = false) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) == 0 || (text_only && !light(px))) continue;
            r |= QRect(x, y, 1, 1);
        }
    return r;
}

TableGuides every_guide() {
    TableGuides g;
    g.status = QStringLiteral("Computer plays King of Cups. Your turn: play a card.");
    const Layout l;
    g.deck_count = 27;
    g.deck_awaited = true;
    g.deck_box = l.card_box(l.deck_spot());
    g.last_trick = TableGuides::LastTrick{20, 1, QStringLiteral("Last hand: you took 15 points.")};
    g.hint_reason = QStringLiteral("Keeps your trumps: 64 % to take the round");
    return g;
}

TEST(GuidesPainted, NowhereButInTheirOwnBoxes) {
    const TableGuides g = every_guide();
    const QImage image = painted(g, 1.0);
    // The deck's ring reaches a few units round the deck.
    const QRectF own[] = {GuideSpots::status_box(), GuideSpots::last_trick_box(), GuideSpots::hint_reason_box(),
                          g.deck_box.adjusted(-6, -6, 6, 6)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) continue;
            bool inside = false;
            for (const QRectF& box : own) inside |= box.adjusted(-1, -1, 1, 1).contains(x + 0.5, y + 0.5);
            ASSERT_TRUE(inside) << "painted at " << x << ", " << y;
        }
    // Each guide shows.
    for (const QRectF& box : own) EXPECT_FALSE(inked(image.copy(box.toAlignedRect())).isEmpty());
    EXPECT_TRUE(inked(painted(TableGuides{}, 1.0)).isEmpty()) << "no guides, nothing painted";
}

TEST(GuidesPainted, TextIsDrawnAtTheDevicesPixels) {
    TableGuides g;
    g.status = QStringLiteral("Draw a card.");
    const QImage small = painted(g, 2.0);
    const QImage large = painted(g, 4.0);
    const QRect at2 = inked(small, true);
    const QRect at4 = inked(large, true);
    ASSERT_FALSE(at2.isEmpty());
    // Twice the size, a few pixels either way for the glyphs' edges.
    EXPECT_NEAR(at4.width(), 2 * at2.width(), 8);
    EXPECT_NEAR(at4.height(), 2 * at2.height(), 8);
    EXPECT_NEAR(at4.center().x(), 2 * at2.center().x(), 8);
    // Sharp: at the larger size the glyphs have far more light pixels than
    // a picture of the smaller text stretched twice would.
    const auto lights = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += light(image.pixel(x, y));
        return n;
    };
    const QImage stretched = small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(lights(large), lights(stretched));
}

}  // namespace
}  // namespace velvaro
