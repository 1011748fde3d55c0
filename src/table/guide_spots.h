#pragma once
// Where the table's guides go, in the table's logical units: only in space
// the table's own spots leave free. The view draws them there, and the
// screen reader gives the same boxes to the parts it reads out.
#include <QPointF>
#include <QRectF>

#include "table/layout.h"

namespace velvaro {

struct GuideSpots {
    // Between the cards in the middle and the player's name.
    static QRectF status_box() { return {110, 375, 580, 27}; }
    // Left of the cards in the middle, under the computer's pile: the
    // computer's card left of the player's, as they lay on the table.
    static QRectF last_trick_box() { return {36, 192, 236, 184}; }
    static QPointF last_trick_card_spot(bool human) { return {human ? 162.0 : 68.0, Layout{}.middle_y()}; }
    // Right of the player's hand, above the turn legend.
    static QRectF hint_reason_box() { return {548, 440, 246, 104}; }
};

}  // namespace velvaro
