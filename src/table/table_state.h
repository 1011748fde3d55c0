#pragma once
// Everything the table knows about the round being played: the hands, the
// cards on the table, who leads, the flags the player's presses set and the
// places where each card was last shown.
#include <QPointF>
#include <QRgb>
#include <array>
#include <string>

#include "rules/hand.h"
#include "table/layout.h"
#include "table/surface.h"

namespace velvaro {

inline const std::string kPescare = "Pescare";

struct ComputerSlot {
    int card = 0;     // 0 marks an empty slot
    QPointF spot;     // where the slot's back lies
};

struct TableState {
    Layout layout;

    std::array<int, 4> human_hand{};         // slots 1..3; not cleared when played
    std::array<bool, 4> human_slot_full{};   // slots 1..3 that still hold a card
    std::array<ComputerSlot, 3> dorsov{};    // the computer's slots 0..2

    Side leader = Side::human;
    int turn_player = 1;  // 1 the human, 2 the computer
    bool input_locked = true;
    std::array<int, 3> table_cards{};  // [1] the human's card, [2] the computer's
    std::string draw_state;            // "Pescare" while the human must draw
    bool deck_clicked = false;
    bool start_clicked = false;
    bool pause_done = false;
    bool slide_done = false;
    bool table_enabled = true;

    int human_slot = 0;
    double human_slot_x = 0, human_slot_y = 0;
    int computer_slot = 0;
    double computer_slot_x = 0, computer_slot_y = 0;

    std::array<int, 3> points{};
    std::array<int, 3> tricks_won{};
    std::array<double, 3> pile_row{};
    QRgb table_colour = kTableGreen;
    int deck_pos = 0;
    int trump_suit = 0;
    int intro_counter = 0;  // the intro frame last brought to the front

    // Where the face of each card was last shown: a card's place on the table.
    std::array<QPointF, 41> carta{};

    // The cards each side holds now, slot by slot, 0 for an empty slot.
    std::array<int, 3> human_cards() const {
        std::array<int, 3> hand{};
        for (int i = 1; i <= 3; ++i) hand[i - 1] = human_slot_full[i] ? human_hand[i] : 0;
        return hand;
    }
    std::array<int, 3> computer_cards() const { return {dorsov[0].card, dorsov[1].card, dorsov[2].card}; }
};

// Painting cards on the table: a face also records where the card lies.
void show_face(Surface& surface, TableState& t, int card, QPointF spot);
void show_back(Surface& surface, const TableState& t, QPointF spot);
void erase_box(Surface& surface, const Layout::Box& box);

}  // namespace velvaro
