/*
 * Gives the painted table a tree of accessible objects and reports changes in it. Qt asks
 * table_view_factory for the table widget's interface and gets a TableViewInterface, which
 * registers one PartInterface per TablePart and lists visible child widgets before the parts. A
 * part keeps no copy of the round: each query goes through AccessibleTable to the game, the
 * narrator, the keyboard or the layout, and a press goes back to the game's act(). In the other
 * direction, signals lead to refresh(), which compares a new snapshot with the last one and sends
 * an event for each difference. The AccessibleTable has to be a direct child of the widget, or the
 * factory does not find it.
 */
#include "table/table_seats.h"
#include "access/table_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "access/keyboard_play.h"
#include "access/table_narrator.h"
#include "access/player_table.h"
#include "rules/card.h"
#include "table/card_names.h"
#include "table/layout.h"
#include "table/guide_spots.h"

namespace velvaro {

namespace {

// Must equal the number of TablePart values, and the arrays in Seen are sized to match. Loops cast
// 0 to 12 straight to TablePart, so a new part needs all of these changed together.
constexpr int kParts = 13;
int index_of(TablePart p) { return static_cast<int>(p); }
// Relies on the three slots being the last values of the enum; a part added after slot3 would
// count as a slot.
bool is_slot(TablePart p) { return p >= TablePart::slot1; }
// Slots count from 1: slot3 has index 12 and slot1 index 10, so 12 - 10 + 1 gives 3. slot_part()
// is the inverse and expects 1 to 3.
int slot_of(TablePart p) { return index_of(p) - index_of(TablePart::slot1) + 1; }
TablePart slot_part(int slot) { return static_cast<TablePart>(index_of(TablePart::slot1) + slot - 1); }

// Declared early because a part looks its parent up through Qt at each call and stores no pointer
// to it.
QAccessibleInterface* view_interface(QWidget& view);

// One part of the table: no widget of its own, it reads everything from the
// AccessibleTable and lives as long as the view's own interface.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartInterface(AccessibleTable& table, TablePart part) : table_(&table), part_(part) {}

    // The QPointer turns null when the AccessibleTable is destroyed, so a part that is still
    // queried then answers with empty values. Methods that read table_ check this first.
    bool isValid() const override { return !table_.isNull(); }
    // A part has no QObject, so Qt cannot look it up by one; that is why the view registers each
    // part itself.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return isValid() ? table_->view().widget().window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        if (!isValid()) return nullptr;
        QAccessibleInterface* view = view_interface(table_->view().widget());
        // Slots hang under the hand and the other parts directly under the view. This has to agree
        // with child() on both levels, or a reader walking up and down gets lost.
        return is_slot(part_) ? sibling(view, TablePart::hand) : view;
    }
    int childCount() const override {
        return isValid() && part_ == TablePart::hand ? static_cast<int>(table_->hand_slots().size()) : 0;
    }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // Only the hand has children, so for any other part the loop runs zero times and the answer is
    // null.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c->state().focused) return c;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name: return table_->name(part_);
        case QAccessible::Description: return table_->description(part_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const TableWidget& view = table_->view();
        // The box is in logical units; toAlignedRect() rounds outwards, so a left edge of 10.4 and
        // a right edge of 15.6 become 10 and 16 and no edge of the part is cut off.
        const QRect local = view.to_widget(table_->box(part_)).toAlignedRect();
        return QRect(view.widget().mapToGlobal(local.topLeft()), local.size());
    }

