/*
 * Turns the messages between a seat and the referee into single-line JSON text and back. encode
 * visits the message's variant and writes "type" first, then the fields of that alternative.
 * Decoding runs through decoded_or_refused: parse_object checks size, syntax and type, then
 * read_from_seat or read_to_seat builds the message with the field helpers. A helper that meets a
 * bad value throws a Refusal, which is caught in that one place and returned as an error. Values
 * are checked only on the reading side; encode writes what it is given.
 */
#include "play/codec.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "rules/card.h"

namespace velvaro {

namespace {

// Objects keep their fields in the order written, so that "type" comes first
// and a person reading a log finds it at once.
using Json = nlohmann::ordered_json;

// Joins several lambdas into one object whose call operator is overloaded for each message type,
// as std::visit needs. No lambda here is a catch-all, so a new alternative in a variant does not
// compile until its encode handles it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler work out the lambda types from the braces, since they cannot be written by
// name.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Indexed by the number of the ErrorCode, so the order must follow the enum's. error_code_name and
// error_code_named both rely on it, and a name put in the wrong place would change codes silently.
constexpr const char* kErrorNames[] = {"bad_json",      "too_long",     "unknown_type", "bad_protocol",
                                       "not_your_turn", "illegal_card", "no_match",     "bad_code",
                                       "match_full",    "rate_limited", "bad_token",    "unavailable"};

// A message refused while it is read; caught once, at the top of a decode.
struct Refusal {
    // Refusal does not derive from std::exception, so decoded_or_refused can keep its code and
    // text apart from the JSON library's own exceptions.
    ErrorCode code;
    std::string message;
};

// Marked noreturn so that readers with a result may end in a refusal without a return after it.
[[noreturn]] void refuse(ErrorCode code, std::string message) { throw Refusal{code, std::move(message)}; }

const char* who_name(Who w) { return w == Who::you ? "you" : "other"; }

const char* outcome_name(to_seat::Outcome r) {
    return r == to_seat::Outcome::you ? "you" : r == to_seat::Outcome::other ? "other" : "draw";
}

Json pair_json(const Pair& p) { return Json{{"you", p.you}, {"other", p.other}}; }

Json hand_json(const std::array<std::int8_t, 3>& hand) { return Json::array({hand[0], hand[1], hand[2]}); }

// --- Reading fields.

const Json& field(const Json& object, const char* key) {
    // The returned reference points into the object, so the object must outlive it. A key that is
    // present with the value null counts as found; "turn" in a state depends on that.
    const auto it = object.find(key);
    if (it == object.end()) refuse(ErrorCode::bad_json, std::string("the message has no \"") + key + "\"");
    return *it;
}

bool has(const Json& object, const char* key) { return object.find(key) != object.end(); }

// The key serves only the error text. out_of_range replaces the code just for a number outside the
// limits; a value of the wrong kind is bad_json in either case. high must be at least 0 and below
// the largest int64, because high + 1 is computed here.
std::int64_t whole_number(const Json& value, const char* key, std::int64_t low, std::int64_t high,
                          ErrorCode out_of_range = ErrorCode::bad_json) {
    // A number written with a fraction or an exponent, such as 3.0, is a float to the parser and
    // is refused too.
    if (!value.is_number_integer()) refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be a whole number");
    std::int64_t n;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // The parser keeps non-negative numbers as unsigned, and they may not fit in an int64.
        // Anything above high becomes high + 1, which the range check then refuses: with high 40,
        // 18446744073709551615 becomes 41 and cannot wrap round to -1.
        n = u > static_cast<std::uint64_t>(high) ? high + 1 : static_cast<std::int64_t>(u);
    } else {
        n = value.get<std::int64_t>();
    }
    if (n < low || n > high)
        refuse(out_of_range,
               std::string("\"") + key + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
    return n;
}

// The cast cannot lose anything, since the value has already been held between two ints.
int number_field(const Json& object, const char* key, int low, int high, ErrorCode out_of_range = ErrorCode::bad_json) {
    return static_cast<int>(whole_number(field(object, key), key, low, high, out_of_range));
}

// Accepts 0 as well as the cards from 1 to kCards. Fields that must hold a real card call
// number_field with a low of 1 instead.
int card_field(const Json& object, const char* key) { return number_field(object, key, 0, kCards); }

std::string text_field(const Json& object, const char* key) {
    const Json& value = field(object, key);
    if (!value.is_string()) refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be a string");
    return value.get<std::string>();
}

// Only a missing key gives the default; a null or a number under the key is refused.
bool flag_field(const Json& object, const char* key, bool absent) {
    if (!has(object, key)) return absent;
    const Json& value = object.at(key);
    if (!value.is_boolean()) refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be true or false");
    return value.get<bool>();
}

// Takes the value itself, not the object and key, because a state's "turn" is first tested for
// null. A string other than the two names falls through to the same refusal as a value that is no
// string.
Who who_of(const Json& value, const char* key) {
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s == "you") return Who::you;
        if (s == "other") return Who::other;
    }
    refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be \"you\" or \"other\"");
}

