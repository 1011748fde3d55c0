#pragma once
// What the keyboard's player needs of the window: the table's view, which
// holds the keyboard focus and draws the focus ring or the hint's mark. The
// program fills it from the window, so that access knows no window.
#include <QRectF>
#include <optional>

namespace velvaro {

class RingView {
public:
    virtual ~RingView() = default;
    // One ring at most: the hint's mark or the focus ring, in logical units.
    virtual void show_rings(std::optional<QRectF> mark, std::optional<QRectF> focus_ring) = 0;
    // The table's view takes the keyboard focus.
    virtual void take_focus() = 0;
    // Another part of the window (a panel, a button) holds the focus.
    virtual bool focus_elsewhere() const = 0;
};

}  // namespace velvaro
