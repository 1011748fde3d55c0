/*
 * Runs a program in a seat over pipes and gives a place for every turn, whatever the program does.
 * start() trades its hello for welcome and match_start, receive() forwards the referee's messages,
 * and choose_now() reads lines until a usable play, a fault that ends the turn, or the clock. Once
 * lose() has dropped the process, sends do nothing and the fallback chooses. Each turn must pass
 * through receive() before its choose_now(), which relies on the legal cards and turn count kept
 * there.
 */
#include "engine/engine_player.h"

#include <nlohmann/json.hpp>
#include <random>
#include <variant>

#include "play/codec.h"

namespace velvaro {

namespace {

// The token of a pipe's welcome resumes nothing, but the message carries one.
std::string random_token() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // Four words of eight hex digits make 32 characters, lowest digit first: 0x1234abcd is written
    // "dcba4321".
    for (int i = 0; i < 4; ++i) {
        const auto word = device();
        for (int k = 0; k < 8; ++k) token.push_back(kHex[(word >> (4 * k)) & 0xF]);
    }
    return token;
}

// The last part of the path, cut to 24 bytes: "/usr/bin/python3" gives "python3". A path ending in
// a slash leaves nothing, so "engine" stands in.
std::string program_name(const std::vector<std::string>& command) {
    if (command.empty()) return "engine";
    const auto& program = command.front();
    const auto slash = program.rfind('/');
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    if (name.size() > 24) name.resize(24);
    return name.empty() ? "engine" : name;
}

// The "type" of a line that is a JSON object with one, whether or not the
// referee knows it.
std::optional<std::string> type_of(const std::string& line) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto it = json.find("type");
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A message of a type this referee does not know: a later version's, which
// the protocol allows (versions only add messages). It is answered, and is
// no fault of the engine.
bool later_message(const Decoded<FromSeat>& decoded, const std::string& line) {
    return decoded.error.code == ErrorCode::unknown_type && type_of(line).has_value();
}

}  // namespace

// name_ is read from settings_, not from the parameter, which has been moved from by then;
// settings_ must stay declared before name_.
EnginePlayer::EnginePlayer(EngineSettings settings, EngineJournal& journal, std::string label,
                           std::unique_ptr<Opponent> fallback)
    : settings_(std::move(settings)), journal_(journal), label_(std::move(label)), fallback_(std::move(fallback)),
      name_(program_name(settings_.command)) {}

EnginePlayer::~EnginePlayer() { stop(); }

// May be called again, as the destructor does. It records no loss, so playing() can still be true
// with no process.
void EnginePlayer::stop() {
    if (!process_) return;
    process_->stop();
    process_.reset();
}

// The first reason stands and later ones are ignored. The process is stopped with no grace and
// dropped, so callers must not read from it after this.
void EnginePlayer::lose(const std::string& why) {
    if (faults_.lost) return;
    faults_.lost = why;
    journal_.note(label_, name_ + " loses its seat to the standard computer: " + why);
    if (process_) {
        process_->stop(std::chrono::milliseconds(0));
        process_.reset();
    }
}

// Missed turns and botched lines count apart: two of each keep the seat. The reason quotes only
// the fault that made the third, and spells out the number that kStrikes holds.
void EnginePlayer::strike(int& count, const char* what) {
    if (++count >= kStrikes) lose(std::string("it ") + what + " three times");
}

EngineProcess::Read EnginePlayer::read(std::string& line, EngineProcess::Clock::time_point deadline) {
    // Deadlines must come from settings_.now, since the wait measures them against that same
    // clock.
    const auto got = process_->read_line(line, deadline, settings_.now);
    if (got == EngineProcess::Read::line) journal_.received(label_, line);
    return got;
}

void EnginePlayer::send(const ToSeat& message) {
    if (!process_) return;
    const std::string line = encode(message);
    if (journal_.transcribing()) journal_.sent(label_, line);
    // This mostly queues: lines go out when the next read begins, or sooner once 64 KiB have
    // gathered.
    process_->send(line);
}

