#pragma once
// The desktop game's seat at a network referee: one WebSocket to
// velvaro-server, spoken in the seat protocol, on Qt's event loop (nothing
// here waits or blocks). It says hello, opens a friend's match or joins one
// by its code, hands the table its side's round messages, and sends the
// player's cards and `next`. When the connection drops it comes back with
// its token, again and again with a growing pause, and whatever it missed
// meanwhile is made again from the referee's `state`, so the table shows
// every message as if nothing had happened. A seat another window took
// (the server says so as it closes) is not dialled again until the player
// asks for it back here: two windows would otherwise take it in turns.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtWebSockets/QWebSocket>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "play/received_match.h"
#include "round/remote_side.h"

namespace velvaro {

class RemoteSeat : public QObject, public RemoteSide {
    Q_OBJECT
public:
    // How the connection is, as the table tells the player.
    enum class Link : std::uint8_t {
        idle,
        connecting,
        waiting_for_friend,
        playing,
        reconnecting,
        closed,
        taken_elsewhere
    };

    // The pauses before each try to come back: first, doubled each time up to most.
    struct Retry {
        int first_ms = 500;
        int most_ms = 4000;
    };

    RemoteSeat(QUrl server, QString name, QObject* parent = nullptr);
    ~RemoteSeat() override;

    void set_retry(Retry retry) { retry_ = retry; }

    // Opens a friend's match: created() gives the code to pass on.
    void create_friend();
    // Takes the empty seat of a friend's match.
    void join(const QString& code);
    // Takes back a seat held before the game was started again, with its
    // token and the players' names: the referee's state gives the rest.
    // The round's messages as this game was told them before it stopped
    // (round_told() then), when kept: the round is shown from them as it
    // was, and only what came after is made again from the state.
    void resume(const std::string& token, const std::string& you, const std::string& other,
                std::vector<ToSeat> told = {});
    // Gives the match up and closes the connection.
    void leave();
    // Closes the connection of a match that is over: nothing more to say.
    void close();
    // Takes back, with the token, a seat another window took (the link is
    // taken_elsewhere): that window is then the one let go.
    void take_back();
    // Closes the socket as a network failure would (for tests and the
    // drills): the seat comes back by itself.
    void drop_connection();

    Link link() const { return link_; }
    const QUrl& server() const { return server_; }
    const QString& code() const { return code_; }
    const ReceivedMatch& received() const { return received_; }
    // The round in play's messages as told, from its deal: what a game
    // started again needs to show it as it was (the state does not say
    // which cards this side drew when).
    const std::vector<ToSeat>& round_told() const { return round_told_; }
    // The referee has said the match is over.
    bool match_over() const { return ended_; }
    // When the clock of the last turn told to this side runs out, counted
    // from when the turn came (the table may show it later).
    const QDeadlineTimer& turn_deadline() const { return turn_deadline_; }

    // RemoteSide.
    std::deque<ToSeat>& inbox() override { return inbox_; }
    bool catching_up() const override { return pushed_ - inbox_.size() < replayed_until_; }
    void play(int card) override;
    void next() override;
    std::string name_you() const override;
    std::string name_other() const override;
    const std::vector<to_seat::RoundSummary>& finished_rounds() const override { return received_.finished_rounds(); }

    // Whether a text is a server address the seat can use: ws://HOST:PORT/ws,
    // or wss://HOST[:PORT]/ws through TLS.
    static bool usable_address(const QUrl& url);

signals:
    // A friend's match is open: the friend types this code.
    void created(const QString& code);
    // The referee gave the seat its token (a secret): whoever keeps it can
    // take the seat back after the game is started again.
    void token_given(const std::string& token);
    // Both players are in: the first round is being dealt.
    void match_started();
    // A deal or this side's draw was told: round_told() holds something a
    // state cannot give again.
    void round_told_grew();
    // The seat could not be taken (a wrong address, nobody answering, a
    // wrong code, a full match, another version): said in a sentence, and
    // the connection is closed.
    void failed(const QString& sentence);
    void link_changed(velvaro::RemoteSeat::Link link);
    // Another window took this seat with its token: this one is not dialled
    // again (take_back() asks for it here).
    void taken_elsewhere();
    void other_left();
    void other_back();
    // The referee refused something during the match (it never ends one).
    void refused(const QString& sentence);
    // The match is over: won or lost; given_up when no round decided it (a
    // player left it, or stayed away longer than the referee waits).
    void match_ended(bool won, bool given_up);

private:
    void open_socket();
    void connected();
    void text_received(const QString& text);
    void disconnected();
    void send(const FromSeat& message);
    void take(const ToSeat& message);
    void taken_for_table(const ToSeat& message);
    void fail(const QString& sentence);
    // The connection just closed was ended because another window took the seat.
    bool taken_by_another_window() const;
    void set_link(Link link);
    QString address_text() const;

    QUrl server_;
    QString name_;
    Retry retry_;
    QWebSocket socket_;
    QTimer retry_timer_;
    int next_retry_ms_ = 0;
    Link link_ = Link::idle;
    enum class Intent : std::uint8_t { none, create, join } intent_ = Intent::none;
    QString join_code_;
    std::optional<std::string> token_;
    QString code_;
    ReceivedMatch received_;
    std::vector<ToSeat> round_told_;
    // Kept by the game before it stopped, waiting for the referee's state.
    std::vector<ToSeat> kept_round_;
    std::deque<ToSeat> inbox_;
    // Messages put in the inbox so far, and how many of the first were made
    // again (kept or missed) when the seat came back.
    std::size_t pushed_ = 0;
    std::size_t replayed_until_ = 0;
    // The player's card sent and not yet heard back: sent again after a
    // drop that may have lost it.
    std::optional<int> unconfirmed_play_;
    bool next_unconfirmed_ = false;
    bool closing_ = false;  // the connection is ended on purpose
    // This connection holds the seat: a new one's welcome came, or the
    // referee's state for a seat taken back with its token.
    bool token_resumed_ = false;
    bool ended_ = false;  // the referee said the match is over
    QDeadlineTimer turn_deadline_{QDeadlineTimer::Forever};
};

}  // namespace velvaro