Who who_field(const Json& object, const char* key) { return who_of(field(object, key), key); }

Pair pair_field(const Json& object, const char* key) {
    // Checked to be an object first, so that a list or a number is refused with this key's name in
    // the text.
    const Json& value = field(object, key);
    if (!value.is_object()) refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be an object");
    return {number_field(value, "you", 0, 1'000'000), number_field(value, "other", 0, 1'000'000)};
}

std::array<std::int8_t, 3> hand_field(const Json& object, const char* key) {
    const Json& value = field(object, key);
    // The size is settled before the loop indexes the list, so a short list is refused and not
    // read past its end.
    if (!value.is_array() || value.size() != 3)
        refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be a list of three cards");
    std::array<std::int8_t, 3> hand{};
    for (std::size_t i = 0; i < 3; ++i) hand[i] = static_cast<std::int8_t>(whole_number(value[i], key, 0, kCards));
    return hand;
}

to_seat::Outcome outcome_field(const Json& object, const char* key) {
    const std::string result = text_field(object, key);
    if (result == "you") return to_seat::Outcome::you;
    if (result == "other") return to_seat::Outcome::other;
    if (result == "draw") return to_seat::Outcome::draw;
    refuse(ErrorCode::bad_json, std::string("\"") + key + "\" must be \"you\", \"other\" or \"draw\"");
}

// A state's finished rounds: absent from a referee that does not send them;
// else in order, none after the state's own round.
std::vector<to_seat::RoundSummary> rounds_field(const Json& object, int state_round) {
    std::vector<to_seat::RoundSummary> rounds;
    if (!has(object, "rounds")) return rounds;
    const Json& list = object.at("rounds");
    if (!list.is_array() || list.size() > to_seat::kMaxStateRounds)
        refuse(ErrorCode::bad_json,
               "\"rounds\" must be a list of up to " + std::to_string(to_seat::kMaxStateRounds) + " rounds");
    // Starting from 0 makes 1 the lowest first round. Each later round must exceed the one before,
    // so repeats and steps back are refused while gaps pass: in a state of round 5, rounds 1, 2, 4
    // are accepted, but after a 4 another 4 fails against the low of 5.
    int last = 0;
    for (const Json& r : list) {
        if (!r.is_object()) refuse(ErrorCode::bad_json, "each round is an object");
        const int round = number_field(r, "round", last + 1, state_round);
        rounds.push_back({round, pair_field(r, "points"), outcome_field(r, "result")});
        last = round;
    }
    return rounds;
}

// A name a person gives: 1 to 24 characters (UTF-8, which the parser has
// already checked), none of them a control character.
std::string name_field(const Json& object, const char* key) {
    std::string name = text_field(object, key);
    int characters = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) refuse(ErrorCode::bad_json, "a name holds printable characters only");
        // Counts characters, not bytes: in UTF-8 the bytes that continue a character have the form
        // 10xxxxxx and are skipped. "Zoé" is four bytes, of which the last is a continuation, so
        // it counts as 3.
        if ((byte & 0xc0) != 0x80) ++characters;
    }
    if (characters < 1 || characters > 24) refuse(ErrorCode::bad_json, "a name is 1 to 24 characters long");
    return name;
}

// Parses text into one JSON object and gives its "type".
Json parse_object(std::string_view text, std::string& type) {
    // Measured in bytes and before parsing, so an oversized message costs no parsing work.
    if (text.size() > kMaxMessageBytes)
        refuse(ErrorCode::too_long, "a message may be at most " + std::to_string(kMaxMessageBytes) + " bytes long");
    // The last argument turns off the parser's exceptions; bad syntax gives a discarded value,
    // which the next line turns into a refusal with our own text.
    Json object = Json::parse(text.begin(), text.end(), nullptr, false);
    if (object.is_discarded()) refuse(ErrorCode::bad_json, "the message is not valid JSON");
    if (!object.is_object()) refuse(ErrorCode::bad_json, "a message is a JSON object");
    const auto it = object.find("type");
    // A missing type, or one that is no string, gets the same code as a type nobody knows.
    if (it == object.end() || !it->is_string()) refuse(ErrorCode::unknown_type, "the message has no \"type\"");
    type = it->get<std::string>();
    return object;
}

