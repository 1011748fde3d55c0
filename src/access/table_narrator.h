#pragma once
// Tells the round in words as it is played, for a player who listens rather
// than looks: "Computer plays King of Cups", "You take the hand, 14 points",
// "Draw a card". Lines that come in one go (the computer's card and the
// player's turn right after it) are said together, once the event loop turns.
// The table's status line shows the same words, so there is one source for
// what the table tells. It learns the round from the player's side's
// messages, as the table shows them, and the table's waits: never a card
// the player may not see.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "table/table_seats.h"
#include "play/messages.h"
#include "play/round_observer.h"

namespace velvaro {

class TableNarrator : public QObject, public RoundObserver {
    Q_OBJECT
public:
    explicit TableNarrator(QObject* parent = nullptr);

    // The last thing said: what the table's status shows.
    const QString& status() const { return status_; }
    // The hand taken last in this round, as it lay on the table.
    struct LastTrick {
        int human_card = 0;
        int computer_card = 0;
        Seat winner = TableSeats::you;
        int points = 0;  // what the hand was worth to its winner
    };
    const std::optional<LastTrick>& last_trick() const { return last_trick_; }
    // The last hand in full, for the ear: both cards by name and who took
    // it; "No hand has been taken yet." before the first.
    QString last_trick_line() const;
    // The same, short, for the eye that sees the two cards.
    QString last_trick_caption() const;
    // Says the last hand (the L key).
    void say_last_trick();

    // The language changed: the status is said again in the new one.
    void retranslate();

    // The table waits for the player.
    void wait(WaitFor what) override;
    // The table shows the player's side's next message.
    void show(const ToSeat& message);
    // Something else the player should hear (the connection of an online
    // match), worded again in another language by line itself.
    // While the table waits for the player, the question is said again
    // after the line, so that it still says what is asked.
    void announce(std::function<QString()> line);
    // A line that stays before every status until cleared (the other
    // player's connection lost): the round's next lines do not push it out.
    void set_standing(std::function<QString()> line);
    void clear_standing();
    // Drops what was told and not yet shown: the hands of a round shown
    // again at once are not said in one breath before the player's turn.
    void forget_pending() { pending_.clear(); }

    // Online: the other player's name, said where the computer would be
    // ("Ann plays King of Cups."); empty, the computer's own lines.
    void set_other_name(const QString& name) { other_ = name; }
    const QString& other_name() const { return other_; }

signals:
    // A new status, to be spoken.
    void status_changed(const QString& status);

private:
    // A line is kept as how to word it, so that it can be worded again in
    // another language.
    using Line = std::function<QString()>;
    void tell(Line line);
    void publish();
    QString joined(const std::vector<Line>& lines) const;

    Line standing_;
    std::vector<Line> pending_;
    std::vector<Line> shown_;
    QString status_;
    void dealt(const to_seat::Deal& m);
    void played(const to_seat::Played& m);
    void trick_taken(const to_seat::TrickWon& m);
    void drawn(const to_seat::Drawn& m);
    void round_over(const to_seat::RoundEnd& m);

    // Of the round, only what its words need: the cards of the trick in
    // play, by seat, and the points told last. The table's own view of the
    // round is folded once, by the table.
    PerSeat<int> trick_{};
    Pair points_;
    std::optional<LastTrick> last_trick_;
    bool computer_card_down_ = false;
    bool publish_queued_ = false;
    // The card or the draw the table waits for, until a message shows.
    std::optional<WaitFor> asked_;
    QString other_;
};

}  // namespace velvaro
