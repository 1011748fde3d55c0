#pragma once
// The messages of the seat protocol as C++ values. A referee sends a seat
// ToSeat messages and a seat answers with FromSeat ones. Every side in them
// is named from the receiver's place (you, other), so one seat's messages
// read the same whichever side of the table it sits at. Cards are 1..40 as
// the deck numbers them, 0 for no card.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/seat.h"

namespace velvaro {

inline constexpr int kProtocolVersion = 1;
// A message longer than this is refused unread.
inline constexpr std::size_t kMaxMessageBytes = 4096;

// A side as the receiver of a message names it.
enum class Who : std::uint8_t { you, other };

// The receiver's name for side s when the receiver sits at side me.
constexpr Who who(Seat s, Seat me) { return s == me ? Who::you : Who::other; }
// Team t from the place of a seat of team mine.
constexpr Who who(Team t, Team mine) { return t == mine ? Who::you : Who::other; }
// The side the receiver at me calls w.
constexpr Seat side_of(Who w, Seat me) { return w == Who::you ? me : velvaro::other(me); }

// A pair of numbers, one for each side, from the receiver's place: points,
// rounds won.
struct Pair {
    int you = 0;
    int other = 0;
    bool operator==(const Pair&) const = default;
};

enum class ErrorCode : std::uint8_t {
    bad_json,
    too_long,
    unknown_type,
    bad_protocol,
    not_your_turn,
    illegal_card,
    no_match,
    bad_code,
    match_full,
    rate_limited,
    bad_token,
    unavailable,
};

// The code's name on the wire, "bad_json"...
const char* error_code_name(ErrorCode code);
std::optional<ErrorCode> error_code_named(const std::string& name);

struct ProtocolError {
    ErrorCode code = ErrorCode::bad_json;
    // A sentence a person understands.
    std::string message;
    bool operator==(const ProtocolError&) const = default;
};

// The cards a side may play now, at most three.
struct CardList {
    std::array<std::int8_t, 3> cards{};
    std::int8_t count = 0;

