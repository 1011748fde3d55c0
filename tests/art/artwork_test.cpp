// The artwork: every picture exists and renders at the size asked for, the
// cards never show the table's green, the 40 faces all differ and a size is
// rendered only once.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "table/art/artwork.h"

namespace velvaro {
namespace {

// Text in the drawings needs the fonts, and so a GUI application.
class GuiApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all
        // three are static and outlast this call.
        static int argc = 1;
        static char name[] = "art_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application once the tests are over, while main is still running, rather than
    // leaving it to static destruction.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
::testing::Environment* const gui = ::testing::AddGlobalTestEnvironment(new GuiApplication);

// 56 pictures in all: 40 faces, the back, 13 intro frames, the logo and the program icon. A new
// kind of picture must be added here to be covered by the render test.
std::vector<PictureId> all_pictures() {
    std::vector<PictureId> ids;
    for (int n = 1; n <= 40; ++n) ids.push_back(face(n));
    ids.push_back(back());
    for (int k = 1; k <= 13; ++k) ids.push_back(intro_frame(k));
    ids.push_back(logo());
    ids.push_back(program_icon_picture());
    return ids;
}

std::vector<PictureId> cards() {
    std::vector<PictureId> ids;
    for (int n = 1; n <= 40; ++n) ids.push_back(face(n));
    ids.push_back(back());
    return ids;
}

TEST(Artwork, NaturalSizes) {
    Artwork art;
    EXPECT_EQ(art.natural_size(face(1)), QSize(100, 186));
    EXPECT_EQ(art.natural_size(face(40)), QSize(100, 186));
    EXPECT_EQ(art.natural_size(back()), QSize(100, 186));
    EXPECT_EQ(art.natural_size(intro_frame(7)), QSize(97, 202));
    EXPECT_EQ(art.natural_size(logo()), QSize(294, 136));
    EXPECT_EQ(art.natural_size(program_icon_picture()), QSize(32, 32));
}

TEST(Artwork, EveryPictureRendersAtTheSizeAsked) {
    Artwork art;
    for (PictureId id : all_pictures()) {
        // The second size is deliberately not an exact multiple: a 100 x 186 card is asked for at
        // 201 x 375, so a render that kept the proportions or rounded to a whole scale would fail
        // the size check.
        for (QSize size : {art.natural_size(id), art.natural_size(id) * 2 + QSize(1, 3)}) {
            const QImage& image = art.render(id, size);
            SCOPED_TRACE(Artwork::resource_path(id).toStdString());
            EXPECT_EQ(image.size(), size);
            // Only the icon keeps an alpha channel; everything else must fill its whole rectangle.
            const bool opaque = id.kind != PictureId::icon;
            EXPECT_EQ(image.format(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            // Something is drawn: not one flat colour.
            const QRgb corner = image.pixel(size.width() / 2, size.height() / 2);
            // The pixel compared against is the one in the middle of the image. Every third pixel
            // in each direction is sampled, and both loops stop at the first that differs.
            bool varied = false;
            for (int y = 0; y < size.height() && !varied; y += 3)
                for (int x = 0; x < size.width() && !varied; x += 3) varied = image.pixel(x, y) != corner;
            EXPECT_TRUE(varied);
        }
    }
}

TEST(Artwork, CardsNeverShowTheTableColour) {
    Artwork art;
    // qRgb sets alpha to 255, as pixel() does for an RGB32 image, so the two values can be
    // compared whole. Only this exact green counts, not a near shade.
    const QRgb table = qRgb(0, 112, 0);
    // The simulator's size, the size on a 1920 x 1080 screen, a tiny one and an odd one.
    for (QSize size : {QSize(78, 143), QSize(141, 258), QSize(23, 41), QSize(187, 347)}) {
        for (PictureId id : cards()) {
            const QImage& image = art.render(id, size);
            int found = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) found += image.pixel(x, y) == table;
            EXPECT_EQ(found, 0) << Artwork::resource_path(id).toStdString() << " at " << size.width() << "x"
                                << size.height();
        }
    }
}

TEST(Artwork, TheFortyFacesAllDiffer) {
    Artwork art;
    const QSize size(78, 143);
    // Each pair is compared once, 780 in all. QImage compares contents, and both references must
    // stay valid together while the second face is rendered.
    for (int a = 1; a <= 40; ++a)
        for (int b = a + 1; b <= 40; ++b)
            EXPECT_NE(art.render(face(a), size), art.render(face(b), size)) << "faces " << a << " and " << b;
}

TEST(Artwork, RendersEachSizeOnceAndKeepsIt) {
    Artwork art;
    const QImage& first = art.render(face(7), QSize(78, 143));
    const QImage& other = art.render(face(7), QSize(141, 258));
    const QImage& again = art.render(face(7), QSize(78, 143));
    // The same address shows that the stored image came back; the same cache key shows that it was
    // not redrawn in place.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_NE(&first, &other);
    // Many more renders leave the first reference valid.
    for (int n = 1; n <= 40; ++n) art.render(face(n), QSize(50 + n, 93));
    EXPECT_EQ(first.size(), QSize(78, 143));
    EXPECT_EQ(&art.render(face(7), QSize(78, 143)), &first);
}

TEST(Artwork, RefusesPicturesThatDoNotExist) {
    Artwork art;
    // The numbers just outside each range: faces run from 1 to 40 and intro frames from 1 to 13.
    for (PictureId id : {face(0), face(41), intro_frame(0), intro_frame(14)})
        EXPECT_THROW(art.render(id, QSize(10, 10)), std::out_of_range);
}

TEST(Artwork, ProgramIconHasTheUsualSizes) {
    const QIcon icon = program_icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
}

}  // namespace
}  // namespace velvaro
