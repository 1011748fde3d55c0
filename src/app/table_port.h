/*
 * Three adapters that forward calls to the game, the window or its view. They hold only references
 * and copy nothing, so the wrapped object must outlive its adapter, and each answer is the state
 * at the time of the call.
 */
#pragma once
// The table's round and window as access sees them: the game's round driver
// and the window's table view behind the small interfaces the keyboard and
// the screen reader use.
#include "access/player_table.h"
#include "access/ring_view.h"
#include "access/table_widget.h"
#include "round/game.h"
#include "ui/table_view.h"
#include "ui/table_window.h"

namespace velvaro {

class GameTable : public PlayerTable {
public:
    explicit GameTable(Game& game) : PlayerTable(&game), game_(game) {
        // The game's signals are passed on as this object's own, so listeners need to know only
        // PlayerTable.
        connect(&game, &Game::table_changed, this, &PlayerTable::table_changed);
        connect(&game, &Game::intro_changed, this, &PlayerTable::intro_changed);
        connect(&game, &Game::table_enabled_changed, this, &PlayerTable::table_enabled_changed);
    }
    Awaiting awaiting() const override { return game_.awaiting(); }
    void act(Action action) override { game_.act(action); }
    bool intro_showing() const override { return game_.intro_showing(); }
    const SeenRound& seen() const override { return game_.seen(); }

private:
    Game& game_;
};

class WindowRings : public RingView {
public:
    explicit WindowRings(TableWindow& window) : window_(window) {}
    // Both rings are set on each call, empty ones too, so a caller must pass again the ring it
    // wants to keep.
    void show_rings(std::optional<QRectF> mark, std::optional<QRectF> focus_ring) override {
        window_.view().set_mark(mark);
        window_.view().set_focus_ring(focus_ring);
    }
    void take_focus() override { window_.view().setFocus(); }
    // False also when the window has no focus widget at all, not only when the view has the focus.
    bool focus_elsewhere() const override {
        const QWidget* focus = window_.focusWidget();
        return focus && focus != &window_.view();
    }

private:
    TableWindow& window_;
};

class WindowTableWidget : public TableWidget {
public:
    explicit WindowTableWidget(TableView& view) : view_(view) {}
    QWidget& widget() const override { return view_; }
    QRectF to_widget(const QRectF& logical) const override { return view_.to_widget(logical); }
    std::optional<QRectF> mark() const override { return view_.mark(); }
    // Read from the guides that TableGuide::refresh() fills, where a reason is set only while a
    // card is awaited.
    QString hint_reason() const override { return view_.guides().hint_reason; }

private:
    TableView& view_;
};

}  // namespace velvaro