    void add(int card) { cards[static_cast<std::size_t>(count++)] = static_cast<std::int8_t>(card); }
    const std::int8_t* begin() const { return cards.data(); }
    const std::int8_t* end() const { return cards.data() + count; }
    bool contains(int card) const {
        for (const int c : *this)
            if (c == card) return true;
        return false;
    }
    bool operator==(const CardList& o) const { return count == o.count && std::equal(begin(), end(), o.begin()); }
};

// --- Referee to seat.
namespace to_seat {

struct Welcome {
    int protocol = kProtocolVersion;
    std::string token;
    bool operator==(const Welcome&) const = default;
};
struct Created {
    std::string match, code;
    bool operator==(const Created&) const = default;
};
struct MatchStart {
    std::string match;
    std::string you, other;  // the two names
    Who first = Who::you;    // who opens round 1
    bool operator==(const MatchStart&) const = default;
};
struct Deal {
    int round = 1;
    std::array<std::int8_t, 3> hand{};
    int trump = 0;
    int deck = 0;  // cards left in the deck, the face-up card included
    Who leader = Who::you;
    bool operator==(const Deal&) const = default;
};
struct Turn {
    CardList legal;
    int led = 0;  // the card to answer, 0 when leading
    // The time left for this move; none from a referee that keeps no clock.
    std::optional<std::int64_t> clock_ms;
    bool operator==(const Turn&) const = default;
};
struct Played {
    Who by = Who::you;
    int card = 0;
    bool automatic = false;  // "auto": the referee played for a side out of time
    bool operator==(const Played&) const = default;
};
struct TrickWon {
    int hand = 0;  // 1..20
    Who winner = Who::you;
    Pair points;
    bool operator==(const TrickWon&) const = default;
};
struct Drawn {
    Who by = Who::you;
    // Only when the receiver may know it: its own draw, and the face-up trump
    // whoever takes it; 0 otherwise.
    int card = 0;
    bool operator==(const Drawn&) const = default;
};
// A round's result from the receiver's place.
enum class Outcome : std::uint8_t { you, other, draw };
// The result the receiver in team mine is told for a round won by winner
// (none: drawn).
constexpr Outcome outcome_for(std::optional<Team> winner, Team mine) {
    return !winner ? Outcome::draw : *winner == mine ? Outcome::you : Outcome::other;
}
struct RoundEnd {
    int round = 1;
    Pair points;
    Outcome result = Outcome::draw;
    Pair rounds_won;
    bool operator==(const RoundEnd&) const = default;
};
struct MatchEnd {
    Who winner = Who::you;
    bool operator==(const MatchEnd&) const = default;
};
struct ToldPlay {
    Who by = Who::you;
    int card = 0;
    bool operator==(const ToldPlay&) const = default;
};
// A finished round of the match, as its round_end told the receiver.
struct RoundSummary {
    int round = 1;
    Pair points;
    Outcome result = Outcome::draw;
    bool operator==(const RoundSummary&) const = default;
};
// The most finished rounds a state carries: the last ones of the match. A
// match ends at its third round unless rounds are drawn, so this is never
// reached in play; it keeps the state far below kMaxMessageBytes.
inline constexpr std::size_t kMaxStateRounds = 32;
// Everything a seat that comes back may know now.
struct State {
    std::string match;
    int round = 1;
    std::array<std::int8_t, 3> hand{};
    int trump = 0;
    int deck = 0;
    int led = 0;
    std::vector<ToldPlay> plays;  // this round's cards in order
    Pair points;
    Pair rounds_won;
    std::optional<Who> turn;  // none between rounds or while drawing
    // An addition to version 1: the match's finished rounds in order, at
    // most kMaxStateRounds, so that a seat started again can show them. A
    // referee that does not send them gives none.
    std::vector<RoundSummary> rounds{};
    bool operator==(const State&) const = default;
};
struct OtherLeft {
    bool operator==(const OtherLeft&) const = default;
};
struct OtherBack {
    bool operator==(const OtherBack&) const = default;
};
struct Error : ProtocolError {
    bool operator==(const Error&) const = default;
};
struct Pong {
    bool operator==(const Pong&) const = default;
};
// An addition to version 1, the answer to a seat's hint: the card the
// standard computer would play from that seat's own view.
struct Hint {
    int card = 0;
    bool operator==(const Hint&) const = default;
};

}  // namespace to_seat

using ToSeat =
    std::variant<to_seat::Welcome, to_seat::Created, to_seat::MatchStart, to_seat::Deal, to_seat::Turn, to_seat::Played,
                 to_seat::TrickWon, to_seat::Drawn, to_seat::RoundEnd, to_seat::MatchEnd, to_seat::State,
                 to_seat::OtherLeft, to_seat::OtherBack, to_seat::Error, to_seat::Pong, to_seat::Hint>;

// --- Seat to referee.
namespace from_seat {

struct Hello {
    int protocol = kProtocolVersion;
    std::optional<std::string> name;   // 1 to 24 printable characters
    std::optional<std::string> token;  // resumes a seat
    bool operator==(const Hello&) const = default;
};
struct Create {
    std::string opponent;  // "friend" or a computer player's name
    bool operator==(const Create&) const = default;
};
struct Join {
    std::string code;
    bool operator==(const Join&) const = default;
};
struct Play {
    int card = 0;
    bool operator==(const Play&) const = default;
};
struct Next {
    bool operator==(const Next&) const = default;
};
struct Leave {
    bool operator==(const Leave&) const = default;
};
struct Ping {
    bool operator==(const Ping&) const = default;
};
// An addition to version 1: after a turn, asks which card the standard
// computer would play there. A referee that does not know it answers
// unknown_type, as for any type it does not know.
struct AskHint {
    bool operator==(const AskHint&) const = default;
};

}  // namespace from_seat

using FromSeat = std::variant<from_seat::Hello, from_seat::Create, from_seat::Join, from_seat::Play, from_seat::Next,
                              from_seat::Leave, from_seat::Ping, from_seat::AskHint>;

}  // namespace velvaro