    // state() and interface_cast() decide by this role, so turning a part into a button also gives
    // it a disabled state and a press action.
    QAccessible::Role role() const override {
        switch (part_) {
        case TablePart::status: return QAccessible::Notification;
        case TablePart::hand: return QAccessible::Grouping;
        case TablePart::deck:
        case TablePart::slot1:
        case TablePart::slot2:
        case TablePart::slot3: return QAccessible::Button;
        default: return QAccessible::StaticText;
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = role() == QAccessible::StaticText || role() == QAccessible::Notification;
        if (role() == QAccessible::Button) {
            s.disabled = !table_->enabled(part_);
            // The deck is a button but takes no focus: the focus ring moves over the hand's cards
            // only.
            s.focusable = is_slot(part_);
            s.focused = table_->focused(part_);
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action interface is a second base class at another address than
        // the object's start, and the caller gets a bare void pointer. Parts that are not buttons
        // offer no actions.
        if (type == QAccessible::ActionInterface && role() == QAccessible::Button)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The press action.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // No check of enabled() here: the press ends in the game's act(), which does nothing when
        // a click would do nothing.
        if (isValid() && action == pressAction()) table_->press(part_);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (!isValid() || action != pressAction()) return {};
        return {table_->key_binding(part_)};
    }

    TablePart part() const { return part_; }

private:
    static QAccessibleInterface* sibling(QAccessibleInterface* view, TablePart part);

    QPointer<AccessibleTable> table_;
    TablePart part_;
};

// The view's interface: its widgets (the Start button, the panels, the
// message line) and then the table's parts.
class TableViewInterface : public QAccessibleWidget {
public:
    TableViewInterface(QWidget* view, AccessibleTable& table)
        : QAccessibleWidget(view, QAccessible::Pane, AccessibleTable::tr("Table")), table_(&table) {
        // All parts are made at once, shown or not, so part() has an object for each value and a
        // part keeps its identity while it comes and goes on the table.
        for (int i = 0; i < kParts; ++i) {
            auto* part = new PartInterface(table, static_cast<TablePart>(i));
            // Registering hands the interface to Qt, which deletes it by its id in the destructor
            // below. The pointers in parts_ are borrowed and good until then.
            ids_[static_cast<std::size_t>(i)] = QAccessible::registerAccessibleInterface(part);
            parts_[static_cast<std::size_t>(i)] = part;
        }
    }
    ~TableViewInterface() override {
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    PartInterface* part(TablePart p) const { return parts_[static_cast<std::size_t>(index_of(p))]; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return AccessibleTable::tr("Table");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(shown_widgets().size() + shown().size()); }
    // Widgets take the first indexes and parts follow. With one widget and five parts, index 0 is
    // the widget, 1 is the status line and 6 is past the end, so null. indexOfChild() and
    // childCount() must count the same way.
    QAccessibleInterface* child(int index) const override {
        const auto widgets = shown_widgets();
        if (index < 0) return nullptr;
        if (static_cast<std::size_t>(index) < widgets.size()) return widgets[static_cast<std::size_t>(index)];
        const auto parts = shown();
        const auto k = static_cast<std::size_t>(index) - widgets.size();
        return k < parts.size() ? part(parts[k]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto widgets = shown_widgets();
        for (std::size_t k = 0; k < widgets.size(); ++k)
            if (widgets[k] == child) return static_cast<int>(k);
        const auto parts = shown();
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (part(parts[k]) == child) return static_cast<int>(widgets.size() + k);
        return -1;
    }
    // The keyboard focus stays on the view while the ring moves, so the card under the ring is
    // reported first and the widgets are asked only when no card has it.
    QAccessibleInterface* focusChild() const override {
        if (table_) {
            for (TablePart slot : table_->hand_slots())
                if (table_->focused(slot)) return part(slot);
        }
        return QAccessibleWidget::focusChild();
    }
    // Widgets lie over the painted table and win. The status line is passed over, so a point in
    // its box can still reach another part there. The hand is asked for a card first and answers
    // itself for a point between cards.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* w = QAccessibleWidget::childAt(x, y)) return w;
        for (TablePart p : shown()) {
            if (p == TablePart::status) continue;
            PartInterface* i = part(p);
            if (!i->rect().contains(x, y)) continue;
            if (QAccessibleInterface* c = i->childAt(x, y)) return c;
            return i;
        }
        return nullptr;
    }

private:
    // The widgets on the table that show now: the Start button on the
    // intro, a panel or the message line while they are open.
    std::vector<QAccessibleInterface*> shown_widgets() const {
        std::vector<QAccessibleInterface*> out;
        // The base class is named on purpose: the plain childCount() is the override above, which
        // calls this method and would recurse without end.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            auto* w = c ? qobject_cast<QWidget*>(c->object()) : nullptr;
            if (w && w->isVisible()) out.push_back(c);
        }
        return out;
    }
    // Slots are not in this list; they are reached through the hand.
    std::vector<TablePart> shown() const { return table_ ? table_->table_parts() : std::vector<TablePart>{}; }

    QPointer<AccessibleTable> table_;
    std::array<QAccessible::Id, kParts> ids_{};
    std::array<PartInterface*, kParts> parts_{};
};

// Defined down here because it needs the complete TableViewInterface. Any other kind of interface,
// or null, gives null.
QAccessibleInterface* PartInterface::sibling(QAccessibleInterface* view, TablePart part) {
    auto* v = dynamic_cast<TableViewInterface*>(view);
    return v ? v->part(part) : nullptr;
}

QAccessibleInterface* PartInterface::child(int index) const {
    if (!isValid() || part_ != TablePart::hand) return nullptr;
    // The index counts held cards, not slots: with slot 2 empty the list is slot1, slot3, and
    // index 1 is slot3.
    const auto held = table_->hand_slots();
    if (index < 0 || index >= static_cast<int>(held.size())) return nullptr;
    return sibling(view_interface(table_->view().widget()), held[static_cast<std::size_t>(index)]);
}

int PartInterface::indexOfChild(const QAccessibleInterface* child) const {
    // A null child or one that is not a table part fails the cast and gives -1.
    const auto* p = dynamic_cast<const PartInterface*>(child);
    if (!isValid() || !p || part_ != TablePart::hand) return -1;
    const auto held = table_->hand_slots();
    for (std::size_t k = 0; k < held.size(); ++k)
        if (held[k] == p->part()) return static_cast<int>(k);
    return -1;
}

// Qt makes the interface at the first request and returns the same one afterwards, so this call
// can create the whole tree.
QAccessibleInterface* view_interface(QWidget& view) { return QAccessible::queryAccessibleInterface(&view); }

// The table's widget is the one with an AccessibleTable among its own
// children; Qt asks for its most derived class first, so the table's
// interface comes before any that Qt would make for a plain widget.
QAccessibleInterface* table_view_factory(const QString&, QObject* object) {
    auto* view = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    if (!view) return nullptr;
    // Only direct children are searched, so a window that holds the table deeper down is not taken
    // for it. A null answer lets Qt go on to its other factories.
    auto* table = view->findChild<AccessibleTable*>(QString(), Qt::FindDirectChildrenOnly);
    if (!table) return nullptr;
    return new TableViewInterface(view, *table);
}

TableViewInterface* interface_for(QWidget& view) { return dynamic_cast<TableViewInterface*>(view_interface(view)); }

}  // namespace

// The base class is initialised before view_, so the widget is read from view before the move
// empties it. Being the widget's child is also what lets the factory find this object.
AccessibleTable::AccessibleTable(std::unique_ptr<TableWidget> view, PlayerTable& game, TableNarrator& narrator,
                                 KeyboardPlay& keys)
    : QObject(&view->widget()), view_(std::move(view)), game_(game), narrator_(narrator), keys_(keys) {
    // A static local runs once per process, so a second table does not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(table_view_factory);
        return true;
    }();
    (void)installed;
    connect(&game_, &PlayerTable::table_changed, this, &AccessibleTable::refresh);
    connect(&game_, &PlayerTable::intro_changed, this, &AccessibleTable::refresh);
    connect(&keys_, &KeyboardPlay::focus_moved, this, &AccessibleTable::focus_moved);
    connect(&narrator_, &TableNarrator::status_changed, this, &AccessibleTable::status_changed);
    // The first snapshot is taken here, so the first refresh() reports real changes and not the
    // whole table as new.
    seen_ = look();
}

