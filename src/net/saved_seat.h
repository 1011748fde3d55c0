#pragma once
// The seat of an online match kept on disk, so that a game killed or closed
// in the middle of a match can take its seat back when it starts again: the
// server, the seat's resume token and the two players' names (the referee's
// `state` does not repeat them). The token is a secret that takes the seat:
// it lives in a file of its own, never in velvaro.ini, written whole and
// readable by its owner alone.
//
// It also says which round's end the game last counted in the player's
// statistics: a game stopped on the score screen and started again is told
// that round once more by the referee, and must not count it twice.
#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace velvaro {

struct SavedSeat {
    QUrl server;
    std::string token;
    std::string you, other;
    // The last round of the match whose end this game counted in the
    // statistics; 0 before the first. Rounds are numbered on through a
    // match, and a new match of the same seats starts again at 1 after a
    // deciding round numbered 2 or more, so this equals a round's number
    // only when it is that very round.
    int counted = 0;
    // The round in play's messages as the seat was told them, each as the
    // referee wrote it, from its deal: the round is shown again as it was.
    std::vector<std::string> round;
    bool operator==(const SavedSeat&) const = default;
};

// The file's bytes, and back; anything else (a damaged file, a token that
// is not the referee's hex) reads as no seat. A file without "counted" (an
// older game's) or with anything but a round number there has counted none;
// one without "round", or with anything but a list of texts there, keeps no
// round's messages.
QByteArray saved_seat_json(const SavedSeat& seat);
std::optional<SavedSeat> parse_saved_seat(const QByteArray& bytes);

class SavedSeatFile {
public:
    explicit SavedSeatFile(QString path) : path_(std::move(path)) {}

    std::optional<SavedSeat> load() const;
    // Replaces the file whole, mode 0600; the reason when it could not.
    std::optional<std::string> save(const SavedSeat& seat) const;
    void forget() const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace velvaro
