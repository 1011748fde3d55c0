// velvaro_contact_sheet OUT.png [CARD_WIDTH]: every picture of the game on
// one sheet for review, rendered through Artwork as the table renders them.
// Rows: the 40 faces by suit, then the back and the 13 intro frames, then
// the logo and the icon. CARD_WIDTH defaults to 141 px, a card's width on a
// 1920 x 1080 screen; pictures keep the table's scale relative to the card.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "table/art/artwork.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velvaro_contact_sheet OUT.png [CARD_WIDTH]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int card_w = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 141;
    if (card_w <= 0) return 2;
    // Pixels per pixel of a picture's own size.
    const double k = card_w / 100.0;
    auto scaled = [k](QSize s) { return QSize(int(std::lround(s.width() * k)), int(std::lround(s.height() * k))); };

    velvaro::Artwork art;
    const QSize card = scaled(art.natural_size(velvaro::face(1)));
    const QSize frame = scaled(art.natural_size(velvaro::intro_frame(1)));
    const QSize logo = scaled(art.natural_size(velvaro::logo()));
    const int gap = std::max(4, card_w / 14);

    const int width = std::max(10 * (card.width() + gap), 14 * (frame.width() + gap)) + gap;
    const int height = gap + 4 * (card.height() + gap) + std::max(card.height(), frame.height()) + gap + logo.height() +
                       gap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0, 112, 0));
    QPainter p(&sheet);

    int y = gap;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 10; ++rank)
            p.drawImage(gap + (rank - 1) * (card.width() + gap), y, art.render(velvaro::face(suit * 10 + rank), card));
        y += card.height() + gap;
    }
    p.drawImage(gap, y, art.render(velvaro::back(), card));
    for (int f = 1; f <= 13; ++f)
        p.drawImage(gap + f * (frame.width() + gap), y, art.render(velvaro::intro_frame(f), frame));
    y += std::max(card.height(), frame.height()) + gap;
    p.drawImage(gap, y, art.render(velvaro::logo(), logo));
    const QSize icon(32, 32);
    p.drawImage(2 * gap + logo.width(), y, art.render(velvaro::program_icon_picture(), icon));
    p.drawImage(3 * gap + logo.width() + 32, y, art.render(velvaro::program_icon_picture(), icon * 2));
    p.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
