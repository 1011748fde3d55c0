// The seat protocol's codec: every message comes back as it went out, the
// fields are the protocol's own, and text that is not a message is refused
// with the protocol's error code and never crashes the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/codec.h"

namespace velvaro {
namespace {

using namespace to_seat;

// Samples for the round trip, chosen so that optional fields appear both set and unset and card
// numbers reach both ends of 1 to 40. A new kind of referee message needs a sample here to be
// covered.
std::vector<ToSeat> referee_messages() {
    CardList legal;
    legal.add(7);
    legal.add(40);
    // The values stand in the order of the fields on the wire: match, round, hand, trump, deck,
    // led, plays, points, rounds won, turn and earlier rounds. The 0 in the hand is an empty
    // place, and the led card 9 is also the first of the plays.
    State state{"m1", 2, {5, 0, 33}, 21, 12, 9, {{Who::other, 9}, {Who::you, 14}}, {30, 41}, {1, 0}, Who::you, {}};
    // A state with nobody to play and nothing played yet.
    State between = state;
    between.turn.reset();
    between.plays.clear();
    // Earlier rounds must be in rising order and not beyond the state's own round, so the round
    // becomes 3 before rounds 1 and 2 are listed.
    State resumed = state;
    resumed.round = 3;
    resumed.rounds = {{1, {72, 48}, Outcome::you}, {2, {60, 60}, Outcome::draw}};
    // Several kinds appear more than once because their forms differ: a turn with and without a
    // clock, a drawn card that is known or told as 0, and a round that is won, drawn or lost. The
    // bad_token text has quotes, a line break and letters beyond ASCII, which must survive
    // escaping.
    return {
        Welcome{1, "b3f1c0de"},
        Created{"m1", "KXP7QR"},
        MatchStart{"m1", "Anna", "Computer", Who::other},
        Deal{3, {1, 22, 40}, 17, 34, Who::you},
        Turn{legal, 0, std::nullopt},
        Turn{legal, 13, 60000},
        Turn{},
        Played{Who::other, 31, false},
        Played{Who::you, 2, true},
        TrickWon{20, Who::other, {58, 62}},
        Drawn{Who::you, 12},
        Drawn{Who::other, 0},
        RoundEnd{2, {60, 60}, Outcome::draw, {1, 1}},
        RoundEnd{1, {72, 48}, Outcome::you, {1, 0}},
        RoundEnd{3, {40, 80}, Outcome::other, {1, 2}},
        MatchEnd{Who::you},
        state,
        between,
        resumed,
        OtherLeft{},
        OtherBack{},
        Error{{ErrorCode::illegal_card, "you do not hold card 9"}},
        Error{{ErrorCode::bad_token, "é ünïcode \"quoted\"\n"}},
        Pong{},
        Hint{1},
        Hint{40},
    };
}

// The seat's side of the samples. Hello comes with both optional fields, with neither and with a
// name beyond ASCII, and Play takes the lowest and the highest card.
std::vector<FromSeat> seat_messages() {
    using namespace from_seat;
    return {Hello{1, std::nullopt, std::nullopt},
            Hello{1, "Anna", "b3f1c0de"},
            Hello{2, "Ünïcøde 名前", std::nullopt},
            Create{"friend"},
            Join{"KXP7QR"},
            Play{1},
            Play{40},
            Next{},
            Leave{},
            Ping{},
            AskHint{}};
}

TEST(Codec, EveryRefereeMessageComesBackAsItWentOut) {
    for (const ToSeat& m : referee_messages()) {
        const std::string text = encode(m);
        SCOPED_TRACE(text);
        // The bad_token sample has a line break in its text, so this holds only if the encoder
        // escapes it; a message stays on one line.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // The type must be the first field written, although the reader takes it at any place.
        EXPECT_EQ(text.rfind(std::string("{\"type\":\"") + type_name(m) + "\"", 0), 0U);
        const auto back = decode_to_seat(text);
        ASSERT_TRUE(back) << back.error.message;
        // Compares the whole variant, so both the kind of message and each of its fields must
        // match.
        EXPECT_EQ(*back.message, m);
    }
}

TEST(Codec, EverySeatMessageComesBackAsItWentOut) {
    for (const FromSeat& m : seat_messages()) {
        const std::string text = encode(m);
        SCOPED_TRACE(text);
        const auto back = decode_from_seat(text);
        ASSERT_TRUE(back) << back.error.message;
        EXPECT_EQ(*back.message, m);
    }
}

// The bytes a seat written in another language reads.
TEST(Codec, WritesTheProtocolsFields) {
    CardList legal;
    legal.add(7);
    legal.add(40);
    // Compared byte for byte, so field order, spacing and names are all fixed. Some wire names
    // differ from the types: Played is "play", TrickWon is "hand_won" and Drawn is "draw". A drawn
    // card of 0 is left out altogether, while a 0 in a hand or in "led" is written.
    const std::vector<std::pair<ToSeat, std::string>> cases = {
        {Deal{1, {1, 22, 40}, 17, 34, Who::other},
         R"({"type":"deal","round":1,"hand":[1,22,40],"trump":17,"deck":34,"leader":"other"})"},
        {Turn{legal, 0, 60000}, R"({"type":"turn","legal":[7,40],"led":0,"clock_ms":60000})"},
        {Played{Who::you, 9, false}, R"({"type":"play","by":"you","card":9,"auto":false})"},
        {TrickWon{4, Who::you, {21, 3}},
         R"({"type":"hand_won","hand":4,"winner":"you","points":{"you":21,"other":3}})"},
        {Drawn{Who::other, 0}, R"({"type":"draw","by":"other"})"},
        {RoundEnd{2, {60, 60}, Outcome::draw, {1, 0}},
         R"({"type":"round_end","round":2,"points":{"you":60,"other":60},"result":"draw","rounds_won":{"you":1,"other":0}})"},
        {MatchEnd{Who::other}, R"({"type":"match_end","winner":"other"})"},
        {Error{{ErrorCode::not_your_turn, "it is not your turn to play"}},
         R"({"type":"error","code":"not_your_turn","message":"it is not your turn to play"})"},
        {Hint{17}, R"({"type":"hint","card":17})"},
        {State{"m1", 2, {5, 0, 33}, 21, 12, 0, {}, {30, 41}, {0, 1}, Who::other, {{1, {45, 75}, Outcome::other}}},
         R"({"type":"state","match":"m1","round":2,"hand":[5,0,33],"trump":21,"deck":12,"led":0,"plays":[],)"
         R"("points":{"you":30,"other":41},"rounds_won":{"you":0,"other":1},"turn":"other",)"
         R"("rounds":[{"round":1,"points":{"you":45,"other":75},"result":"other"}]})"},
    };
    for (const auto& [message, text] : cases) EXPECT_EQ(encode(message), text);
    EXPECT_EQ(encode(FromSeat{from_seat::Play{23}}), R"({"type":"play","card":23})");
    EXPECT_EQ(encode(FromSeat{from_seat::AskHint{}}), R"({"type":"hint"})");
    // An optional field without a value is left out, not written as null: there is no "token"
    // here.
    EXPECT_EQ(encode(FromSeat{from_seat::Hello{1, "Anna", std::nullopt}}),
              R"({"type":"hello","protocol":1,"name":"Anna"})");
}

TEST(Codec, ReadsFieldsInAnyOrderAndIgnoresUnknownOnes) {
    // The type comes last, spaces surround the object, and "by" belongs to the referee's play, not
    // to the seat's, so it is skipped like the nested "extra".
    const auto m = decode_from_seat(R"( {"card": 12, "by": "who knows", "extra": [1, {"x": null}], "type": "play"} )");
    ASSERT_TRUE(m) << m.error.message;
    EXPECT_EQ(*m.message, FromSeat{from_seat::Play{12}});
}

TEST(Codec, RefusesWhatIsNotAMessageWithTheProtocolsCode) {
    // Padding for a play that is valid in all but its length, so that only the length can be the
    // reason to refuse it.
    const std::string long_name(4096, 'a');
    // The code tells how far reading got. Text that is not a JSON object is bad_json, and an
    // object without a known seat type is unknown_type. A field that is absent or of the wrong
    // kind is again bad_json, while a whole number outside 1 to 40 is illegal_card, even
    // 18446744073709551615. The name of 25 letters is one over the limit. The 5000 brackets are
    // too_long and not bad_json, so length is judged before the text is parsed.
    const struct {
        std::string text;
        ErrorCode code;
    } cases[] = {
        {"", ErrorCode::bad_json},
        {"{", ErrorCode::bad_json},
        {"not json", ErrorCode::bad_json},
        {R"({"type":"ping"} {"type":"ping"})", ErrorCode::bad_json},
        {"[1,2,3]", ErrorCode::bad_json},
        {"\"play\"", ErrorCode::bad_json},
        {"null", ErrorCode::bad_json},
        {std::string("{\"type\":\"ping\",\"x\":\"\xff\"}"), ErrorCode::bad_json},
        {"{}", ErrorCode::unknown_type},
        {R"({"type":5})", ErrorCode::unknown_type},
        {R"({"type":"dance"})", ErrorCode::unknown_type},
        {R"({"type":"deal"})", ErrorCode::unknown_type},  // a referee's message, not a seat's
        {R"({"type":"play"})", ErrorCode::bad_json},
        {R"({"type":"play","card":"7"})", ErrorCode::bad_json},
        {R"({"type":"play","card":7.5})", ErrorCode::bad_json},
        {R"({"type":"play","card":null})", ErrorCode::bad_json},
        {R"({"type":"play","card":0})", ErrorCode::illegal_card},
        {R"({"type":"play","card":41})", ErrorCode::illegal_card},
        {R"({"type":"play","card":-3})", ErrorCode::illegal_card},
        {R"({"type":"play","card":18446744073709551615})", ErrorCode::illegal_card},
        {R"({"type":"play","card":1e400})", ErrorCode::bad_json},
        {R"({"type":"hello"})", ErrorCode::bad_json},
        {R"({"type":"hello","protocol":"1"})", ErrorCode::bad_json},
        {R"({"type":"hello","protocol":1,"name":""})", ErrorCode::bad_json},
        {R"({"type":"hello","protocol":1,"name":"abcdefghijklmnopqrstuvwxy"})", ErrorCode::bad_json},
        {R"({"type":"hello","protocol":1,"name":"tab\there"})", ErrorCode::bad_json},
        {R"({"type":"hello","protocol":1,"token":7})", ErrorCode::bad_json},
        {R"({"type":"join"})", ErrorCode::bad_json},
        {R"({"type":"play","card":7,"pad":")" + long_name + "\"}", ErrorCode::too_long},
        {std::string(5000, '['), ErrorCode::too_long},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters so that a failure in one of the long cases does not flood the
        // output.
        SCOPED_TRACE(c.text.substr(0, 80));
        const auto m = decode_from_seat(c.text);
        // Stops the test if a text was accepted, as the error checked below has meaning only for a
        // refusal.
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error.code, c.code) << error_code_name(m.error.code) << ": " << m.error.message;
        EXPECT_FALSE(m.error.message.empty());
    }
}

