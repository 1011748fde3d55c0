#pragma once
// A match against a person through a server: the seat at the server, the
// table playing its side, and what the player is told of the connection
// (the code to pass on, a line lost and back, the other player gone and
// back), on the table's status, which the screen reader hears, and in the
// window's message.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "net/remote_seat.h"
#include "net/saved_seat.h"
#include <optional>

namespace velvaro {

class Game;
class TableNarrator;
class TraceWriter;
class TableWindow;

struct OnlineConfig {
    QUrl server;
    QString name;
    bool create = false;  // a new friend's match; else join by code
    QString code;
    bool print_code = false;  // the code goes to stdout too, for scripts
    // Set: the seat held before the game was started again, taken back.
    std::optional<SavedSeat> resume;
    // Not empty: where the seat is kept while the match lasts, to resume it.
    QString seat_file;
};

class OnlinePlay : public QObject {
    Q_OBJECT
public:
    OnlinePlay(OnlineConfig config, Game& game, TableNarrator& narrator, TableWindow& window, TraceWriter* trace,
               QObject* parent = nullptr);
    ~OnlinePlay() override;

    // Connects and opens or joins the match; the table plays it from its next round.
    void start();
    RemoteSeat& seat() { return *seat_; }
    // The player is ready for the next round: the other may not be yet.
    void wait_for_other();
    // Gives the match up: the server is told, and the kept seat forgotten.
    void leave();
    // The match is over: the kept seat is forgotten and the connection closed.
    void finish();
    // Takes the seat back from the window that took it (taken_elsewhere()).
    void take_back();
    // Another window of this player's plays the seat now.
    bool seat_elsewhere() const { return seat_->link() == RemoteSeat::Link::taken_elsewhere; }
    // The other player's name, once the match has started.
    QString other_name() const;

    // Whether this game has counted the end of this round of the match in
    // the statistics already, perhaps before it was stopped and started
    // again: the referee's state then shows that round's end once more.
    bool counted(int round) const { return round == counted_; }
    // The round's end is counted: kept with the seat, so that a game
    // started again does not count it again.
    void note_counted(int round);
    // The time left for the player's card, while the table waits for it
    // and the referee's clock runs; empty otherwise.
    QString clock_text() const;

signals:
    // The seat could not be taken: the sentence says why.
    void failed(const QString& sentence);
    // The match ended before a round decided it: the other player left it
    // (won), or this seat was given up (lost).
    void given_up(bool won);
    // Another window took the seat with its token: this one waits, and
    // takes it back only when asked (take_back()).
    void taken_elsewhere();

private:
    void tell(const QString& line);
    // The table shows the referee's message: the player's clock starts or stops.
    void shown(const ToSeat& message);
    // Each second of the clock: shown once it runs low.
    void clock_tick();
    void keep_seat(const std::string& token);

    OnlineConfig config_;
    Game& game_;
    TableNarrator& narrator_;
    TableWindow& window_;
    TraceWriter* trace_;
    std::unique_ptr<RemoteSeat> seat_;
    bool lost_ = false;
    bool started_ = false;  // the match has started while this game played it
    std::string token_;
    int counted_ = 0;
    // The player's clock, from the turn the table shows.
    QDeadlineTimer clock_{QDeadlineTimer::Forever};
    bool clock_running_ = false;
    QTimer clock_timer_;
};

}  // namespace velvaro
