#pragma once
// The game's own pictures: the 40 card faces, the card back, the 13 intro
// frames, the logo and the program icon, drawn as vectors at build time and
// rendered here at whatever pixel size the table needs.
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <tuple>

#include "table/picture.h"

class QSvgRenderer;

namespace velvaro {

inline PictureId program_icon_picture() { return {PictureId::icon, 0}; }

class Artwork final : public PictureSource {
public:
    Artwork();
    ~Artwork() override;
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // Renders each picture once per pixel size; the reference stays valid for
    // the Artwork's lifetime. Faces, the back, the intro frames and the logo
    // are opaque (Format_RGB32); the icon keeps its transparent ground.
    // Throws std::out_of_range for a picture that does not exist (face 0).
    const QImage& render(PictureId id, QSize pixels) override;
    QSize natural_size(PictureId id) const override;

    // The resource path of a picture's drawing, e.g. ":/velvaro/art/face07.svg".
    static QString resource_path(PictureId id);

private:
    using Key = std::tuple<int, int, int, int>;  // kind, index, width, height
    QSvgRenderer& renderer(PictureId id);

    std::map<Key, QImage> images_;
    std::map<std::pair<int, int>, std::unique_ptr<QSvgRenderer>> renderers_;
};

// The program icon, for the windows: the icon's drawing at the usual sizes.
QIcon program_icon();

}  // namespace velvaro
