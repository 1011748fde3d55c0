#pragma once
// Keeps what the table says to guide the player in step with the round: the
// status line (the narrator's words), the deck's count and its ring while
// the player must draw, the last hand shown for a moment (the L key or a
// press on a pile of taken cards) and the hint's reason. It only reads the
// round; it changes nothing in it.
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>

#include "ui/table_guides.h"

namespace velvaro {

class Game;
class Pacer;
class TableNarrator;
class TableView;

class TableGuide : public QObject {
    Q_OBJECT
public:
    // moments: the clock of the last hand's showing; everything passed in
    // outlives this object.
    TableGuide(Game& game, TableNarrator& narrator, TableView& view, Pacer& moments, QObject* parent = nullptr);

    // How long the last hand shows, in delay units at the slowest play rate.
    static constexpr double kLastTrickUnits = 10;

    // Shows the last hand's two cards for a moment and has the narrator say
    // it. False while there is none to show (before the first hand is
    // taken, on the intro).
    bool show_last_trick();
    bool last_trick_shown() const { return last_trick_shown_; }
    // A press on the table: on a pile of taken cards it shows the last hand
    // (true); anywhere else it does nothing.
    bool pressed(QPointF logical);

    // The hint's reason, worded when shown (so a new language words it
    // anew); it goes with the hint's ring, once the card is played.
    void set_hint_reason(std::function<QString()> reason);

    // Words everything again and shows the guides as the round stands now.
    void refresh();

private:
    Game& game_;
    TableNarrator& narrator_;
    TableView& view_;
    Pacer& moments_;
    bool last_trick_shown_ = false;
    std::function<QString()> hint_reason_;
};

}  // namespace velvaro