namespace {

// Whether the round has cards on the table to describe (not the intro, and
// not before the first deal).
bool dealt(const PlayerTable& game) { return !game.intro_showing() && game.seen().dealt(); }

}  // namespace

// The status line is there even on the intro; the rest needs a deal. The order is that of the
// enum, and refresh() compares these lists as they stand.
std::vector<TablePart> AccessibleTable::table_parts() const {
    std::vector<TablePart> parts{TablePart::status};
    if (!dealt(game_)) return parts;
    const SeenRound& r = game_.seen();
    if (!hand_slots().empty()) parts.push_back(TablePart::hand);
    if (r.held(TableSeats::across) > 0) parts.push_back(TablePart::computer_hand);
    // The face-up trump counts as the last card of the deck. With 2 left both trump and deck show,
    // with 1 only the trump, with 0 neither.
    if (r.deck_left() > 0) parts.push_back(TablePart::trump);
    if (r.deck_left() > 1) parts.push_back(TablePart::deck);
    if (r.on_table(TableSeats::across)) parts.push_back(TablePart::computer_card);
    if (r.on_table(TableSeats::you)) parts.push_back(TablePart::player_card);
    parts.push_back(TablePart::player_points);
    parts.push_back(TablePart::computer_points);
    if (narrator_.last_trick()) parts.push_back(TablePart::last_trick);
    return parts;
}

