#pragma once
// The card's rustle as the table shows each card played, from the start of
// the sound every time. It listens to the round as the table shows it, so
// the table's driver knows nothing of sounds.
#include <QObject>

#include "options/media_device.h"
#include "round/game.h"

namespace velvaro {

class CardSound : public QObject {
    Q_OBJECT
public:
    // game and device outlive this object, the game's child.
    CardSound(Game& game, MediaDevice& device) : QObject(&game), device_(device) {
        connect(&game, &Game::shown, this, [this](const ToSeat& message) {
            if (!std::holds_alternative<to_seat::Played>(message)) return;
            device_.play();
            device_.set_from(0);
        });
    }

private:
    MediaDevice& device_;
};

}  // namespace velvaro