void EnginePlayer::send_error(ErrorCode code, std::string message) {
    journal_.note(label_, name_ + ": " + message);
    send(to_seat::Error{{code, std::move(message)}});
}

void EnginePlayer::start(const std::string& other_name, Who first, const std::string& match_id) {
    // A missing program or a failed pipe becomes a lost seat, not an exception for the caller. The
    // callbacks hold this, so the process must not outlive the seat.
    try {
        process_ = std::make_unique<EngineProcess>(
            settings_.command, [this](std::string_view line) { journal_.stderr_line(label_, line); }, kMaxMessageBytes,
            settings_.stderr_budget,
            [this](std::string_view text) { journal_.note(label_, name_ + ": " + std::string(text)); });
    } catch (const std::exception& e) {
        lose(std::string("it did not start (") + e.what() + ")");
        return;
    }
    journal_.note(label_, "started " + name_ + " as process " + std::to_string(process_->pid()));
    // Set before the first read, so that an interrupt can also end the wait for hello.
    process_->set_interrupt_fd(settings_.interrupt_fd);
    // One deadline covers the whole greeting; refused lines do not extend it.
    const auto deadline = settings_.now() + settings_.hello_time;
    for (;;) {
        std::string line;
        switch (read(line, deadline)) {
        case EngineProcess::Read::timeout: return lose("it never said hello");
        case EngineProcess::Read::interrupted: return lose("the referee stopped");
        case EngineProcess::Read::closed: return lose("it exited before saying hello");
        case EngineProcess::Read::too_long:
            send_error(ErrorCode::too_long, "a message is at most 4096 bytes");
            strike(faults_.botched, "wrote a line that is not a message");
            // The strike may have dropped the process, and another read would go through a null
            // pointer.
            if (!playing()) return;
            continue;
        case EngineProcess::Read::line: break;
        }
        const auto decoded = decode_from_seat(line);
        if (!decoded && type_of(line) == "hello") {
            // A hello it may not say (a name too long): refused, and the seat with it.
            send_error(decoded.error.code, decoded.error.message);
            return lose("its hello was refused: " + decoded.error.message);
        }
        if (!decoded && later_message(decoded, line)) {
            send_error(decoded.error.code, decoded.error.message);
            continue;
        }
        // Null also for a valid message of another type: even a ping before hello costs a strike.
        const auto* hello = decoded ? std::get_if<from_seat::Hello>(&*decoded.message) : nullptr;
        if (!hello) {
            send_error(decoded ? ErrorCode::unknown_type : decoded.error.code,
                       decoded ? "the first message is hello" : decoded.error.message);
            strike(faults_.botched, "wrote a line that is not a message");
            if (!playing()) return;
            continue;
        }
        if (hello->protocol != kProtocolVersion) {
            send_error(ErrorCode::bad_protocol, "this referee speaks protocol 1");
            return lose("it speaks protocol " + std::to_string(hello->protocol));
        }
        // Taken only once the protocol fits, and before match_start, which tells the engine its
        // name.
        if (hello->name) name_ = *hello->name;
        break;
    }
    send(to_seat::Welcome{kProtocolVersion, random_token()});
    send(to_seat::MatchStart{match_id, name_, other_name, first});
}

void EnginePlayer::receive(const ToSeat& message) {
    if (!process_) return;
    if (const auto* turn = std::get_if<to_seat::Turn>(&message)) {
        legal_ = turn->legal;
        // choose_now() compares the plays it reads with this count to tell a late answer from a
        // current one.
        ++turns_sent_;
        // Gives the engine a fresh stderr allowance for the turn.
        process_->new_turn();
        to_seat::Turn timed = *turn;
        // Replaces whatever clock the message carried. The deadline itself is set later, when
        // choose_now() is called.
        timed.clock_ms = settings_.move_time.count();
        send(timed);
        return;
    }
    if (settings_.counts_rounds) {
        if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
            to_seat::Deal numbered = *deal;
            // The count moves at the deal and the round's end reuses it, so the third deal and its
            // end both say 3. An outcome for neither side leaves the wins as they are.
            numbered.round = ++rounds_;
            send(numbered);
            return;
        }
        if (const auto* end = std::get_if<to_seat::RoundEnd>(&message)) {
            to_seat::RoundEnd counted = *end;
            counted.round = rounds_;
            if (end->result == to_seat::Outcome::you) ++rounds_won_.you;
            if (end->result == to_seat::Outcome::other) ++rounds_won_.other;
            counted.rounds_won = rounds_won_;
            send(counted);
            return;
        }
    }
    send(message);
}