TEST(Codec, AMessageOfExactlyTheLimitIsRead) {
    std::string text = R"({"type":"ping","pad":")";
    // The 2 leaves room for the closing quote and brace, which brings the text to the limit
    // exactly.
    text += std::string(kMaxMessageBytes - text.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), kMaxMessageBytes);
    EXPECT_TRUE(decode_from_seat(text));
    // A space after the object is harmless in itself, as the reader accepts it in shorter
    // messages, but it counts as a byte and takes the text one over the limit.
    EXPECT_EQ(decode_from_seat(text + " ").error.code, ErrorCode::too_long);
}

TEST(Codec, ANameCountsCharactersNotBytes) {
    std::string name;
    // Each "é" is one character but two bytes in UTF-8, so 24 of them make 48 bytes and must pass;
    // the 25th is refused.
    for (int i = 0; i < 24; ++i) name += "é";
    EXPECT_TRUE(decode_from_seat(R"({"type":"hello","protocol":1,"name":")" + name + "\"}"));
    EXPECT_FALSE(decode_from_seat(R"({"type":"hello","protocol":1,"name":")" + name + "é\"}"));
}

TEST(Codec, RefusesRefereeMessagesWithBadFields) {
    // Each text breaks one rule: a hand of two cards, a card above 40, an unknown word for a side,
    // four legal cards, a 21st trick in a round of 20, points as a list, or a play that is not an
    // object. The last three before the state concern hints, with the card absent, 0 or 41.
    const std::string cases[] = {
        R"({"type":"deal","round":1,"hand":[1,2],"trump":3,"deck":34,"leader":"you"})",
        R"({"type":"deal","round":1,"hand":[1,2,41],"trump":3,"deck":34,"leader":"you"})",
        R"({"type":"deal","round":1,"hand":[1,2,3],"trump":3,"deck":34,"leader":"me"})",
        R"({"type":"turn","legal":[1,2,3,4],"led":0})",
        R"({"type":"hand_won","hand":21,"winner":"you","points":{"you":1,"other":2}})",
        R"({"type":"hand_won","hand":2,"winner":"you","points":[1,2]})",
        R"({"type":"round_end","round":1,"points":{"you":1,"other":2},"result":"won","rounds_won":{"you":0,"other":0}})",
        R"({"type":"error","code":"no_such_code","message":"x"})",
        R"({"type":"hint"})",
        R"({"type":"hint","card":0})",
        R"({"type":"hint","card":41})",
        R"({"type":"state","match":"m","round":1,"hand":[1,2,3],"trump":4,"deck":34,"led":0,"plays":[5],"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":0},"turn":null})",
    };
    // A state whose finished rounds are not a list of rounds before or at
    // its own, in order, at most kMaxStateRounds.
    const std::string state_head =
        R"({"type":"state","match":"m","round":40,"hand":[1,2,3],"trump":4,"deck":12,"led":0,"plays":[],)"
        R"("points":{"you":0,"other":0},"rounds_won":{"you":1,"other":1},"turn":null,"rounds":)";
    // Valid on their own, r1 and r2 are wrong below only by their order or by being repeated.
    const std::string r1 = R"({"round":1,"points":{"you":70,"other":50},"result":"you"})";
    const std::string r2 = R"({"round":2,"points":{"you":50,"other":70},"result":"other"})";
    std::string too_many = "[";
    // Numbered upward from 1 with sound fields, so that the count is what is wrong. This needs
    // kMaxStateRounds to stay below 40, the round in state_head; otherwise the last number would
    // break a second rule.
    for (std::size_t k = 1; k <= kMaxStateRounds + 1; ++k)
        too_many += (k > 1 ? "," : "") + std::string(R"({"round":)") + std::to_string(k) +
                    R"(,"points":{"you":60,"other":60},"result":"draw"})";
    too_many += "]";
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    // In turn: not a list, an entry that is not an object, falling order, a repeat, a round after
    // the state's own 40, round 0, an unknown result, no points, and too many entries.
    for (const std::string& rounds :
         {std::string("{}"), std::string("[1]"), "[" + r2 + "," + r1 + "]", "[" + r1 + "," + r1 + "]",
          std::string(R"([{"round":41,"points":{"you":70,"other":50},"result":"you"}])"),
          std::string(R"([{"round":0,"points":{"you":70,"other":50},"result":"you"}])"),
          std::string(R"([{"round":1,"points":{"you":70,"other":50},"result":"won"}])"),
          std::string(R"([{"round":1,"result":"you"}])"), too_many})
        all.push_back(state_head + rounds + "}");
    for (const auto& text : all) {
        SCOPED_TRACE(text);
        const auto m = decode_to_seat(text);
        ASSERT_FALSE(m);
        // A card out of range is bad_json here too, unlike in a seat's play, where it is
        // illegal_card.
        EXPECT_EQ(m.error.code, ErrorCode::bad_json);
    }
}

