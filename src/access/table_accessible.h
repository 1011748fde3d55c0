#pragma once
// The table as a screen reader reads it. The table is one painted picture,
// so its parts get accessible objects of their own: the player's cards as
// push buttons that play them, the computer's hand, the trump card, the deck
// (a button that draws), the cards down on the table, both sides' points and
// a status line that is spoken at each change of the round, and the last
// hand taken.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "access/table_widget.h"

class QAccessibleEvent;

namespace velvaro {

class PlayerTable;
class KeyboardPlay;
class TableNarrator;

// The table's parts, in the order a screen reader lists them.
enum class TablePart {
    status,
    hand,
    computer_hand,
    trump,
    deck,
    computer_card,
    player_card,
    player_points,
    computer_points,
    last_trick,
    slot1,
    slot2,
    slot3,
};

// What the accessible objects read, and the events that tell a screen
// reader of each change. A child of the table's widget; installs the
// accessible interface that Qt asks for that widget.
class AccessibleTable : public QObject {
    Q_OBJECT
public:
    AccessibleTable(std::unique_ptr<TableWidget> view, PlayerTable& game, TableNarrator& narrator, KeyboardPlay& keys);

    const TableWidget& view() const { return *view_; }

    // The parts shown now, in order: the table's own children, or the hand's.
    std::vector<TablePart> table_parts() const;
    std::vector<TablePart> hand_slots() const;

    QString name(TablePart part) const;
    QString description(TablePart part) const;
    // A press on a button part would act now (as a click would).
    bool enabled(TablePart part) const;
    bool focused(TablePart part) const;
    // The part's box in the table's logical units.
    QRectF box(TablePart part) const;
    // The press action: plays the card or draws, exactly as a click does.
    void press(TablePart part);
    QString key_binding(TablePart part) const;

    // Tells a screen reader what changed since the last call.
    void refresh();

    // Where the events go: Qt's accessibility (the platform's screen reader
    // bridge, when one listens) unless another listener is given.
    using EventSink = std::function<void(QAccessibleEvent&)>;
    void set_event_sink(EventSink sink) { sink_ = std::move(sink); }

private:
    struct Seen {
        std::vector<TablePart> parts, held;
        std::array<QString, 13> names;
        std::array<bool, 13> enabled{};
    };
    Seen look() const;
    void focus_moved(int slot);
    void status_changed();
    // Someone listens: no interface is made for nobody.
    bool listening() const;
    void send(QAccessibleEvent& event) const;

    std::unique_ptr<TableWidget> view_;
    PlayerTable& game_;
    TableNarrator& narrator_;
    KeyboardPlay& keys_;
    Seen seen_;
    EventSink sink_;
};

}  // namespace velvaro