// Written without line breaks or indents; a line break inside a text is escaped, so each message
// stays on one line. Characters beyond ASCII go out as UTF-8, not as escapes.
std::string dump(const Json& object) {
    // Text from a C++ caller that is not UTF-8 is replaced, never thrown over.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The shared frame of both decodes; read is the reader for one direction. The parsed object lives
// until read returns, so the references that the field helpers hand out stay valid. out.message is
// set only when the whole message was read, never with part of it.
template <class Message>
Decoded<Message> decoded_or_refused(std::string_view text, Message (*read)(const Json&, const std::string&)) {
    Decoded<Message> out;
    try {
        std::string type;
        const Json object = parse_object(text, type);
        out.message = read(object, type);
    } catch (const Refusal& r) {
        out.error = {r.code, r.message};
    } catch (const std::exception&) {
        // The library's own refusals (a value of the wrong kind) are the
        // sender's fault like any other field of the wrong kind.
        out.error = {ErrorCode::bad_json, "the message's fields are not what its type needs"};
    }
    return out;
}

[[noreturn]] void unknown(const std::string& type) {
    // The type is the sender's text and may be nearly as long as the message, so the error shows
    // at most 40 bytes of it. If the cut splits a character, dump replaces the broken bytes when
    // the error is sent on.
    std::string shown = type.size() > 40 ? type.substr(0, 40) + "..." : type;
    refuse(ErrorCode::unknown_type, "there is no message of type \"" + shown + "\"");
}

// Reads what a seat sends. Fields that a type does not use are ignored, so a message with extra
// fields still decodes. "play" and "hint" also exist in read_to_seat with other contents, so the
// direction must be known before decoding.
FromSeat read_from_seat(const Json& o, const std::string& type) {
    using namespace from_seat;
    if (type == "hello") {
        Hello m;
        // Any int is accepted, so a hello with a foreign protocol number still decodes and the
        // caller can judge the number.
        m.protocol = number_field(o, "protocol", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (has(o, "name")) m.name = name_field(o, "name");
        if (has(o, "token")) m.token = text_field(o, "token");
        return m;
    }
    if (type == "create") return Create{text_field(o, "opponent")};
    if (type == "join") return Join{text_field(o, "code")};
    // A card number outside 1 to kCards is answered as illegal_card, while a missing card or a
    // text in its place is bad_json. Whether the card may be played now is not decided here.
    if (type == "play") return Play{number_field(o, "card", 1, kCards, ErrorCode::illegal_card)};
    if (type == "next") return Next{};
    if (type == "leave") return Leave{};
    if (type == "ping") return Ping{};
    if (type == "hint") return AskHint{};
    unknown(type);
}

// The mirror of encode for ToSeat: a field written there must be read here under the same key. In
// the braced lists the fields are read from left to right, so the leftmost bad field is the one
// reported.
ToSeat read_to_seat(const Json& o, const std::string& type) {
    using namespace to_seat;
    if (type == "welcome")
        return Welcome{number_field(o, "protocol", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
                       text_field(o, "token")};
    if (type == "created") return Created{text_field(o, "match"), text_field(o, "code")};
    if (type == "match_start")
        return MatchStart{text_field(o, "match"), text_field(o, "you"), text_field(o, "other"), who_field(o, "first")};
    if (type == "deal")
        return Deal{number_field(o, "round", 1, 1'000'000'000), hand_field(o, "hand"), card_field(o, "trump"),
                    number_field(o, "deck", 0, kCards), who_field(o, "leader")};
    if (type == "turn") {
        Turn m;
        const Json& legal = field(o, "legal");
        // An empty list passes; more than three entries are refused before any card is added.
        if (!legal.is_array() || legal.size() > 3)
            refuse(ErrorCode::bad_json, "\"legal\" must be a list of up to three cards");
        for (const Json& card : legal) m.legal.add(static_cast<int>(whole_number(card, "legal", 1, kCards)));
        m.led = card_field(o, "led");
        // Absent means that no clock was sent, which differs from a clock at 0. The limit is one
        // below the largest int64 because whole_number computes high + 1.
        if (has(o, "clock_ms"))
            m.clock_ms = whole_number(o.at("clock_ms"), "clock_ms", 0, std::numeric_limits<std::int64_t>::max() - 1);
        return m;
    }
    // "auto" may be missing and then counts as false, though encode writes it in every case.
    if (type == "play") return Played{who_field(o, "by"), card_field(o, "card"), flag_field(o, "auto", false)};
    if (type == "hand_won")
        return TrickWon{number_field(o, "hand", 1, 20), who_field(o, "winner"), pair_field(o, "points")};
    // A draw without a "card" is read as card 0, the value for which encode leaves the field out.
    // A "card" of 0 that was sent explicitly gives the same result.
    if (type == "draw") return Drawn{who_field(o, "by"), has(o, "card") ? card_field(o, "card") : 0};
    if (type == "round_end") {
        RoundEnd m;
        m.round = number_field(o, "round", 1, 1'000'000'000);
        m.points = pair_field(o, "points");
        m.result = outcome_field(o, "result");
        m.rounds_won = pair_field(o, "rounds_won");
        return m;
    }
    if (type == "match_end") return MatchEnd{who_field(o, "winner")};
    if (type == "state") {
        State m;
        m.match = text_field(o, "match");
        m.round = number_field(o, "round", 1, 1'000'000'000);
        m.hand = hand_field(o, "hand");
        m.trump = card_field(o, "trump");
        m.deck = number_field(o, "deck", 0, kCards);
        m.led = card_field(o, "led");
        // Unlike "rounds", this list is required, even if empty. Its length is checked before the
        // entries are read, and each entry must hold a real card, from 1 up.
        const Json& plays = field(o, "plays");
        if (!plays.is_array() || plays.size() > static_cast<std::size_t>(kCards))
            refuse(ErrorCode::bad_json, "\"plays\" must be a list of up to 40 plays");
        for (const Json& p : plays) {
            if (!p.is_object()) refuse(ErrorCode::bad_json, "each play is an object");
            m.plays.push_back({who_field(p, "by"), number_field(p, "card", 1, kCards)});
        }
        m.points = pair_field(o, "points");
        m.rounds_won = pair_field(o, "rounds_won");
        // The key must be there, but null is allowed and leaves the turn unset.
        const Json& turn = field(o, "turn");
        if (!turn.is_null()) m.turn = who_of(turn, "turn");
        // Must come after m.round has been read, since that is the upper limit for the rounds in
        // the list.
        m.rounds = rounds_field(o, m.round);
        return m;
    }
    if (type == "other_left") return OtherLeft{};
    if (type == "other_back") return OtherBack{};
    if (type == "error") {
        Error m;
        const std::string code = text_field(o, "code");
        // An error code that is not in kErrorNames makes the whole message bad_json, so a code
        // added on one side alone is not understood by the other.
        const auto known = error_code_named(code);
        if (!known) refuse(ErrorCode::bad_json, "\"code\" is not an error code");
        m.code = *known;
        m.message = text_field(o, "message");
        return m;
    }
    if (type == "pong") return Pong{};
    if (type == "hint") return Hint{number_field(o, "card", 1, kCards)};
    unknown(type);
}

}  // namespace

// There is no range check, so code must be one of the enum's own values.
const char* error_code_name(ErrorCode code) { return kErrorNames[static_cast<int>(code)]; }

// The reverse of error_code_name: the place at which the name is found becomes the code. The match
// is exact, case included, and an unknown name gives an empty result.
std::optional<ErrorCode> error_code_named(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kErrorNames); ++i)
        if (name == kErrorNames[i]) return static_cast<ErrorCode>(i);
    return std::nullopt;
}

const char* type_name(const ToSeat& message) {
    // Looked up by the variant's index, so the names must stand in the order of ToSeat's
    // alternatives. Some differ from their types: Played is "play" and TrickWon is "hand_won".
    static constexpr const char* names[] = {"welcome",    "created", "match_start", "deal",      "turn",  "play",
                                            "hand_won",   "draw",    "round_end",   "match_end", "state", "other_left",
                                            "other_back", "error",   "pong",        "hint"};
    // Catches a name too many or too few, but not two names that have changed places.
    static_assert(std::size(names) == std::variant_size_v<ToSeat>);
    return names[message.index()];
}

const char* type_name(const FromSeat& message) {
    // In the order of FromSeat's alternatives; the strings must match those that read_from_seat
    // compares with.
    static constexpr const char* names[] = {"hello", "create", "join", "play", "next", "leave", "ping", "hint"};
    static_assert(std::size(names) == std::variant_size_v<FromSeat>);
    return names[message.index()];
}

std::string encode(const ToSeat& message) {
    using namespace to_seat;
    // Created with "type" already inside, because the ordered object writes its fields as they
    // were added.
    Json o{{"type", type_name(message)}};
    std::visit(Overloaded{
                   [&](const Welcome& m) {
                       o["protocol"] = m.protocol;
                       o["token"] = m.token;
                   },
                   [&](const Created& m) {
                       o["match"] = m.match;
                       o["code"] = m.code;
                   },
                   [&](const MatchStart& m) {
                       o["match"] = m.match;
                       o["you"] = m.you;
                       o["other"] = m.other;
                       o["first"] = who_name(m.first);
                   },
                   [&](const Deal& m) {
                       o["round"] = m.round;
                       o["hand"] = hand_json(m.hand);
                       o["trump"] = m.trump;
                       o["deck"] = m.deck;
                       o["leader"] = who_name(m.leader);
                   },
                   [&](const Turn& m) {
                       Json legal = Json::array();
                       for (const int card : m.legal) legal.push_back(card);
                       o["legal"] = std::move(legal);
                       o["led"] = m.led;
                       // An unset clock leaves the key out, since read_to_seat would refuse a null
                       // there.
                       if (m.clock_ms) o["clock_ms"] = *m.clock_ms;
                   },
                   [&](const Played& m) {
                       o["by"] = who_name(m.by);
                       o["card"] = m.card;
                       o["auto"] = m.automatic;
                   },
                   [&](const TrickWon& m) {
                       o["hand"] = m.hand;
                       o["winner"] = who_name(m.winner);
                       o["points"] = pair_json(m.points);
                   },
                   [&](const Drawn& m) {
                       o["by"] = who_name(m.by);
                       // Card 0 stands for a draw whose card is not told; leaving the key out lets
                       // the reader restore the 0.
                       if (m.card != 0) o["card"] = m.card;
                   },
                   [&](const RoundEnd& m) {
                       o["round"] = m.round;
                       o["points"] = pair_json(m.points);
                       o["result"] = outcome_name(m.result);
                       o["rounds_won"] = pair_json(m.rounds_won);
                   },
                   [&](const MatchEnd& m) { o["winner"] = who_name(m.winner); },
                   [&](const State& m) {
                       o["match"] = m.match;
                       o["round"] = m.round;
                       o["hand"] = hand_json(m.hand);
                       o["trump"] = m.trump;
                       o["deck"] = m.deck;
                       o["led"] = m.led;
                       Json plays = Json::array();
                       for (const auto& p : m.plays) plays.push_back(Json{{"by", who_name(p.by)}, {"card", p.card}});
                       o["plays"] = std::move(plays);
                       o["points"] = pair_json(m.points);
                       o["rounds_won"] = pair_json(m.rounds_won);
                       // Written as null when nobody is to play, not left out: the reader demands
                       // the key.
                       o["turn"] = m.turn ? Json(who_name(*m.turn)) : Json(nullptr);
                       Json rounds = Json::array();
                       for (const auto& r : m.rounds)
                           rounds.push_back(Json{{"round", r.round},
                                                 {"points", pair_json(r.points)},
                                                 {"result", outcome_name(r.result)}});
                       // Written even when empty, although the reader would also accept a state
                       // without it.
                       o["rounds"] = std::move(rounds);
                   },
                   [&](const Error& m) {
                       o["code"] = error_code_name(m.code);
                       o["message"] = m.message;
                   },
                   [&](const Hint& m) { o["card"] = m.card; },
                   [](const OtherLeft&) {},
                   [](const OtherBack&) {},
                   [](const Pong&) {},
               },
               message);
    return dump(o);
}

std::string encode(const FromSeat& message) {
    using namespace from_seat;
    Json o{{"type", type_name(message)}};
    std::visit(Overloaded{
                   [&](const Hello& m) {
                       o["protocol"] = m.protocol;
                       // name and token go out only if they are set. The length of the name is not
                       // tested here: one of 30 characters is written as it is, and name_field
                       // refuses it on decoding.
                       if (m.name) o["name"] = *m.name;
                       if (m.token) o["token"] = *m.token;
                   },
                   [&](const Create& m) { o["opponent"] = m.opponent; },
                   [&](const Join& m) { o["code"] = m.code; },
                   [&](const Play& m) { o["card"] = m.card; },
                   [](const Next&) {},
                   [](const Leave&) {},
                   [](const Ping&) {},
                   [](const AskHint&) {},
               },
               message);
    return dump(o);
}

// Does not throw on a bad message: the refusal comes back in the result's error, with a code and a
// text that can be sent to the seat as an Error.
Decoded<FromSeat> decode_from_seat(std::string_view text) {
    return decoded_or_refused<FromSeat>(text, &read_from_seat);
}

Decoded<ToSeat> decode_to_seat(std::string_view text) { return decoded_or_refused<ToSeat>(text, &read_to_seat); }

}  // namespace velvaro
