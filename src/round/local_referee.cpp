#include "round/local_referee.h"

#include <QtConcurrent/QtConcurrentRun>
#include <variant>

#include "files/deck_file.h"

namespace velvaro {

namespace {

// A player that names a place it may not play gets its first card played:
// on its turn every card it holds may be played.
int playable_place(const PlayerView& view, int place) {
    if (place < 0 || place > 2 || !view.holds(place)) place = view.holds(0) ? 0 : view.holds(1) ? 1 : 2;
    return place;
}

}  // namespace

LocalReferee::LocalReferee(MatchState& match, Random& rng, std::filesystem::path deck_file, RoundObserver& account_to,
                           std::uint64_t computer_seed, ForcedPlace forced)
    : match_(match), rng_(rng), deck_file_(std::move(deck_file)), computer_seed_(computer_seed),
      forced_(std::move(forced)), account_(account_to), session_(window_player_, computer_player_, &account_) {
    window_player_.told = [this] {
        if (arrived) arrived();
    };
    connect(&thinking_, &QFutureWatcher<int>::finished, this, [this] { thought(thinking_for_); });
}

LocalReferee::~LocalReferee() = default;

std::optional<std::string> LocalReferee::prepare() {
    // The last deal kept for a repeat stays as it was.
    const FileResult saved = shuffle_and_save(match_.deck, match_.replay_pending, rng_, deck_file_);
    remember_deal(match_, saved.ok);
    if (!saved) return saved.message;
    return std::nullopt;
}

void LocalReferee::prepare_player() {
    if (player_ && computer_in_play_ == computer_name_) return;
    OpponentSettings settings;
    // The first player made plays on the seed itself, so that a round on
    // the model with the same seed plays the same; a later one on another.
    settings.seed = computer_seed_ + players_made_++;
    settings.node_budget = computer_nodes_;
    player_ = make_opponent(computer_name_, settings);
    computer_in_play_ = computer_name_;
}

void LocalReferee::start_round(Seat opener, int round_no) {
    prepare_player();
    ++round_made_;
    window_player_.inbox.clear();
    account_.clear();
    session_.start(match_.deck, opener, round_no);
}

void LocalReferee::play(int card) { session_.play(TableSeats::you, card); }

void LocalReferee::draw() {
    // The last card the referee gives without a press.
    if (session_.awaiting() == RoundSession::Awaiting::draw && session_.awaited_side() == TableSeats::you)
        session_.draw(TableSeats::you);
}

std::optional<int> LocalReferee::computer_turn(const PlayerView& view) {
    const int forced = forced_ ? forced_(TableSeats::across, view.hand) : -1;
    if (forced >= 0) return forced;
    if (think_in_place_ || !player_->thinks_long()) return playable_place(view, player_->choose(view));
    // A search runs on a worker thread while the window repaints and Quit
    // works. The worker holds its own copy of the view and a share of the
    // player: a round abandoned meanwhile frees nothing it uses.
    std::shared_ptr<Opponent> player = player_;
    thinking_view_ = view;
    thinking_for_ = round_made_;
    thinking_.setFuture(QtConcurrent::run([player, view] { return player->choose(view); }));
    return std::nullopt;
}

void LocalReferee::thought(int generation) {
    if (generation != round_made_) return;
    const int place = playable_place(thinking_view_, thinking_.result());
    session_.play(TableSeats::across, thinking_view_.hand[static_cast<std::size_t>(place)]);
}

int LocalReferee::other_place(const SeenRound&) {
    // The computer's slots are its places.
    return account_.next_play_slot(TableSeats::across).value_or(0);
}

void LocalReferee::shown(const ToSeat& message, const SeenRound&, const SeenRound&) {
    using Kind = HeldAccount::Kind;
    if (std::holds_alternative<to_seat::Deal>(message)) account_.release(Kind::deal);
    else if (const auto* p = std::get_if<to_seat::Played>(&message))
        account_.release(Kind::play, side_of(p->by, TableSeats::you));
    else if (std::holds_alternative<to_seat::TrickWon>(message)) account_.release(Kind::trick_won);
    else if (const auto* d = std::get_if<to_seat::Drawn>(&message))
        account_.release(Kind::draw, side_of(d->by, TableSeats::you));
    else if (std::holds_alternative<to_seat::RoundEnd>(message)) account_.release(Kind::round_end);
}

}  // namespace velvaro
