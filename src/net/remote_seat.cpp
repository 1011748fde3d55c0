#include "net/remote_seat.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <variant>

#include "play/codec.h"

namespace velvaro {

namespace {

// The TLS of wss://: the certificate authorities the system trusts, and
// those of the PEM file that SSL_CERT_FILE names (as OpenSSL's own
// programs read it), for a server whose certificate a private authority signed.
QSslConfiguration seat_tls() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    if (file.isEmpty()) return tls;
    const QList<QSslCertificate> more = QSslCertificate::fromPath(file, QSsl::Pem);
    if (!more.isEmpty()) tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + more);
    return tls;
}

}  // namespace

RemoteSeat::RemoteSeat(QUrl server, QString name, QObject* parent)
    : QObject(parent), server_(std::move(server)), name_(std::move(name)) {
    retry_timer_.setSingleShot(true);
    socket_.setSslConfiguration(seat_tls());
    connect(&retry_timer_, &QTimer::timeout, this, &RemoteSeat::open_socket);
    connect(&socket_, &QWebSocket::connected, this, &RemoteSeat::connected);
    connect(&socket_, &QWebSocket::textMessageReceived, this, &RemoteSeat::text_received);
    connect(&socket_, &QWebSocket::disconnected, this, &RemoteSeat::disconnected);
}

RemoteSeat::~RemoteSeat() {
    closing_ = true;
    // Disconnected before the abort, since aborting can emit disconnected() into an object that is
    // being destroyed.
    socket_.disconnect(this);
    socket_.abort();
}

bool RemoteSeat::usable_address(const QUrl& url) {
    // wss:// is TLS, its certificate checked by Qt; its port may go unsaid (443).
    const bool tls = url.scheme() == QLatin1String("wss");
    return url.isValid() && (url.scheme() == QLatin1String("ws") || tls) && !url.host().isEmpty() &&
           (url.port() > 0 || (tls && url.port() == -1));
}

QString RemoteSeat::address_text() const {
    return server_.port() > 0 ? QStringLiteral("%1:%2").arg(server_.host()).arg(server_.port()) : server_.toString();
}

void RemoteSeat::set_link(Link link) {
    if (link_ == link) return;
    link_ = link;
    emit link_changed(link);
}

void RemoteSeat::create_friend() {
    intent_ = Intent::create;
    open_socket();
}

void RemoteSeat::join(const QString& code) {
    intent_ = Intent::join;
    join_code_ = code.trimmed();
    open_socket();
}

void RemoteSeat::resume(const std::string& token, const std::string& you, const std::string& other,
                        std::vector<ToSeat> told) {
    intent_ = Intent::none;
    token_ = token;
    kept_round_ = std::move(told);
    received_.expect_names(you, other);
    open_socket();
}

void RemoteSeat::open_socket() {
    if (!usable_address(server_)) {
        // Said once the caller is listening, as every other failure is.
        QTimer::singleShot(0, this, [this] {
            fail(tr("\"%1\" is not a server address: write it as ws://HOST:PORT/ws, for example "
                    "ws://192.168.1.20:8473/ws.")
                     .arg(server_.toString()));
        });
        return;
    }
    // fail() and leave() set this; left true, it would make disconnected() ignore the next drop.
    closing_ = false;
    // During retries the link stays reconnecting, because take() reads it to tell a return from a
    // first start.
    if (link_ != Link::reconnecting) set_link(Link::connecting);
    socket_.open(server_);
}

void RemoteSeat::connected() {
    // A new connection's seat is taken only once the referee says so.
    token_resumed_ = false;
    from_seat::Hello hello;
    if (!name_.isEmpty()) hello.name = name_.toStdString();
    hello.token = token_;
    send(hello);
}

void RemoteSeat::send(const FromSeat& message) {
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.sendTextMessage(QString::fromStdString(encode(message)));
}

void RemoteSeat::play(int card) {
    unconfirmed_play_ = card;
    send(from_seat::Play{card});
}

void RemoteSeat::next() {
    next_unconfirmed_ = true;
    send(from_seat::Next{});
}

void RemoteSeat::leave() {
    send(from_seat::Leave{});
    // Written out now: the game may be quitting right after.
    socket_.flush();
    // Set before close(), so that the disconnection it causes starts no retry.
    closing_ = true;
    retry_timer_.stop();
    socket_.close();
    set_link(Link::closed);
}

void RemoteSeat::close() {
    closing_ = true;
    retry_timer_.stop();
    socket_.close();
    set_link(Link::closed);
}

