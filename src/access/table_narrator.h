#pragma once
// Tells the round in words as it is played, for a player who listens rather
// than looks: "Computer plays King of Cups", "You take the hand, 14 points",
// "Draw a card". Lines that come in one go (the computer's card and the
// player's turn right after it) are said together, once the event loop turns.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "round/round_observer.h"

namespace velvaro {

class TableNarrator : public QObject, public RoundObserver {
    Q_OBJECT
public:
    explicit TableNarrator(QObject* parent = nullptr);

    // The last thing said: what the table's status shows.
    const QString& status() const { return status_; }
    // The language changed: the status is said again in it, at once.
    void retranslate();

    void deal(int round, const Deck& deck, Side opener) override;
    void wait(WaitFor what) override;
    void play(Side side, int slot, int card, std::array<int, 3> hand) override;
    void hand_won(int hand, Side winner, std::array<int, 3> points) override;
    void draw(Side side, int slot, int card) override;
    void round_end(std::array<int, 3> points) override;

signals:
    // A new status, to be spoken.
    void status_changed(const QString& status);

private:
    // A line is kept as the way to word it, so that a language switch can
    // word the status again.
    using Line = std::function<QString()>;
    void tell(Line line);
    void publish();
    static QString joined(const std::vector<Line>& lines);

    std::vector<Line> pending_;
    std::vector<Line> said_;  // the lines of the status
    QString status_;
    std::array<int, 3> points_{};
    bool computer_card_down_ = false;
    bool publish_queued_ = false;
};

}  // namespace velvaro
