/*
 * Checks the picture a Surface keeps by painting, filling and printing on it, then reading it back
 * through point, comparing whole images or counting the recorded operations. The fake pictures are
 * solid colours, so a single pixel tells which picture lies on top. Positions are in table units
 * on an 800 x 600 surface, and a density turns them into pixels. Several tests run at more than
 * one density, and two of those share draw_scene as their common drawing.
 */
#include "table/table_seats.h"
#include "table/surface.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "support/fake_pictures.h"
#include "table/layout.h"

namespace velvaro {
namespace {

using testing::FakePictures;

// Text needs the font database, which needs an application object.
void ensure_application() {
    // These are static because QGuiApplication keeps references to argc and argv for its whole
    // life, which is longer than this call.
    static int argc = 1;
    static char name[] = "table_test";
    static char* argv[] = {name, nullptr};
    // Built on the first call and kept, so later calls change nothing.
    static QGuiApplication app(argc, argv);
}

class SurfaceTest : public ::testing::Test {
protected:
    // Runs before each test's body, so the application exists before any Surface prints.
    SurfaceTest() { ensure_application(); }

    // Takes the top left corner and the layout's unrounded card size, so rounding to pixels is
    // left to the Surface.
    static QRectF card_at(QPointF p) {
        const Layout l;
        return {p, QSizeF(l.card_w, l.card_h)};
    }

