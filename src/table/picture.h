#pragma once
// The pictures the table paints, named independently of where they come from.
#include <QImage>
#include <QSize>

namespace velvaro {

struct PictureId {
    enum Kind { face, back, intro_frame, logo, icon };
    Kind kind = face;
    int index = 0;  // card 1..40 for a face, frame 1..13 for an intro frame
    friend bool operator==(const PictureId&, const PictureId&) = default;
};

inline PictureId face(int card) { return {PictureId::face, card}; }
inline PictureId back() { return {PictureId::back, 0}; }
inline PictureId intro_frame(int k) { return {PictureId::intro_frame, k}; }
inline PictureId logo() { return {PictureId::logo, 0}; }

// Gives a picture rendered at an exact size in pixels. Implementations render
// each picture once per size and keep it, so that painting a card never
// re-renders its drawing.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual const QImage& render(PictureId id, QSize pixels) = 0;
    // The picture's own proportions (face 100 x 186, intro frame 97 x 202, ...).
    virtual QSize natural_size(PictureId id) const = 0;
};

}  // namespace velvaro