void RemoteSeat::take_back() {
    if (link_ != Link::taken_elsewhere || !token_) return;
    // Shown as a seat coming back: what the other window played is made again.
    set_link(Link::reconnecting);
    next_retry_ms_ = 0;
    open_socket();
}

void RemoteSeat::drop_connection() { socket_.abort(); }

bool RemoteSeat::taken_by_another_window() const {
    // The server's words as it lets go of a seat taken from a new connection.
    return socket_.closeCode() == QWebSocketProtocol::CloseCodeGoingAway &&
           socket_.closeReason().contains(QLatin1String("taken"), Qt::CaseInsensitive);
}

std::string RemoteSeat::name_you() const {
    return received_.name_you().empty() ? name_.toStdString() : received_.name_you();
}

std::string RemoteSeat::name_other() const {
    return received_.name_other().empty() ? tr("Friend").toStdString() : received_.name_other();
}

void RemoteSeat::fail(const QString& sentence) {
    // Must precede the abort: disconnected() would otherwise take it for a drop, and either retry
    // or fail a second time.
    closing_ = true;
    intent_ = Intent::none;
    retry_timer_.stop();
    socket_.abort();
    set_link(Link::closed);
    emit failed(sentence);
}

void RemoteSeat::disconnected() {
    if (closing_) return;
    if (!token_) {
        // The seat was never taken: nothing to come back to.
        const auto error = socket_.error();
        if (error == QAbstractSocket::ConnectionRefusedError)
            fail(tr("Nobody answers at %1: is the server running there, on that port?").arg(address_text()));
        else if (error == QAbstractSocket::HostNotFoundError)
            fail(tr("No computer is known by the name %1.").arg(server_.host()));
        else fail(tr("The server at %1 could not be reached: %2").arg(address_text(), socket_.errorString()));
        return;
    }
    if (taken_by_another_window()) {
        closing_ = true;
        retry_timer_.stop();
        // What this window sent last is that window's to play now.
        unconfirmed_play_.reset();
        next_unconfirmed_ = false;
        set_link(Link::taken_elsewhere);
        emit taken_elsewhere();
        return;
    }
    set_link(Link::reconnecting);
    retry_timer_.start(next_retry_ms_);
    next_retry_ms_ = next_retry_ms_ == 0 ? retry_.first_ms : std::min(retry_.most_ms, next_retry_ms_ * 2);
}

void RemoteSeat::text_received(const QString& text) {
    const Decoded<ToSeat> decoded = decode_to_seat(text.toStdString());
    // A message this seat cannot read is left aside: the referee's next ones still count.
    if (decoded) take(*decoded.message);
}

