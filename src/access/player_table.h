#pragma once
// What the keyboard and the screen reader need of the round at the table:
// what it awaits of the player, the one entry for the player's actions, and
// the round as the player's side has seen it, which holds no hidden card. The program hands them the table's round
// through this, so that access knows no round driver.
#include <QObject>

#include "rules/action.h"
#include "play/seen_round.h"

namespace velvaro {

class PlayerTable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual Awaiting awaiting() const = 0;
    // Does what a click at this moment would do, and nothing when a click
    // would do nothing.
    virtual void act(Action action) = 0;
    virtual bool intro_showing() const = 0;
    virtual const SeenRound& seen() const = 0;

signals:
    // The round or what it awaits changed.
    void table_changed();
    void intro_changed(bool showing);
    void table_enabled_changed(bool enabled);
};

}  // namespace velvaro
