#pragma once
// Pictures as plain colour blocks, one colour per picture, none of them the
// table's green: enough for the table's logic, fast to paint. Every size
// asked for is remembered.
#include <QImage>
#include <map>
#include <vector>
#include <tuple>

#include "table/picture.h"

namespace velvaro::testing {

class FakePictures : public PictureSource {
public:
    const QImage& render(PictureId id, QSize pixels) override {
        requested.push_back(pixels);
        const auto key = std::make_tuple(int(id.kind), id.index, pixels.width(), pixels.height());
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            QImage image(pixels, QImage::Format_RGB32);
            image.fill(colour(id));
            it = cache_.emplace(key, std::move(image)).first;
        }
        return it->second;
    }
    QSize natural_size(PictureId id) const override {
        switch (id.kind) {
        case PictureId::intro_frame: return {97, 202};
        case PictureId::logo: return {294, 136};
        case PictureId::icon: return {32, 32};
        default: return {100, 186};
        }
    }
    static QRgb colour(PictureId id) {
        if (id.kind == PictureId::back) return qRgb(20, 20, 160);
        if (id.kind == PictureId::face) return qRgb(200 + id.index, 180, 100);
        return qRgb(60, 60, 200 + id.index);
    }

    std::vector<QSize> requested;

private:
    std::map<std::tuple<int, int, int, int>, QImage> cache_;
};

}  // namespace velvaro::testing
