#include "app/online_play.h"

#include <cstdio>

#include "access/table_narrator.h"
#include "net/invitation.h"
#include "play/codec.h"
#include "table/card_names.h"
#include "play/trace_writer.h"
#include "round/game.h"
#include "ui/table_window.h"

namespace velvaro {

OnlinePlay::OnlinePlay(OnlineConfig config, Game& game, TableNarrator& narrator, TableWindow& window,
                       TraceWriter* trace, QObject* parent)
    : QObject(parent), config_(std::move(config)), game_(game), narrator_(narrator), window_(window), trace_(trace),
      seat_(std::make_unique<RemoteSeat>(config_.server, config_.name)) {
    RemoteSeat& s = *seat_;
    connect(&s, &RemoteSeat::created, this, [this](const QString& code) {
        if (config_.print_code) {
            std::printf("%s\n", qPrintable(code));
            std::fflush(stdout);
        }
        // The link comes last, so that no stop is taken for part of it.
        tell(tr("Waiting for your friend, who joins with the code %1 or by this link, which a browser opens "
                "too: %2")
                 .arg(code, invitation_link(config_.server, code)));
    });
    connect(&s, &RemoteSeat::token_given, this, &OnlinePlay::keep_seat);
    // What the referee's state cannot give again (the deal, this side's
    // draws) is kept as it comes.
    connect(&s, &RemoteSeat::round_told_grew, this, [this] {
        if (!token_.empty()) keep_seat(token_);
    });
    connect(&s, &RemoteSeat::match_started, this, [this] {
        if (trace_) trace_->set_players(seat_->name_you(), seat_->name_other());
        narrator_.set_other_name(other_name());
        // Kept again with the names, which the referee says only once.
        if (!token_.empty()) keep_seat(token_);
        // The word that this side waits for its friend goes: they are here.
        if (config_.create && !config_.resume && !started_)
            tell(tr("%1 has joined: the match begins.").arg(other_name()));
        started_ = true;
    });
    connect(&s, &RemoteSeat::failed, this, [this](const QString& sentence) {
        if (!config_.seat_file.isEmpty()) SavedSeatFile(config_.seat_file).forget();
        game_.set_remote(nullptr);
        window_.show_message(sentence);
        emit failed(sentence);
    });
    connect(&s, &RemoteSeat::link_changed, this, [this](RemoteSeat::Link link) {
        if (link == RemoteSeat::Link::reconnecting && !lost_) {
            lost_ = true;
            // Said before the round's lines until the seat is back.
            narrator_.set_standing([] { return tr("Connection lost. Reconnecting…"); });
            window_.show_message(narrator_.status());
        } else if (link == RemoteSeat::Link::taken_elsewhere) {
            // The kept seat stays: it is the other window's now, and this
            // one's again if the player takes it back.
            lost_ = true;
            narrator_.set_standing([] { return tr("Your seat is being played in another window."); });
            window_.show_message(narrator_.status());
            emit taken_elsewhere();
        } else if (link == RemoteSeat::Link::playing && lost_) {
            lost_ = false;
            narrator_.clear_standing();
            tell(tr("Connected again."));
        }
    });
    connect(&s, &RemoteSeat::other_left, this, [this] {
        const QString other = QString::fromStdString(seat_->name_other());
        // Said before every line of the round until they are back.
        narrator_.set_standing(
            [other] { return tr("%1 has lost the connection: waiting for them to come back.").arg(other); });
        window_.show_message(narrator_.status());
    });
    connect(&s, &RemoteSeat::other_back, this, [this] {
        narrator_.clear_standing();
        tell(tr("%1 is back.").arg(QString::fromStdString(seat_->name_other())));
    });
    connect(&s, &RemoteSeat::match_ended, this, [this](bool won, bool given_up) {
        // Nothing left to take back.
        if (!config_.seat_file.isEmpty()) SavedSeatFile(config_.seat_file).forget();
        if (given_up) emit this->given_up(won);
    });
    connect(&s, &RemoteSeat::refused, this, [this](const QString& said) { window_.show_message(said); });
    connect(&game_, &Game::shown, this, &OnlinePlay::shown);
    clock_timer_.setInterval(1000);
    connect(&clock_timer_, &QTimer::timeout, this, &OnlinePlay::clock_tick);
}

namespace {
// From here on the time left is shown, each second.
constexpr std::int64_t kClockLowMs = 15'000;
}  // namespace

void OnlinePlay::shown(const ToSeat& message) {
    if (!game_.plays_through(seat_.get())) return;
    // The clock of the referee's last turn, from when it came: a turn made
    // again for a seat that came back has none of its own.
    if (std::holds_alternative<to_seat::Turn>(message) && !seat_->turn_deadline().isForever()) {
        clock_ = seat_->turn_deadline();
        clock_running_ = true;
        clock_timer_.start();
        clock_tick();
    } else if (const auto* played = std::get_if<to_seat::Played>(&message); played && played->by == Who::you) {
        clock_running_ = false;
        clock_timer_.stop();
        // Played by the referee: said where the player looks, as well as heard.
        if (played->automatic)
            window_.show_message(tr("Your time ran out: %1 was played for you.").arg(card_name(played->card)));
    }
}

QString OnlinePlay::clock_text() const {
    if (!clock_running_) return {};
    const std::int64_t left = clock_.remainingTime();
    const auto seconds = static_cast<int>((std::max<std::int64_t>(0, left) + 999) / 1000);
    return tr("Time left for your card: %1 s").arg(seconds);
}

void OnlinePlay::clock_tick() {
    if (!clock_running_) return;
    if (clock_.remainingTime() > kClockLowMs) return;
    window_.show_message(clock_text());
}

OnlinePlay::~OnlinePlay() {
    if (game_.plays_through(seat_.get())) game_.set_remote(nullptr);
    narrator_.clear_standing();
    narrator_.set_other_name(QString());
    // The rounds against the computer that follow name no players.
    if (trace_) trace_->set_players({}, {});
}

QString OnlinePlay::other_name() const { return QString::fromStdString(seat_->name_other()); }

void OnlinePlay::keep_seat(const std::string& token) {
    token_ = token;
    // A match that is over is not taken back.
    if (config_.seat_file.isEmpty() || seat_->match_over()) return;
    SavedSeat seat{config_.server, token, seat_->received().name_you(), seat_->received().name_other(), counted_, {}};
    for (const ToSeat& m : seat_->round_told()) seat.round.push_back(encode(m));
    if (const auto why = SavedSeatFile(config_.seat_file).save(seat))
        window_.show_message(tr("The seat could not be kept in %1 (%2): if the game stops, this match cannot be "
                                "taken up again.")
                                 .arg(config_.seat_file, QString::fromStdString(*why)));
}

void OnlinePlay::note_counted(int round) {
    // Set even without a token, so that a later keep_seat writes it. Only the latest round is
    // held: after 3, counted(3) is true and counted(2) false.
    counted_ = round;
    if (!token_.empty()) keep_seat(token_);
}

void OnlinePlay::take_back() {
    seat_->take_back();
    tell(tr("Taking your seat back…"));
}

void OnlinePlay::leave() {
    // Another window plays the seat: its kept seat stays, and the match with it.
    if (seat_elsewhere()) return seat_->close();
    if (!config_.seat_file.isEmpty()) SavedSeatFile(config_.seat_file).forget();
    seat_->leave();
}

void OnlinePlay::finish() {
    if (!config_.seat_file.isEmpty()) SavedSeatFile(config_.seat_file).forget();
    seat_->close();
}

void OnlinePlay::wait_for_other() { tell(tr("Waiting for the other player…")); }

void OnlinePlay::start() {
    game_.set_remote(seat_.get());
    if (config_.resume) {
        token_ = config_.resume->token;
        counted_ = config_.resume->counted;
        std::vector<ToSeat> told;
        for (const std::string& m : config_.resume->round) {
            Decoded<ToSeat> decoded = decode_to_seat(m);
            // A damaged list is no list: the state alone then.
            if (!decoded) {
                told.clear();
                break;
            }
            told.push_back(*decoded.message);
        }
        seat_->resume(config_.resume->token, config_.resume->you, config_.resume->other, std::move(told));
        tell(tr("Taking your seat back…"));
    } else if (config_.create) seat_->create_friend();
    else seat_->join(config_.code);
}

void OnlinePlay::tell(const QString& line) {
    // The line is already translated, so the narrator gets the same words whenever it calls this.
    narrator_.announce([line] { return line; });
    window_.show_message(line);
}

}  // namespace velvaro
