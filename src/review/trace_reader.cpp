/*
 * Reads a trace of JSON lines into round records, replaying each event on a live model of the
 * round so that a line which contradicts the rules is refused. A deal opens a round, plays are
 * appended to its record, and draws, hands won and the final points are only compared with the
 * model. A refusal travels as an exception from any depth up to read_trace, which turns it into an
 * error with the line's number and stops there, keeping the rounds read so far.
 */
#include "review/trace_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "opponent/search_play.h"
#include "play/round_observer.h"

namespace velvaro {

namespace {

using Json = nlohmann::json;

// A line refused, with the reason a person reads.
struct Refusal {
    std::string why;
};

// Being noreturn, it lets side_of end in a refusal without a return value.
[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

const Json& field(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) refuse(std::string("no \"") + key + "\"");
    return *it;
}

// The bounds are inclusive. An unsigned value is compared as unsigned, since one above the int64
// range would wrap if read as signed; a negative low is raised to 0 there so that it does not turn
// into a huge bound. A number written 3.0 is refused, being a float to the parser.
int whole(const Json& value, const char* key, int low, int high) {
    if (!value.is_number_integer()) refuse(std::string("\"") + key + "\" must be a whole number");
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
                                value.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(low, 0))
                          : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
    if (!fits)
        refuse(std::string("\"") + key + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value.get<std::int64_t>());
}

Seat side_of(const Json& object, const char* key) {
    const Json& v = field(object, key);
    if (v.is_string() && v.get_ref<const std::string&>() == "human") return Seat{0};
    if (v.is_string() && v.get_ref<const std::string&>() == "computer") return Seat{1};
    refuse(std::string("\"") + key + "\" must be \"human\" or \"computer\"");
}

// An absent key gives an empty name, but a key that is present must hold a string: null is
// refused.
std::string optional_name(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    if (!it->is_string()) refuse(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

const char* side_word(Seat s) { return s == Seat{0} ? "human" : "computer"; }

// The reader's place in the trace: the round being read and the model that
// checks each event against the rules.
class Reader {
public:
    explicit Reader(TraceRead& out) : out_(out) {}

    void line(std::string_view text) {
        if (text.size() > kMaxTraceLineBytes)
            refuse("the line is longer than " + std::to_string(kMaxTraceLineBytes) + " bytes");
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) return;
        // With exceptions off, bad syntax comes back as a discarded value, so it becomes a refusal
        // with a line number like any other fault.
        const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded()) refuse("not a JSON object");
        if (!j.is_object()) refuse("not a JSON object");
        const Json& event = field(j, "event");
        if (!event.is_string()) refuse("\"event\" must be a string");
        const std::string& name = event.get_ref<const std::string&>();
        // An event of any other name is passed over without an error.
        if (name == "deal") deal(j);
        else if (name == "play") play(j);
        else if (name == "draw") draw(j);
        else if (name == "hand_won") trick_won(j);
        else if (name == "round_end") round_end(j);
    }

private:
    // Every field is checked before the round is added, so a refused deal leaves no half-filled
    // record behind.
    void deal(const Json& j) {
        if (open_) refuse("a new deal before round " + std::to_string(record().round) + " ended");
        RoundRecord r;
        r.round = whole(field(j, "round"), "round", 1, 1'000'000'000);
        const Json& cards = field(j, "deck");
        if (!cards.is_array() || cards.size() != static_cast<std::size_t>(kCards))
            refuse("\"deck\" must list the 40 cards");
        // The array counts from 0 and the deck from 1: cards[0] goes to deck[1], cards[39] to
        // deck[40].
        for (int p = 1; p <= kCards; ++p)
            r.deck[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(
                whole(cards[static_cast<std::size_t>(p - 1)], "deck", 1, kCards));
        if (!is_permutation_of_cards(r.deck)) refuse("\"deck\" must hold each card once");
        r.opener = side_of(j, "opener");
        r.human_player = optional_name(j, "human");
        r.computer_player = optional_name(j, "computer");
        out_.rounds.push_back(std::move(r));
        state_ = RoundState::deal(record().deck, record().opener);
        open_ = true;
    }

    void play(const Json& j) {
        need_round("a play");
        const Seat side = side_of(j, "side");
        const int card = whole(field(j, "card"), "card", 1, kCards);
        // Settles the previous hand first, so a trace may leave out its hand_won and draw lines;
        // the turn is known only after that.
        advance(state_);
        if (state_.over()) refuse("a play after the round's last hand");
        if (side != state_.turn()) refuse(std::string("the ") + side_word(side) + " plays out of turn");
        const int place = state_.place_of(side, card);
        if (place < 0) refuse(std::string("the ") + side_word(side) + " does not hold card " + std::to_string(card));
        check_slot(j, side, place);
        state_.play(side, place);
        // Recorded only once the model has accepted the card, which keeps the record's plays legal
        // for replay.
        record().plays.push_back({static_cast<std::int8_t>(card), side});
    }

    void draw(const Json& j) {
        need_round("a draw");
        const Seat side = side_of(j, "side");
        const int card = whole(field(j, "card"), "card", 1, kCards);
        // The draws are the rules' own; the line must agree with them. Each
        // side's card follows from the deck whichever side draws first, and
        // the table shows the last pair the computer's card first (the
        // face-up trump or the last face-down card), whoever took the trick.
        if (state_.trick_complete()) state_.resolve();
        // Must be asked after the resolve above, as the draws fall due only once the hand is
        // decided.
        if (!state_.draw_due(side)) refuse(std::string("the ") + side_word(side) + " draws out of turn");
        check_slot(j, side, state_.last_place(side));
        if (state_.draw(side) != card) refuse("the draw is not the deck's next card");
    }

    // The slot, when the line gives one, is the table's number of the place
    // the card leaves or fills: the human's 1..3, the computer's 0..2.
    static void check_slot(const Json& j, Seat side, int place) {
        const auto it = j.find("slot");
        if (it == j.end()) return;
        const int first = table_slot(side, 0);
        if (whole(*it, "slot", first, first + 2) != table_slot(side, place))
            refuse(std::string("the ") + side_word(side) + "'s slot is not that of the card");
    }

    // This line has to come before the hand's draws and the next play, because either of those
    // resolves the hand and it is then no longer complete.
    void trick_won(const Json& j) {
        need_round("a hand won");
        const int hand = whole(field(j, "hand"), "hand", 1, RoundState::kTricks);
        const Seat winner = side_of(j, "winner");
        if (!state_.trick_complete()) refuse("a hand won before both cards are down");
        // The resolve must run first: it changes the model, and tricks_played then counts this
        // hand, giving 1 after the first.
        if (state_.resolve() != winner || state_.tricks_played() != hand)
            refuse("hand " + std::to_string(hand) + " was not won that way");
    }

    void round_end(const Json& j) {
        need_round("a round end");
        // Decides the last hand if no hand_won line did, so that its points are counted before the
        // comparison.
        advance(state_);
        if (!state_.over()) refuse("the round ends before its last hand");
        const Json& points = field(j, "points");
        if (!points.is_array() || points.size() != 2) refuse("\"points\" must be [human, computer]");
        const int human = whole(points[0], "points", 0, 120), computer = whole(points[1], "points", 0, 120);
        if (human != state_.points(Seat{0}) || computer != state_.points(Seat{1}))
            refuse("the points are not those the cards give");
        open_ = false;
    }

    void need_round(const char* what) {
        if (!open_) refuse(std::string(what) + " outside a round");
    }
    // Valid only once a deal has added a round; the handlers make sure of that through open_.
    RoundRecord& record() { return out_.rounds.back(); }

    TraceRead& out_;
    RoundState state_;
    bool open_ = false;
};

}  // namespace

TraceRead read_trace(std::istream& in) {
    TraceRead out;
    Reader reader(out);
    std::string text;
    long number = 0;
    // The number goes up before each read, so the first line is 1, and blank lines count too.
    while (++number, std::getline(in, text)) {
        try {
            reader.line(text);
        } catch (const Refusal& r) {
            out.error = "line " + std::to_string(number) + ": " + r.why;
            return out;
        }
    }
    // Input that ends in the middle of a round is not an error: its record stays in the list with
    // fewer than 40 plays, which finished() tells apart.
    return out;
}

TraceRead read_trace(std::string_view text) {
    std::istringstream in{std::string(text)};
    return read_trace(in);
}

}  // namespace velvaro