    // A scene with everything the table does: a clear, cards, erasing boxes,
    // a slide, repaints of one spot and printed text.
    static void draw_scene(Surface& s) {
        const Layout l;
        s.set_back_colour(kTableGreen);
        for (int i = 1; i <= 3; ++i) s.paint(face(i), card_at(l.human_hand_spot(i)));
        s.paint(back(), card_at(l.deck_spot()));
        s.paint(face(7), card_at(l.trump_spot()));
        const QPointF c = l.human_hand_spot(2);
        // Begins one unit above the card, so the box covers the second hand card whole.
        s.fill({c.x(), c.y() - 1}, {c.x() + l.card_w, c.y() + l.card_h}, kTableGreen);
        s.paint(face(9), card_at(l.computer_table_spot()));
        // Moves first and paints after, so the last card may stop up to 2 units left of the goal.
        // The cleared strip is 5 units wide against a step of 2, enough to wipe what the previous
        // card left on the right.
        for (double x = l.human_table_spot().x(); x > l.computer_table_spot().x();) {
            x -= 2;
            s.paint(face(2), card_at({x, l.middle_y()}));
            s.fill({x + l.card_w, l.middle_y() - 1}, {x + l.card_w + 5, l.centre_y + l.card_h / 2}, kTableGreen);
        }
        // The index runs 2, 3 and so on to 13, then 1 again; the thirtieth frame is 5. All go into
        // one box of fractional size.
        for (int k = 1; k <= 30; ++k) s.paint(intro_frame(k % 13 + 1), {20, 30, 75.8, 155.5});
        s.set_font_size(12);
        s.set_fore_colour(kWhite);
        s.set_print_pos(l.name_spot(TableSeats::you));
        s.print("You");
        s.set_font_size(10);
        s.set_fore_colour(kYellow);
        s.set_print_pos(l.round_list_spot(1));
        // The true ends the line, so the next text starts at x 0 one line down.
        s.print("Game      65", true);
        s.print(" 120");
        s.fill({-10, 590}, {30, 700}, kWhite);
    }
};

TEST_F(SurfaceTest, PaintingStaysUntilPaintedOverOrErased) {
    FakePictures pictures;
    Surface s(pictures);
    s.set_back_colour(kTableGreen);
    s.paint(face(1), {100, 100, 50, 50});
    s.paint(face(2), {120, 120, 50, 50});
    EXPECT_EQ(s.point({110, 110}), FakePictures::colour(face(1)));
    EXPECT_EQ(s.point({130, 130}), FakePictures::colour(face(2)));
    EXPECT_EQ(s.point({99.5, 110}), kTableGreen);
    // Corner 119 is included, which stops just short of the second picture's edge at 120.
    s.fill({100, 100}, {119, 119}, kTableGreen);
    EXPECT_EQ(s.point({110, 110}), kTableGreen);
    EXPECT_EQ(s.point({130, 130}), FakePictures::colour(face(2)));
}

TEST_F(SurfaceTest, FillIncludesBothCornersAndIsClippedToTheSurface) {
    struct Case {
        QPointF c1, c2;
        std::vector<QPointF> inside, outside;
    };
    // The second case gives the corners in reverse and expects the same box. The third keeps only
    // pixels 0 to 3 of a box that starts at -5, so 4 stays green.
    const std::vector<Case> cases = {
        {{10, 20}, {30, 40}, {{10, 20}, {30, 40}, {30, 20}}, {{9, 20}, {31, 40}, {30, 41}, {10, 19}}},
        {{30, 40}, {10, 20}, {{10, 20}, {30, 40}}, {{31, 40}, {9, 19}}},
        {{-5, -5}, {3, 3}, {{0, 0}, {3, 3}}, {{4, 0}, {0, 4}}},
        {{795, 595}, {900, 900}, {{799.5, 599.5}, {795, 595}}, {{794, 599}}},
    };
    for (const Case& c : cases) {
        FakePictures pictures;
        Surface s(pictures);
        s.set_back_colour(kTableGreen);
        s.fill(c.c1, c.c2, kWhite);
        for (QPointF p : c.inside) EXPECT_EQ(s.point(p), kWhite) << p.x() << "," << p.y();
        for (QPointF p : c.outside) EXPECT_EQ(s.point(p), kTableGreen) << p.x() << "," << p.y();
    }
}

TEST_F(SurfaceTest, WhatLiesOutsideTheSurfaceLeavesItAlone) {
    FakePictures pictures;
    Surface s(pictures);
    s.set_back_colour(kTableGreen);
    const QImage before = s.image();
    s.paint(face(1), card_at({2500, 2500}));
    s.fill({2500, 2500}, {2600, 2700}, kWhite);
    s.fill({-100, -100}, {-2, 900}, kWhite);
    // The right edge is at -300 + 78 = -222, still left of the surface.
    s.paint(face(1), {-300, 100, 78, 143});
    EXPECT_EQ(s.image(), before);
    EXPECT_TRUE(pictures.requested.empty()) << "nothing to render for an unseen box";

    // The right edge, -40 + 78.125 = 38.125, rounds to 38, so pixel 37 is the last one painted.
    s.paint(face(3), {-40, 560, 78.125, 143.22});  // partly outside
    EXPECT_EQ(s.point({0, 599}), FakePictures::colour(face(3)));
    EXPECT_EQ(s.point({37.5, 560}), FakePictures::colour(face(3)));
    EXPECT_EQ(s.point({38, 560}), kTableGreen);
    EXPECT_EQ(s.point({39, 559}), kTableGreen);
}

TEST_F(SurfaceTest, PointReadsThePixelUnderAPositionAndTheBackColourOutside) {
    FakePictures pictures;
    Surface s(pictures, 2.0);
    s.set_back_colour(kTableGreen);
    s.fill({0, 0}, {800, 600}, kWhite);
    s.fill({0, 0}, {0, 0}, kYellow);  // pixels 0..0 at double density: half a unit
    EXPECT_EQ(s.point({0, 0}), kYellow);
    // 0.49 x 2 = 0.98 falls in pixel 0, while 0.5 x 2 = 1 is already the next pixel.
    EXPECT_EQ(s.point({0.49, 0.49}), kYellow);
    EXPECT_EQ(s.point({0.5, 0}), kWhite);
    EXPECT_EQ(s.point({799.99, 599.99}), kWhite);
    // Slightly negative positions must count as outside: cutting off -0.02 towards zero would read
    // pixel 0, which is yellow.
    for (QPointF p : {QPointF(-0.01, 0), QPointF(0, -0.01), QPointF(800, 10), QPointF(10, 600), QPointF(2500, 2500)})
        EXPECT_EQ(s.point(p), kTableGreen) << p.x() << "," << p.y();
}

TEST_F(SurfaceTest, SettingTheBackColourClearsToIt) {
    FakePictures pictures;
    Surface s(pictures);
    s.paint(logo(), {10, 10, 300, 200});
    std::vector<QRectF> changes;
    // Set after the logo is painted, so the list starts with the clearing alone.
    s.set_on_changed([&](const QRectF& r) { changes.push_back(r); });
    s.set_back_colour(kTableGreen);
    QImage green(800, 600, QImage::Format_RGB32);
    green.fill(kTableGreen);
    EXPECT_EQ(s.image(), green);
    EXPECT_EQ(s.back_colour(), kTableGreen);
    EXPECT_EQ(s.recorded_operations(), 0u);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], QRectF(0, 0, 800, 600));

    s.fill({10, 10}, {20, 20}, kWhite);
    EXPECT_EQ(changes.back(), QRectF(10, 10, 11, 11)) << "both corners are changed";
}

TEST_F(SurfaceTest, PrintedCellsAreFilledSoBlanksEraseAFigure) {
    FakePictures pictures;
    Surface s(pictures);
    s.set_back_colour(kTableGreen);
    const QImage cleared = s.image();
    s.set_font_size(10);
    s.set_fore_colour(kWhite);
    s.set_print_pos({40, 436});
    s.print("120");
    EXPECT_NE(s.image(), cleared);
    s.set_print_pos({40, 436});
    // Six blanks for three digits, as a blank may be narrower than a digit and the whole figure
    // must be covered.
    s.print("      ");
    EXPECT_EQ(s.image(), cleared);

    // The cells are filled even where something was painted before.
    s.paint(face(5), {30, 430, 60, 30});
    s.set_print_pos({40, 436});
    s.print("  ");
    EXPECT_EQ(s.point({41, 437}), kTableGreen);
}