int EnginePlayer::play_for_it(const PlayerView& view) {
    automatic_ = true;
    return fallback_->choose(view);
}

// The deadline is fixed on entry, so pings, errors and botched lines all use up the same clock.
std::optional<int> EnginePlayer::choose_now(const PlayerView& view) {
    automatic_ = false;
    if (!process_) return play_for_it(view);
    const auto deadline = settings_.now() + settings_.move_time;
    for (;;) {
        std::string line;
        switch (read(line, deadline)) {
        case EngineProcess::Read::timeout:
            journal_.note(label_, name_ + " let its clock run out");
            // answers_ is left behind on purpose here: the play still owed for this turn will be
            // recognised as late.
            strike(faults_.missed, "let its clock run out");
            return play_for_it(view);
        // Lines already received are handed out before closed is reported, so a last play still
        // counts.
        case EngineProcess::Read::closed: lose("it exited"); return play_for_it(view);
        // An interrupt is not the engine's fault: no strike, and the seat is kept, unlike during
        // the greeting.
        case EngineProcess::Read::interrupted: return play_for_it(view);
        case EngineProcess::Read::too_long:
            send_error(ErrorCode::too_long, "a message is at most 4096 bytes");
            strike(faults_.botched, "wrote a line that is not a message");
            if (!playing()) return play_for_it(view);
            continue;
        case EngineProcess::Read::line: break;
        }
        const auto decoded = decode_from_seat(line);
        if (!decoded) {
            send_error(decoded.error.code, decoded.error.message);
            // The error has been sent either way; only a line that is no later version's message
            // costs a strike.
            if (later_message(decoded, line)) continue;
            strike(faults_.botched, "wrote a line that is not a message");
            if (!playing()) return play_for_it(view);
            continue;
        }
        const FromSeat& m = *decoded.message;
        if (const auto* play = std::get_if<from_seat::Play>(&m)) {
            // The answer to a turn whose clock ran out comes too late.
            if (++answers_ < turns_sent_) continue;
            // Keeps the count from running ahead when a choice is asked for again without a new
            // turn; otherwise a later late play would pass as current.
            answers_ = turns_sent_;
            if (legal_.contains(play->card)) {
                // The engine names a card but the table wants its place: with 4, 9 and 17 in hand,
                // card 9 gives 1. A card not found in the hand is refused below.
                for (int place = 0; place < 3; ++place)
                    if (view.hand[place] == play->card) return place;
            }
            send_error(ErrorCode::illegal_card, "you may not play card " + std::to_string(play->card));
            strike(faults_.botched, "played a card it may not play");
            // A refused card ends the turn at once, while a line that is not a message leaves the
            // engine time to try again.
            return play_for_it(view);
        }
        if (std::holds_alternative<from_seat::Ping>(m)) {
            send(to_seat::Pong{});
        } else if (std::holds_alternative<from_seat::Hello>(m)) {
            send_error(ErrorCode::bad_protocol, "hello comes once, as the first message");
        } else if (std::holds_alternative<from_seat::Leave>(m)) {
            lose("it left");
            return play_for_it(view);
        } else {
            // Any other message it knows gets an error but no strike, and the wait goes on.
            send_error(ErrorCode::not_your_turn,
                       std::string("an engine answers a turn with play, not ") + type_name(m));
        }
    }
}

}  // namespace velvaro