std::vector<TablePart> AccessibleTable::hand_slots() const {
    std::vector<TablePart> held;
    if (!dealt(game_)) return held;
    // Slots count from 1, while card_at() counts from 0 and gives 0 for an empty slot.
    for (int s = 1; s <= 3; ++s)
        if (game_.seen().card_at(s - 1)) held.push_back(slot_part(s));
    return held;
}

// look() asks for the name of each part, shown or not, so a branch can run before the deal or for
// an empty slot.
QString AccessibleTable::name(TablePart part) const {
    const SeenRound& r = game_.seen();
    // Online the other player is named where the computer would be.
    const QString& other = narrator_.other_name();
    switch (part) {
    case TablePart::status: return narrator_.status();
    case TablePart::hand: return tr("Your hand");
    case TablePart::computer_hand: {
        const int n = r.held(TableSeats::across);
        return n == 1 ? tr("1 card, face down") : tr("%1 cards, face down").arg(n);
    }
    case TablePart::trump: return tr("Trump: %1").arg(card_name(r.trump_card()));
    case TablePart::deck: {
        const int n = r.deck_left() - 1;  // the face-up trump is not in the pile
        return n == 1 ? tr("Deck, 1 card") : tr("Deck, %1 cards").arg(n);
    }
    case TablePart::computer_card:
        return other.isEmpty() ? tr("Computer's card: %1").arg(card_name(r.on_table(TableSeats::across)))
                               : tr("%1's card: %2").arg(other, card_name(r.on_table(TableSeats::across)));
    case TablePart::player_card: return tr("Your card: %1").arg(card_name(r.on_table(TableSeats::you)));
    case TablePart::player_points: return tr("Your points: %1").arg(r.points(TableSeats::you));
    case TablePart::computer_points:
        return other.isEmpty() ? tr("Computer's points: %1").arg(r.points(TableSeats::across))
                               : tr("%1's points: %2").arg(other).arg(r.points(TableSeats::across));
    case TablePart::last_trick: return narrator_.last_trick_line();
    case TablePart::slot1:
    case TablePart::slot2:
    case TablePart::slot3: return card_name(r.card_at(slot_of(part) - 1));
    }
    return {};
}

QString AccessibleTable::description(TablePart part) const {
    switch (part) {
    case TablePart::computer_hand:
        return narrator_.other_name().isEmpty() ? tr("Computer's hand") : tr("%1's hand").arg(narrator_.other_name());
    case TablePart::deck: return tr("Press to draw when it is your draw");
    case TablePart::last_trick: return tr("Key L shows it on the table");
    case TablePart::slot1:
    case TablePart::slot2:
    case TablePart::slot3: {
        // The hinted card carries the hint's reason, so the ear gets what
        // the eye reads beside the ring.
        const QString press = tr("Press to play this card");
        const QString why = view_->hint_reason();
        // KeyboardPlay takes the mark's box from the same card_box() call as box() does, so plain
        // equality finds the hinted card. If one of them changes its geometry, the hint's reason
        // is no longer read.
        if (why.isEmpty() || view_->mark() != box(part)) return press;
        return why + QStringLiteral(". ") + press;
    }
    default: return {};
    }
}

bool AccessibleTable::enabled(TablePart part) const {
    // Only the three slots and the deck can be disabled, each when the round awaits something
    // else; a slot must also hold a card.
    if (part == TablePart::deck) return game_.awaiting() == Awaiting::deck;
    if (is_slot(part)) return game_.awaiting() == Awaiting::card && game_.seen().card_at(slot_of(part) - 1) != 0;
    return true;
}

bool AccessibleTable::focused(TablePart part) const {
    return is_slot(part) && keys_.ring_shown() && keys_.focus_slot() == slot_of(part);
}

