#pragma once
// Every place on the table, in the 800 by 600 logical units. All other code
// takes its positions from here.
#include <QPointF>
#include <QRectF>

#include "table/table_seats.h"
#include "rules/seat.h"

namespace velvaro {

struct Layout {
    // The table is always laid out at the reference window's geometry: the
    // face picture's own 100 x 186 pixels of the 1024 x 779.2 design client
    // area. The window scales the whole table to the screen, so a card never
    // outgrows the 85 units between hand slots.
    float centre_x = 400;
    double centre_y = 300;
    float card_w = static_cast<float>(100.0 * 800.0 / 1024.0);
    float card_h = static_cast<float>(186.0 * 600.0 / 779.2);

    // Rows and columns.
    double human_row_y() const { return 2 * centre_y - card_h - 20; }
    double computer_row_y() const { return 20; }
    double slot_x(int i) const { return centre_x - 200.0 + 85.0 * i; }  // i = 1..3
    double middle_y() const { return centre_y - card_h / 2; }

    // Spots: the top-left corner of a card's box.
    QPointF human_hand_spot(int i) const { return {slot_x(i), human_row_y()}; }
    QPointF computer_hand_spot(int j) const { return {slot_x(j + 1), computer_row_y()}; }
    QPointF trump_spot() const { return {centre_x + 170.0, middle_y()}; }
    QPointF deck_spot() const { return {centre_x + 240.0, middle_y()}; }
    QPointF deck_fan_spot(int k) const { return {centre_x + 240.0 + 10 * k, middle_y()}; }
    QPointF human_table_spot() const { return {centre_x + 10.0, middle_y()}; }
    QPointF computer_table_spot() const { return {centre_x - card_w - 10.0, middle_y()}; }
    // pile_row: the y of the side's pile; tricks_won: hands it won before this one.
    QPointF pile_spot(double pile_row, int tricks_won) const { return {centre_x - 302.0 + 2 * tricks_won, pile_row}; }
    QPointF points_spot(Seat side) const {
        return {40, side == TableSeats::you ? 2 * centre_y - card_h / 2 - 20 : 20 + card_h / 2.0};
    }
    QPointF round_list_spot(int k) const { return {580, 18.0 * k + 32}; }
    QPointF name_spot(Seat side) const {
        return {centre_x - 16.0, side == TableSeats::you ? 2 * centre_y - card_h - 50 : card_h + 30.0};
    }
    QPointF turn_legend_spot() const { return {centre_x + 220.0, 2 * centre_y - 40}; }
    QPointF intro_frame_spot(QSizeF frame) const {
        return {centre_x - frame.width() / 2, centre_y - frame.height() / 2};
    }
    QPointF start_button_spot(QSizeF frame, double button_w) const {
        return {centre_x - button_w / 2, centre_y + frame.height() / 2};
    }
    // The Start button, centred under the intro's frame.
    static QSizeF start_button_size() { return {64, 21}; }
    QRectF start_button_box() const {
        return {start_button_spot(intro_frame_size(), start_button_size().width()), start_button_size()};
    }
    QPointF logo_spot(QSizeF logo) const { return {(800 - logo.width()) / 2, (600 - logo.height()) / 3}; }
    QPointF intro_footer_spot() const { return {centre_x - 78.0, 540}; }

    // The intro's pictures: their own pixels on the 1024 by 779.2 design
    // client area, in logical units.
    static constexpr double kUnitsPerPixelX = 800.0 / 1024.0;
    static constexpr double kUnitsPerPixelY = 600.0 / 779.2;
    static QSizeF intro_frame_size() { return {97 * kUnitsPerPixelX, 202 * kUnitsPerPixelY}; }
    static QSizeF logo_size() { return {294 * kUnitsPerPixelX, 136 * kUnitsPerPixelY}; }
    QRectF intro_frame_box() const { return {intro_frame_spot(intro_frame_size()), intro_frame_size()}; }
    QRectF logo_box() const { return {logo_spot(logo_size()), logo_size()}; }

    // The rules and the information panels: in the table's top-left corner,
    // sized as parts of the 15360 by 11688 twips the window was laid out on.
    static QPointF panel_spot() { return {0, 0}; }
    static QSizeF rules_panel_size() { return {3360.0 / 15360 * 800, 3360.0 / 11688 * 600}; }
    static QSizeF info_panel_size() { return {2652.0 / 15360 * 800, 1212.0 / 11688 * 600}; }
    // A message to the player sits centred on this spot, its bottom on it.
    static QPointF message_bottom_centre() { return {400, 596}; }
    // After the blanks that clear a side's points, the figures are printed
    // this much further left.
    static QPointF points_figures_shift() { return {-6, 0}; }

    // Where a press counts, compared in single precision as the game always
    // has, open on all four sides.
    struct PressBox {
        float left, top, right, bottom;
        bool contains(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
    };
    // The deck's press box is fixed (its lower edge the float nearest 245.7).
    static PressBox deck_press_box() { return {640.0f, 245.7f, 708.0f, 354.0f}; }
    // The row of the human's hand; a slot's columns are slot_x(i) to slot_x(i) + card_w.
    float hand_press_top() const { return static_cast<float>(2 * centre_y - card_h - 20); }
    float hand_press_bottom() const { return static_cast<float>(2 * centre_y - 20); }

    QRectF card_box(QPointF spot) const { return {spot, QSizeF(card_w, card_h)}; }

    // Boxes that remove cards, as two corners; each reaches one unit above the
    // card it removes.
    struct Box {
        QPointF a, b;
    };
    Box hand_slot_erase(QPointF card) const {
        return {{card.x(), card.y() - 1}, {card.x() + card_w, card.y() + card_h}};
    }
    Box slide_strip(double left) const {
        return {{left + card_w, middle_y() - 1}, {left + card_w + 5, centre_y + card_h / 2}};
    }
    Box table_clear_box() const {
        return {{centre_x - card_w - 13.0, middle_y() - 1}, {centre_x - 10.0, centre_y + card_h / 2}};
    }
    Box deck_fan_strip(int k) const {
        const double from = k == 2 ? 250 : 240, to = k == 2 ? 261 : 251;
        return {{centre_x + from + card_w, middle_y() - 1}, {centre_x + to + card_w, centre_y + card_h / 2}};
    }
    Box deck_clear_box() const {
        return {{centre_x + 240.0, middle_y() - 1}, {centre_x + 240.0 + card_w, centre_y + card_h / 2}};
    }
    Box trump_clear_box() const {
        return {{centre_x + 170.0, middle_y() - 1}, {centre_x + 170.0 + card_w, centre_y + card_h / 2}};
    }

    // Where holders not in use are moved, out of sight.
    static QPointF parking_spot() { return {2500, 2500}; }
};

}  // namespace velvaro
