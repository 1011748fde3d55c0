#pragma once
// What the table says to guide the player, beside what the game paints: a
// status line, the number of cards left on the deck and a ring round it when
// the player must draw, the last hand's two cards for a moment, and the
// hint's reason beside its ring. None of it goes into the persistent
// surface: the view draws it over the table at each paint, as vector text in
// device pixels, so it stays sharp at any size and moves none of the
// table's own spots.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "table/guide_spots.h"
#include "table/layout.h"

class QPainter;

namespace velvaro {

class PictureSource;

struct TableGuides {
    // The line that tells what is going on; empty shows nothing.
    QString status;
    // Cards left in the face-down deck, shown on it; 0 shows nothing.
    int deck_count = 0;
    // The deck's cards as they lie now (with the fan of its last cards).
    QRectF deck_box;
    // The round waits for the player's draw: the deck is ringed.
    bool deck_awaited = false;
    // The last hand, shown for a moment: the two cards as they lay on the
    // table and a line that says who took them.
    struct LastTrick {
        int computer_card = 0;
        int human_card = 0;
        QString caption;
        bool operator==(const LastTrick&) const = default;
    };
    std::optional<LastTrick> last_trick;
    // The hint's reason, written beside the hand; empty shows nothing.
    QString hint_reason;

    bool operator==(const TableGuides&) const = default;
};

// Device pixels of the table's logical units: where the table's image lies
// in the painter and how many pixels a unit takes.
struct GuideMapping {
    QPointF origin;
    double pixels_per_unit = 1;
    QRectF to_device(const QRectF& logical) const {
        return {origin + logical.topLeft() * pixels_per_unit, logical.size() * pixels_per_unit};
    }
};

// Paints the guides; the painter works in device pixels.
void paint_guides(QPainter& painter, const TableGuides& guides, const GuideMapping& at, PictureSource& pictures);

}  // namespace velvaro