// A referee from before rounds were told sends none: its state still reads.
TEST(Codec, AStateWithoutRoundsReadsAsNoneEarlier) {
    const auto m = decode_to_seat(
        R"({"type":"state","match":"m","round":2,"hand":[1,0,3],"trump":4,"deck":12,"led":9,"plays":[{"by":"other","card":9}],)"
        R"("points":{"you":0,"other":0},"rounds_won":{"you":1,"other":0},"turn":"you"})");
    // Must stop on a refusal, because the next line reads the message through the pointer.
    ASSERT_TRUE(m) << m.error.message;
    const auto& st = std::get<State>(*m.message);
    EXPECT_EQ(st.round, 2);
    // The absent field is read as an empty list and not as an error, while a "rounds" that is
    // present must be well formed.
    EXPECT_TRUE(st.rounds.empty());
}

// The fullest state a referee sends, a whole round played and the most
// rounds it lists, with numbers longer than any match reaches, is a message
// a seat reads.
TEST(Codec, TheFullestStateStaysWithinTheMessageLimit) {
    // Points of 120 for both sides cannot occur together; they are there for their three digits,
    // as 1000 is for its four.
    State st{"0123456789abcdef", 1000, {0, 0, 0}, 40, 0, 0, {}, {120, 120}, {1000, 1000}, std::nullopt, {}};
    // All 40 cards, from 40 down to 1, each told with the longer of the two side names.
    for (int k = 0; k < 40; ++k) st.plays.push_back({Who::other, 40 - k});
    // Three-digit round numbers that rise from 900 and stay within the state's round 1000, so the
    // reader's rules on order still hold.
    for (std::size_t k = 0; k < kMaxStateRounds; ++k)
        st.rounds.push_back({static_cast<int>(900 + k), {120, 120}, Outcome::other});
    const std::string text = encode(ToSeat{st});
    EXPECT_LE(text.size(), kMaxMessageBytes);
    // Reading it back shows that the reader's own limits on plays and rounds also allow a state
    // this full.
    const auto back = decode_to_seat(text);
    ASSERT_TRUE(back) << back.error.message;
    EXPECT_EQ(*back.message, ToSeat{st});
}

TEST(Codec, ErrorCodesHaveTheProtocolsNames) {
    // Goes from name to code and back to the name, so two names sharing one code would fail. A new
    // error code must be added to this list to be checked.
    for (const char* name : {"bad_json", "too_long", "unknown_type", "bad_protocol", "not_your_turn", "illegal_card",
                             "no_match", "bad_code", "match_full", "rate_limited", "bad_token", "unavailable"}) {
        const auto code = error_code_named(name);
        ASSERT_TRUE(code) << name;
        EXPECT_STREQ(error_code_name(*code), name);
    }
    // A name outside the protocol gives no code, rather than some default one.
    EXPECT_FALSE(error_code_named("oops"));
}

}  // namespace
}  // namespace velvaro
