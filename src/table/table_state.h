#pragma once
// What the table shows of the round and where: the layout, the place where
// each card was last shown, the piles' rows and the table's colour. The cards
// themselves (hands, table, deck) and the rules live in the round's model.
#include <QPointF>
#include <QRgb>
#include <array>

#include "rules/seat.h"
#include "table/layout.h"
#include "table/painted_cards.h"
#include "table/surface.h"

namespace velvaro {

struct TableState {
    Layout layout;

    bool table_enabled = true;
    PerSeat<double> pile_row{};  // the y of each side's pile, by seat
    // Where cards lie as painted: what a press on the table finds.
    PaintedCards painted;
    int intro_counter = 0;  // the intro frame last brought to the front

    // Where the face of each card was last shown: a card's place on the table.
    std::array<QPointF, 41> card_spot{};
};

// Painting cards on the table: each records its box in t.painted, and a
// face also where the card lies.
void show_face(Surface& surface, TableState& t, int card, QPointF spot);
void show_back(Surface& surface, TableState& t, QPointF spot);
void erase_box(Surface& surface, TableState& t, const Layout::Box& box);

}  // namespace velvaro
