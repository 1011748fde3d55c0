#pragma once
// A picture source for tests: every picture is one solid colour, made at the
// size asked for, and every size asked for is remembered.
#include <QImage>
#include <QSize>
#include <deque>
#include <vector>

#include "table/picture.h"

namespace velvaro::testing {

class FakePictures : public PictureSource {
public:
    static QRgb colour_of(PictureId id) {
        return qRgb(40 * static_cast<int>(id.kind) + 20, (id.index * 37) % 256, 200);
    }

    const QImage& render(PictureId id, QSize pixels) override {
        requested.push_back(pixels);
        for (const auto& kept : cache_)
            if (kept.id == id && kept.image.size() == pixels) return kept.image;
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(colour_of(id));
        cache_.push_back({id, image});
        return cache_.back().image;
    }
    QSize natural_size(PictureId) const override { return {100, 186}; }

    std::vector<QSize> requested;

private:
    struct Kept {
        PictureId id;
        QImage image;
    };
    std::deque<Kept> cache_;
};

}  // namespace velvaro::testing