QRectF AccessibleTable::box(TablePart part) const {
    const Layout l;
    switch (part) {
    case TablePart::status: return GuideSpots::status_box();
    case TablePart::last_trick: return GuideSpots::last_trick_box();
    // The first and the last slot united cover the whole row, so the hand's box stays the same as
    // cards leave it. The player's spots count from 1, the computer's below from 0.
    case TablePart::hand: return l.card_box(l.human_hand_spot(1)).united(l.card_box(l.human_hand_spot(3)));
    case TablePart::computer_hand:
        return l.card_box(l.computer_hand_spot(0)).united(l.card_box(l.computer_hand_spot(2)));
    case TablePart::trump: return l.card_box(l.trump_spot());
    case TablePart::deck: return l.card_box(l.deck_spot());
    case TablePart::computer_card: return l.card_box(l.computer_table_spot());
    case TablePart::player_card: return l.card_box(l.human_table_spot());
    // The layout gives only a point for the points text, taken here as the top left corner of a
    // fixed 60 by 16 box.
    case TablePart::player_points: return {l.points_spot(TableSeats::you), QSizeF(60, 16)};
    case TablePart::computer_points: return {l.points_spot(TableSeats::across), QSizeF(60, 16)};
    case TablePart::slot1:
    case TablePart::slot2:
    case TablePart::slot3: return l.card_box(l.human_hand_spot(slot_of(part)));
    }
    return {};
}

void AccessibleTable::press(TablePart part) {
    if (part == TablePart::deck) game_.act(Action::draw());
    else if (is_slot(part)) game_.act(Action::play(slot_of(part)));
}

// These must match the keys KeyboardPlay acts on: the digit of the slot, and D to draw.
QString AccessibleTable::key_binding(TablePart part) const {
    if (part == TablePart::deck) return QStringLiteral("D");
    if (is_slot(part)) return QString::number(slot_of(part));
    return {};
}

AccessibleTable::Seen AccessibleTable::look() const {
    Seen s;
    s.parts = table_parts();
    s.held = hand_slots();
    // Each part is recorded, also one not shown now, so the array index is the TablePart value
    // itself.
    for (int i = 0; i < kParts; ++i) {
        s.names[static_cast<std::size_t>(i)] = name(static_cast<TablePart>(i));
        s.enabled[static_cast<std::size_t>(i)] = enabled(static_cast<TablePart>(i));
    }
    return s;
}

void AccessibleTable::refresh() {
    const Seen now = look();
    // The snapshot is replaced before the check for a listener, so a reader that starts later is
    // not told of old changes.
    const Seen before = std::exchange(seen_, now);
    if (!listening()) return;
    // Asked for only once someone listens, because the request can make the interfaces.
    TableViewInterface* v = interface_for(view_->widget());
    if (!v) return;
    // Changes of structure go out before names and states. When the card in slot 2 is played, the
    // hand goes from slots 1, 2, 3 to 1, 3: the hand is reported as reordered, then slot 2's new
    // name.
    if (now.parts != before.parts) {
        QAccessibleEvent e(v, QAccessible::ObjectReorder);
        send(e);
    }
    if (now.held != before.held) {
        QAccessibleEvent e(v->part(TablePart::hand), QAccessible::ObjectReorder);
        send(e);
    }
    for (int i = 0; i < kParts; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PartInterface* p = v->part(static_cast<TablePart>(i));
        if (now.names[k] != before.names[k]) {
            QAccessibleEvent e(p, QAccessible::NameChanged);
            send(e);
        }
        if (now.enabled[k] != before.enabled[k]) {
            QAccessible::State changed;
            // The event's state marks which flags changed, not their new value; the reader gets
            // that from state().
            changed.disabled = true;
            QAccessibleStateChangeEvent e(p, changed);
            send(e);
        }
    }
}

bool AccessibleTable::listening() const { return sink_ || QAccessible::isActive(); }

void AccessibleTable::send(QAccessibleEvent& event) const {
    // A sink replaces Qt's channel and does not add to it. The events are locals of the senders,
    // so a sink must not keep the reference.
    if (sink_) sink_(event);
    else QAccessible::updateAccessibility(&event);
}

void AccessibleTable::status_changed() {
    // The name change goes out before the show event. A status with the same words as before
    // changes no name, so the show event is what gets it spoken again.
    refresh();
    // The status is a notification: a screen reader says it each time it shows.
    if (!listening()) return;
    if (TableViewInterface* v = interface_for(view_->widget())) {
        QAccessibleEvent shown(v->part(TablePart::status), QAccessible::ObjectShow);
        send(shown);
    }
}

void AccessibleTable::focus_moved(int slot) {
    if (!listening()) return;
    TableViewInterface* v = interface_for(view_->widget());
    // KeyboardPlay sets its key and hint flags before it emits, so the ring's state is already the
    // new one here. On the intro the ring is hidden and nothing is sent.
    if (!v || !keys_.ring_shown()) return;
    QAccessibleEvent e(v->part(slot_part(slot)), QAccessible::Focus);
    send(e);
}

}  // namespace velvaro