TEST_F(SurfaceTest, PrintPositionMovesOnByTheTextAndToTheNextLine) {
    FakePictures pictures;
    Surface one(pictures, 1.0), two(pictures, 2.0);
    for (Surface* s : {&one, &two}) {
        s->set_font_size(10);
        s->set_print_pos({580, 50});
        s->print("Game");
    }
    const QPointF after = one.print_pos();
    EXPECT_GT(after.x(), 580 + 15);
    EXPECT_LT(after.x(), 580 + 40);
    EXPECT_EQ(after.y(), 50);
    EXPECT_EQ(two.print_pos(), after) << "positions do not depend on the density";

    one.print(" 65", true);
    EXPECT_EQ(one.print_pos().x(), 0);
    const double line = one.print_pos().y() - 50;
    EXPECT_GT(line, 10.4);
    EXPECT_LT(line, 14);
    one.set_font_size(12);
    // An empty text still moves down by one line of the current font, here the taller size 12.
    one.print("", true);
    EXPECT_GT(one.print_pos().y() - 50 - line, line);
}

TEST_F(SurfaceTest, ChangingTheDensityDrawsTheSamePicture) {
    for (double density : {2.0, 1.37, 0.63}) {
        FakePictures pictures;
        Surface later(pictures), direct(pictures, density);
        draw_scene(later);
        draw_scene(direct);
        // The scene drawn at density 1 must come out pixel for pixel like the one drawn at this
        // density from the start.
        later.set_pixels_per_unit(density);
        EXPECT_EQ(later.image(), direct.image()) << density;
        EXPECT_EQ(later.pixels_per_unit(), density);
    }

    FakePictures pictures;
    Surface s(pictures);
    s.set_back_colour(kTableGreen);
    s.paint(face(1), {100, 100, 78, 143});
    s.paint(back(), {150, 120, 78, 143});
    s.fill({160, 130}, {300, 160}, kWhite);
    std::vector<QRgb> before;
    // Steps of 7 miss the white box's last column, 300, and last row, 160. An included corner
    // covers a whole unit at density 1 but half a unit at 2, so a sample at 300.5 would differ.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) before.push_back(s.point({x + 0.5, y + 0.5}));
    s.set_pixels_per_unit(2);
    EXPECT_EQ(s.image().size(), QSize(1600, 1200));
    std::size_t i = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(s.point({x + 0.5, y + 0.5}), before[i++]);
}

TEST_F(SurfaceTest, RepaintingOneSpotKeepsTheRecordShort) {
    FakePictures pictures;
    Surface s(pictures);
    s.set_back_colour(kIntroBlue);
    s.paint(logo(), {253, 60, 229.7, 104.7});
    for (int k = 1; k <= 1000; ++k) s.paint(intro_frame(k % 13 + 1), {362, 221, 75.8, 157.8});
    // What remains is the logo and the latest frame.
    EXPECT_EQ(s.recorded_operations(), 2u);

    // A card erased by its box is forgotten too.
    const Layout l;
    const QPointF c = l.human_hand_spot(1);
    s.paint(face(4), card_at(c));
    s.fill({c.x(), c.y() - 1}, {c.x() + l.card_w, c.y() + l.card_h}, kTableGreen);
    // The logo, the frame and the erasing box itself; the card under it is dropped.
    EXPECT_EQ(s.recorded_operations(), 3u);
    // That the shortened record still draws the same picture is shown by
    // ChangingTheDensityDrawsTheSamePicture, whose scene repaints and erases.
}

TEST_F(SurfaceTest, ACardAlwaysAsksForOnePictureSize) {
    const Layout l;
    for (double density : {1.0, 1.8, 0.7}) {
        FakePictures pictures;
        Surface s(pictures, density);
        draw_scene(s);
        for (int p = 1; p <= 2; ++p)
            for (int t = 0; t < 20; ++t) s.paint(back(), card_at(l.pile_spot(p == 1 ? 437 : 20, t)));
        std::vector<QSize> card_sizes;
        // Leaves out the intro frames by their rounded width. At 0.7 that is 53, which the limit
        // of 50 alone would let through.
        for (QSize size : pictures.requested)
            if (size.width() > 50 && size.width() != static_cast<int>(std::lround(75.8 * density)))
                card_sizes.push_back(size);
        // Without any card sizes the loop below would pass unchecked.
        ASSERT_FALSE(card_sizes.empty());
        // The size itself is rounded, not the two edges. A width of 54.7 starting at 0.2 spans 55
        // pixels by its edges, but only 54 starting at 0.6.
        const QSize expected(static_cast<int>(std::lround(l.card_w * density)),
                             static_cast<int>(std::lround(l.card_h * density)));
        for (QSize size : card_sizes) EXPECT_EQ(size, expected) << density;
    }
}

}  // namespace
}  // namespace velvaro