void RemoteSeat::take(const ToSeat& message) {
    if (const auto* welcome = std::get_if<to_seat::Welcome>(&message)) {
        const bool resuming = token_.has_value();
        token_ = welcome->token;
        if (resuming) return;
        token_resumed_ = true;
        next_retry_ms_ = 0;
        emit token_given(welcome->token);
        if (intent_ == Intent::create) send(from_seat::Create{"friend"});
        if (intent_ == Intent::join) send(from_seat::Join{join_code_.toStdString()});
        return;
    }
    if (const auto* made = std::get_if<to_seat::Created>(&message)) {
        const bool first = code_.isEmpty();
        code_ = QString::fromStdString(made->code);
        set_link(Link::waiting_for_friend);
        if (first) emit created(code_);
        return;
    }
    if (const auto* state = std::get_if<to_seat::State>(&message)) {
        const bool was_away = link_ == Link::reconnecting;
        set_link(Link::playing);
        token_resumed_ = true;
        next_retry_ms_ = 0;
        // The round as this game was told it before it stopped, when it is
        // the referee's round still: shown as it was, from its real deal.
        if (!kept_round_.empty() && !received_.round().dealt()) {
            const auto* deal = std::get_if<to_seat::Deal>(&kept_round_.front());
            if (deal && deal->round == state->round) {
                if (!received_.match_started())
                    taken_for_table(
                        to_seat::MatchStart{state->match, received_.name_you(), received_.name_other(), deal->leader});
                for (const ToSeat& m : kept_round_) taken_for_table(m);
            }
        }
        kept_round_.clear();
        for (const ToSeat& m : received_.missed(*state)) taken_for_table(m);
        replayed_until_ = pushed_;
        received_.apply(*state);
        // What the drop may have lost on its way to the referee goes again.
        if (unconfirmed_play_ && state->turn == Who::you) send(from_seat::Play{*unconfirmed_play_});
        if (next_unconfirmed_ && received_.round_ended() && !state->turn) send(from_seat::Next{});
        if (!was_away) emit match_started();
        return;
    }
    if (const auto* error = std::get_if<to_seat::Error>(&message)) {
        const QString said = QString::fromStdString(error->message);
        switch (error->code) {
        case ErrorCode::bad_code:
            return fail(tr("No match waits with the code %1: check it with your friend.").arg(join_code_));
        case ErrorCode::match_full:
            if (!received_.match_started()) return fail(tr("That match has both its players already."));
            break;
        case ErrorCode::bad_protocol:
            return fail(tr("The server at %1 speaks another version of the game: the two need the same version.")
                            .arg(address_text()));
        case ErrorCode::bad_token:
            token_.reset();
            return fail(tr("The server no longer holds your seat: the match is over."));
        case ErrorCode::unavailable:
            // The server's storage fails for now; nothing of the match is lost.
            if (intent_ != Intent::none && code_.isEmpty() && !received_.match_started())
                return fail(tr("The server cannot save matches just now: try again in a few minutes."));
            if (!token_resumed_) {
                // The seat is not taken back yet: asked again, with the usual pauses.
                emit refused(
                    tr("The server cannot save the match just now: your seat is taken back as soon as "
                       "it can."));
                socket_.abort();
                return;
            }
            // A move is kept by the server and played once stored: never sent again.
            emit refused(
                tr("The server cannot save the match just now: your move is kept and played as soon as "
                   "it can."));
            return;
        case ErrorCode::rate_limited:
            if (!received_.match_started()) return fail(tr("Too many tries: wait a minute and try again."));
            break;
        default: break;
        }
        // Refused during the match: the round goes on as it was.
        if (error->code == ErrorCode::not_your_turn || error->code == ErrorCode::illegal_card)
            unconfirmed_play_.reset();
        emit refused(said);
        return;
    }
    if (std::holds_alternative<to_seat::OtherLeft>(message)) return emit other_left();
    if (std::holds_alternative<to_seat::OtherBack>(message)) return emit other_back();
    if (std::holds_alternative<to_seat::Pong>(message)) return;
    if (const auto* start = std::get_if<to_seat::MatchStart>(&message)) {
        received_.apply(*start);
        ended_ = false;
        set_link(Link::playing);
        emit match_started();
        return;
    }
    if (const auto* end = std::get_if<to_seat::MatchEnd>(&message)) {
        received_.apply(*end);
        ended_ = true;
        // Decided by its rounds when one side has taken two; else given up.
        int taken[2] = {0, 0};
        for (const auto& r : received_.finished_rounds())
            if (r.result != to_seat::Outcome::draw) ++taken[r.result == to_seat::Outcome::you ? 0 : 1];
        emit match_ended(end->winner == Who::you, taken[0] < 2 && taken[1] < 2);
        return;
    }
    if (const auto* turn = std::get_if<to_seat::Turn>(&message))
        turn_deadline_ = turn->clock_ms ? QDeadlineTimer(std::max<std::int64_t>(0, *turn->clock_ms))
                                        : QDeadlineTimer(QDeadlineTimer::Forever);
    // A turn told again to a seat that came back is the one it has.
    if (std::holds_alternative<to_seat::Turn>(message) && received_.turn_pending()) return;
    taken_for_table(message);
}

void RemoteSeat::taken_for_table(const ToSeat& message) {
    // A message that does not fit the round would stop the table: left aside.
    if (!received_.apply(message)) return;
    if (const auto* p = std::get_if<to_seat::Played>(&message); p && p->by == Who::you) {
        unconfirmed_play_.reset();
        turn_deadline_ = QDeadlineTimer(QDeadlineTimer::Forever);
    }
    if (std::holds_alternative<to_seat::Deal>(message)) next_unconfirmed_ = false;
    // The match's start only names the players; the table shows the rest.
    if (std::holds_alternative<to_seat::MatchStart>(message)) return;
    if (std::holds_alternative<to_seat::Deal>(message)) round_told_.clear();
    ToSeat told = message;
    // A turn kept is a turn past: its clock is gone.
    if (auto* turn = std::get_if<to_seat::Turn>(&told)) turn->clock_ms.reset();
    round_told_.push_back(std::move(told));
    const auto* drawn = std::get_if<to_seat::Drawn>(&message);
    if (std::holds_alternative<to_seat::Deal>(message) || (drawn && drawn->by == Who::you)) emit round_told_grew();
    inbox_.push_back(message);
    ++pushed_;
    if (arrived) arrived();
}

}  // namespace velvaro
