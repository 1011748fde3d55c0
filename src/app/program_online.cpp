// The Network menu: a match against a person through a server, or through
// one this game hosts on a thread of its own. The round against the
// computer is left first; a match that cannot be played, or is given up,
// brings the computer back.
#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTimer>

#include "table/table_seats.h"
#include "app/program.h"
#include "net/invitation.h"
#include "server/embedded_server.h"

namespace velvaro {

namespace {

// The port velvaro-server takes by default: a friend who knows it needs only the host.
constexpr unsigned short kUsualPort = 8473;

// The links to a match hosted here, at each address of this computer a
// friend on the network may reach; this computer's own when it has no other.
QStringList hosted_links(unsigned short port, const QString& code) {
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out << invitation_link(a.toString(), port, code);
    if (out.isEmpty()) out << invitation_link(QStringLiteral("127.0.0.1"), port, code);
    return out;
}

// The seat kept when the game stopped, taken back under its player's name.
OnlineConfig resumed_config(const SavedSeat& seat) {
    OnlineConfig config;
    config.server = seat.server;
    config.name = QString::fromStdString(seat.you);
    config.resume = seat;
    return config;
}

}  // namespace

void Program::ask_network(NetworkDialog::Mode mode) {
    if (network_dialog_) network_dialog_->close();
    auto* dialog = new NetworkDialog(mode, preferences_->player_name(), preferences_->server(), window_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    network_dialog_ = dialog;
    connect(dialog, &NetworkDialog::chosen, this, &Program::network_chosen);
    connect(dialog, &NetworkDialog::cancelled, this, [this] { back_to_computer(QString()); });
    // Shown without a loop of its own: the table goes on meanwhile.
    dialog->open();
}

void Program::network_chosen(const NetworkDialog::Choice& choice) {
    if (choice.name != preferences_->player_name()) preferences_->set_player_name(choice.name);
    OnlineConfig config;
    config.name = choice.name;
    config.create = choice.create;
    config.code = choice.code;
    // The code on stdout too: a script beside the game can pass it on.
    config.print_code = true;
    if (network_dialog_ && network_dialog_->mode() == NetworkDialog::Mode::host) {
        hosted_.reset();
        server::EmbeddedServer::Config hosting;
        hosting.host = "0.0.0.0";
        for (const unsigned short port : {kUsualPort, static_cast<unsigned short>(0)}) {
            hosting.port = port;
            try {
                hosted_ = std::make_unique<server::EmbeddedServer>(hosting);
                break;
            } catch (const std::exception&) {
                // Taken: any free port then.
            }
        }
        if (!hosted_) {
            network_dialog_->show_problem(tr("The game could not start a server on this computer."));
            return;
        }
        config.server = QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(hosted_->port()));
    } else {
        // A link with its code is one match's: the server alone is remembered.
        const Invitation invitation = read_invitation(choice.address);
        const QString server = invitation.server.toString();
        if (server != preferences_->server()) preferences_->set_server(server);
        config.server = invitation.server;
    }
    play_online(config);
}

void Program::after_round_stops(std::function<void()> then) {
    // A game that is closing starts nothing more.
    if (quitting_) return;
    if (!game_->round_running()) {
        then();
        return;
    }
    game_->abort();
    // The round unwinds on the next turn of the event loop; asked again until it has.
    QTimer::singleShot(0, this, [this, then = std::move(then)] { after_round_stops(then); });
}

void Program::play_online(OnlineConfig config) {
    // An older seat still offered goes unanswered: answered later, it would
    // end this match or forget this match's seat.
    if (resume_offer_) {
        QMessageBox* offer = resume_offer_;
        resume_offer_ = nullptr;
        offer->disconnect(this);
        offer->close();
    }
    online_.reset();
    config.seat_file = paths_.seat_file();
    online_ = std::make_unique<OnlinePlay>(config, *game_, narrator_, *window_, trace_.get());
    set_online_controls(true);
    watch_online();
    OnlinePlay& online = *online_;
    RemoteSeat& seat = online.seat();
    connect(&seat, &RemoteSeat::created, this, [this](const QString& code) {
        if (!network_dialog_) return;
        const QUrl server = online_ ? online_->seat().server() : QUrl();
        network_dialog_->show_waiting(code, hosted_ ? hosted_links(hosted_->port(), code)
                                                    : QStringList{invitation_link(server, code)});
    });
    connect(&seat, &RemoteSeat::match_started, this, [this] {
        if (network_dialog_) network_dialog_->accept();
    });
    connect(&online, &OnlinePlay::failed, this, [this](const QString& sentence) {
        if (network_dialog_) network_dialog_->show_problem(sentence);
        back_to_computer(sentence);
    });
    // The round against the computer goes; the table waits for the match's deal.
    after_round_stops([this] {
        if (!online_) return;
        game_->opener = new_game(match_, game_->opener);
        flow_->forget_match();
        online_->start();
        score_->hide();
        game_->activate();
    });
}

void Program::back_to_computer(const QString& why) {
    if (online_) online_->leave();
    set_online_controls(false);
    // Deleted once its signal has returned.
    if (online_) {
        online_left_ = std::move(online_);
        QTimer::singleShot(0, this, [this] { online_left_.reset(); });
    }
    game_->set_remote(nullptr);
    hosted_.reset();
    if (!why.isEmpty()) window_->show_message(why);
    after_round_stops([this] {
        game_->opener = new_game(match_, game_->opener);
        flow_->forget_match();
        score_->hide();
        game_->activate();
    });
}

void Program::watch_online() {
    connect(online_.get(), &OnlinePlay::given_up, this, &Program::online_given_up);
    connect(online_.get(), &OnlinePlay::taken_elsewhere, this, &Program::offer_take_back);
}

void Program::offer_take_back() {
    if (!online_) return;
    // Leaving from here would give up the match the other window plays;
    // quitting here leaves it playing there.
    set_online_controls(false);
    ask(
        tr("Your seat is in another window"),
        tr("Your seat in the match against %1 is being played in another window. Play it here instead?")
            .arg(online_->other_name()),
        QMessageBox::No,
        [this](bool yes) {
            if (!yes || !online_ || !online_->seat_elsewhere()) return;
            set_online_controls(true);
            online_->take_back();
        },
        // The menus and Quit stay usable meanwhile.
        false);
}

void Program::end_online() {
    set_online_controls(false);
    if (!online_) return;
    online_->finish();
    // Deleted once the signal that ended it has returned.
    online_left_ = std::move(online_);
    QTimer::singleShot(0, this, [this] { online_left_.reset(); });
}

void Program::online_given_up(bool won) {
    if (!online_) return;
    const QString other = online_->other_name();
    // Counted now: no round of it will end.
    statistics_->match_given_up(won);
    const QString why = won ? tr("%1 has left the match: you win it.").arg(other)
                            : tr("The server gave your seat up: %1 wins the match.").arg(other);
    narrator_.announce([why] { return why; });
    window_->show_message(why);
    // A question about leaving the match is answered already.
    if (question_) question_->close();
    told_round_.reset();
    end_online();
    after_round_stops([this, won, other, why] {
        game_->set_remote(nullptr);
        flow_->match_given_up(won ? TableSeats::your_team : TableSeats::across_team);
        review_window_.reset();
        ScoreScreen& score = *score_;
        score.set_other_name(other);
        score.show_given_up(match_.round_no, game_->seen().points(TableSeats::you),
                            game_->seen().points(TableSeats::across), flow_->outcome(), why);
        const PerTeam<int> taken = rounds_taken(match_);
        score.set_match_score(taken[TableSeats::your_team], taken[TableSeats::across_team]);
        score.repeat_action()->setEnabled(false);
        score.review_action()->setEnabled(false);
        score.showMaximized();
        score.raise();
        score.activateWindow();
    });
}

void Program::set_online_controls(bool on) {
    window_->leave_item()->setEnabled(on);
    window_->set_close_asks(on);
    score_->set_close_asks(on);
}

void Program::quit_asked() {
    if (online_ && !quitting_ && !online_->seat_elsewhere()) return ask_to_leave(true);
    quit_game();
}

void Program::ask(const QString& title, const QString& text, QMessageBox::StandardButton by_default,
                  std::function<void(bool yes)> answered, bool modal) {
    if (question_) question_->close();
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, window_.get());
    box->setDefaultButton(by_default);
    // Escape and closing the question both answer no.
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    question_ = box;
    connect(box, &QMessageBox::finished, this, [box, answered = std::move(answered)](int) {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    if (modal) {
        box->open();
    } else {
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
}

void Program::ask_to_leave(bool then_quit) {
    if (!online_) return;
    const QString other = online_->other_name();
    // No, Escape and closing the question all play on.
    ask(then_quit ? tr("Quit") : tr("Leave the match"),
        then_quit ? tr("Leave the match against %1 and quit the game?").arg(other)
                  : tr("Leave the match against %1? %1 wins it, and it counts as lost.").arg(other),
        QMessageBox::No, [this, then_quit](bool yes) {
            if (!yes) return;
            // Given up: lost, though no round decided it.
            if (online_ && online_->seat().received().match_started() && !online_->seat().match_over())
                statistics_->match_given_up(false);
            back_to_computer(QString());
            if (then_quit) quit_game();
        });
}

void Program::start_online() {
    // The seat kept when the game stopped, read once: taken back, or offered.
    const std::optional<SavedSeat> kept = config_.online ? std::nullopt : SavedSeatFile(paths_.seat_file()).load();
    if (!config_.online && config_.resume) {
        if (kept) config_.online = resumed_config(*kept);
        else window_->show_message(tr("No match was left unfinished: there is no seat to take back."));
    }
    if (config_.online) {
        config_.online->seat_file = paths_.seat_file();
        online_ = std::make_unique<OnlinePlay>(*config_.online, *game_, narrator_, *window_, trace_.get());
        set_online_controls(true);
        watch_online();
        connect(online_.get(), &OnlinePlay::failed, this, [this] { set_online_controls(false); });
        online_->start();
        return;
    }
    if (kept) offer_resume(*kept);
}

void Program::offer_resume(const SavedSeat& seat) {
    const QString other = QString::fromStdString(seat.other);
    ask(
        tr("A match left unfinished"),
        other.isEmpty() ? tr("The game stopped in the middle of a match against a person. Take your seat back?")
                        : tr("The game stopped in the middle of a match against %1. Take your seat back?").arg(other),
        QMessageBox::Yes,
        [this, seat](bool yes) {
            if (yes) return play_online(resumed_config(seat));
            // Given up: the seat is not offered again.
            SavedSeatFile(paths_.seat_file()).forget();
        },
        // The game is usable meanwhile: Quit, the menus, a round against the computer.
        false);
    resume_offer_ = question_;
}

}  // namespace velvaro
