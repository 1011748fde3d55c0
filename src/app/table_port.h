#pragma once
// The table's round as access sees it: the game's round driver behind the
// small interface the keyboard and the screen reader use.
#include "access/player_table.h"
#include "round/game.h"

namespace velvaro {

class GameTable : public PlayerTable {
public:
    explicit GameTable(Game& game) : PlayerTable(&game), game_(game) {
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

}  // namespace velvaro
