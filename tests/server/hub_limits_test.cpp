// The hub under a careless or hostile client: matches left with nobody in
// them rest (no thinking, no clock), the clock waits for a seat that is
// away, the rate limit counts floods and not a quick player's match, match
// creation is limited by address, and a third player with a code is told
// the match is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hub_harness.h"
#include "opponent/opponent.h"
#include "server/server_options.h"

namespace velvaro::server::testing {
namespace {

std::string play_text(int card) { return R"({"type":"play","card":)" + std::to_string(card) + "}"; }

std::size_t stored_moves(const HubHarness& h) {
    std::size_t n = 0;
    for (const auto& [id, m] : h.memory.matches) n += m.log.size();
    return n;
}

const to_seat::Error* error_in(const std::vector<ToSeat>& got) { return find<to_seat::Error>(got); }

bool any_rate_limited(const Wire& wire) {
    return std::any_of(wire.frames.begin(), wire.frames.end(),
                       [](const Wire::Frame& f) { return f.text.find("rate_limited") != std::string::npos; });
}

// A match against the computer whose seat dropped: whatever the computer
// was thinking is called off, nothing moves however long the seat is
// away, its player is let go, and when the seat comes back it gets its
// whole move time and the match plays to its end.
TEST(HubAway, AMatchWithNobodyInItNeitherThinksNorPlaysOnTheClock) {
    for (const char* opponent : {"standard", "expert"}) {
        SCOPED_TRACE(opponent);
        HubOptions options;
        options.think_ms = 1;
        HubHarness h(options);
        const int a = h.connect();
        h.say(a, std::string(R"({"type":"create","opponent":")") + opponent + "\"}");
        h.take(a);
        const std::size_t moves = stored_moves(h);
        const std::size_t asked = h.thinker.asked.size();
        h.drop(a);
        h.thinker.run();  // a move asked for before the drop is called off
        // Up to the resume time, after which the match is lost.
        for (int i = 0; i < 9; ++i) {
            h.now += options.move_ms;
            h.hub->tick();
            h.thinker.run();
        }
        EXPECT_EQ(stored_moves(h), moves) << "nobody is there: nothing is played";
        EXPECT_EQ(h.thinker.asked.size(), asked) << "nor thought about";
        EXPECT_GE(h.thinker.released, 1) << "its computer player is let go";
        EXPECT_EQ(h.hub->match_count(), 1U) << "kept for the resume time";

        const int back = h.connect("Ann", h.token(a));
        const auto resumed = h.take(back);
        ASSERT_NE(find<to_seat::State>(resumed), nullptr);
        if (const auto* turn = find<to_seat::Turn>(resumed)) {
            EXPECT_EQ(turn->clock_ms, options.move_ms);
        }
        for (const ToSeat& m : resumed) h.peers[back]->inbox.push_back(encode(m));
        SeededRandom rng(4);
        RandomSeat seat{h, back, rng};
        RandomSeat computer{h, -1, rng};
        EXPECT_TRUE(play_out(h, seat, computer)) << "the computer plays again once the seat is back";
    }
}

// A friend's match: the clock of a seat that is away stops, and the seat
// that comes back has its time before the clock goes on (the whole move
// time the first time in a move, what it had left after that).
TEST(HubAway, TheClockWaitsForASeatThatIsAwayAndGivesItItsTimeBack) {
    const HubOptions options;
    HubHarness h(options);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const bool a_moves = find<to_seat::Turn>(h.take(a)) != nullptr;
    h.take(b);
    const int mover = a_moves ? a : b, waiter = a_moves ? b : a;
    const std::string name = a_moves ? "Ann" : "Bob";
    h.now += 10'000;
    h.drop(mover);
    h.now += options.move_ms * 5;
    h.hub->tick();
    EXPECT_EQ(find<to_seat::Played>(h.take(waiter)), nullptr) << "not played for a seat that is away";

    const int back = h.connect(name, h.token(mover));
    const auto resumed = h.take(back);
    const auto* turn = find<to_seat::Turn>(resumed);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->clock_ms, options.move_ms) << "the whole move time, though 10 s had gone before it left";
    h.now += 20'000;
    h.drop(back);
    h.now += options.move_ms;
    h.hub->tick();
    const int again = h.connect(name, h.token(mover));
    const auto told_again = h.take(again);
    const auto* second = find<to_seat::Turn>(told_again);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->clock_ms, options.move_ms - 20'000) << "coming back again in the same move gains nothing";

    h.take(waiter);
    h.now += options.move_ms - 20'000 - 1;
    h.hub->tick();
    EXPECT_EQ(find<to_seat::Played>(h.take(waiter)), nullptr);
    h.now += 1;
    h.hub->tick();
    const auto played = h.take(waiter);
    ASSERT_NE(find<to_seat::Played>(played), nullptr) << "the clock goes on once the seat is back";
    EXPECT_TRUE(find<to_seat::Played>(played)->automatic);
}

// The clock waits for an away seat, but not for ever: its absences in one
// move add up to the resume time, after which it loses the match.
TEST(HubAway, ASeatThatKeepsDroppingInOneMoveLosesAtTheResumeTime) {
    const HubOptions options;
    HubHarness h(options);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const bool a_moves = find<to_seat::Turn>(h.take(a)) != nullptr;
    h.take(b);
    const int mover = a_moves ? a : b, waiter = a_moves ? b : a;
    const std::string name = a_moves ? "Ann" : "Bob";
    int seat = mover;
    for (int i = 0; i < 3; ++i) {
        h.drop(seat);
        h.now += options.resume_ms / 2 - 1000;
        h.hub->tick();
        if (h.hub->match_count() == 0) break;
        seat = h.connect(name, h.token(mover));
        h.now += 1000;
    }
    const auto told = h.take(waiter);
    ASSERT_NE(find<to_seat::MatchEnd>(told), nullptr) << "away three times for nearly half the resume time in one move";
    EXPECT_EQ(find<to_seat::MatchEnd>(told)->winner, Who::you);
}

// An engine of the computer players that stands for a program; any
// player will do here, for the cap counts the players made.
struct TestEngine {
    TestEngine() {
        register_opponent("test-engine", [](const OpponentSettings& s) { return make_opponent("standard", s); });
    }
};

TEST(HubEngines, AMatchWhoseSeatDroppedFreesItsEngineAtOnce) {
    static const TestEngine registered;
    HubOptions options;
    options.computers.push_back("test-engine");
    options.engines = {"test-engine"};
    options.max_engines = 1;
    HubHarness h(options);
    const int a = h.connect("Ann");
    h.say(a, R"({"type":"create","opponent":"test-engine"})");
    ASSERT_NE(find<to_seat::Created>(h.take(a)), nullptr);
    h.thinker.run();
    h.drop(a);
    h.thinker.run();
    EXPECT_EQ(h.hub->engines_running(), 0U) << "nobody plays against it now";
    const int b = h.connect("Bob", {}, "10.0.0.2");
    h.say(b, R"({"type":"create","opponent":"test-engine"})");
    const auto got = h.take(b);
    EXPECT_EQ(error_in(got), nullptr) << error_in(got)->message;
    EXPECT_NE(find<to_seat::Created>(got), nullptr);
    EXPECT_EQ(h.hub->engines_running(), 1U);
}

TEST(HubThink, EachComputerThinksInItsLaneForItsSeatsAddress) {
    static const TestEngine registered;
    const struct {
        const char* opponent;
        ThinkLane lane;
    } cases[] = {{"standard", ThinkLane::quick}, {"expert", ThinkLane::costly}, {"test-engine", ThinkLane::engine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        HubOptions options;
        options.think_ms = 1;
        options.computers.push_back("test-engine");
        options.engines = {"test-engine"};
        HubHarness h(options);
        const int a = h.connect("Ann", {}, "10.9.8.7");
        h.say(a, std::string(R"({"type":"create","opponent":")") + c.opponent + "\"}");
        SeededRandom rng(2);
        RandomSeat seat{h, a, rng};
        RandomSeat computer{h, -1, rng};
        ASSERT_TRUE(play_out(h, seat, computer));
        ASSERT_FALSE(h.thinker.asked.empty());
        for (const ThinkFor& asked : h.thinker.asked) {
            EXPECT_EQ(asked.lane, c.lane);
            EXPECT_EQ(asked.address, "10.9.8.7");
        }
    }
}

// A seat that answers at once against a quick computer, and asks for a
// hint before each play, with the clock standing still: a whole match,
// far over the burst, and never refused.
TEST(HubRateLimit, AQuickSeatThatAsksForAHintBeforeEachPlayIsNeverRefused) {
    HubHarness h;
    const int a = h.connect();
    h.say(a, R"({"type":"create","opponent":"standard"})");
    bool over = false;
    int sent = 0;
    for (int i = 0; i < 5000 && !over; ++i) {
        h.thinker.run();
        const auto got = h.take(a);
        if (got.empty()) break;
        for (const ToSeat& m : got) {
            if (std::holds_alternative<to_seat::MatchEnd>(m)) over = true;
            if (std::holds_alternative<to_seat::RoundEnd>(m) && !find<to_seat::MatchEnd>(got)) {
                h.say(a, R"({"type":"next"})");
                ++sent;
            }
            if (std::holds_alternative<to_seat::Turn>(m)) {
                h.say(a, R"({"type":"hint"})");
                const auto hint = h.take(a);
                ASSERT_NE(find<to_seat::Hint>(hint), nullptr) << "refused: " << error_in(hint)->message;
                h.say(a, play_text(find<to_seat::Hint>(hint)->card));
                sent += 2;
            }
        }
    }
    EXPECT_TRUE(over);
    EXPECT_GT(sent, 2 * HubOptions{}.burst) << "more than the burst at once";
    EXPECT_FALSE(any_rate_limited(h.wire));
}

// What floods is still counted, and a seat refused at its turn is told its
// turn again and may play it.
TEST(HubRateLimit, RepeatedHintsAreCountedAndARefusedSeatIsToldItsTurnAgain) {
    HubOptions options;
    options.burst = 5;
    HubHarness h(options);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const auto got_a = h.take(a);
    h.take(b);
    const int mover = find<to_seat::Turn>(got_a) ? a : b;
    // hello and create (or join) spent two of the five.
    h.say(mover, R"({"type":"hint"})");
    ASSERT_NE(find<to_seat::Hint>(h.take(mover)), nullptr);
    for (int i = 0; i < 3; ++i) h.say(mover, R"({"type":"hint"})");
    EXPECT_EQ(error_in(h.take(mover)), nullptr) << "the bucket is not empty yet";
    h.say(mover, R"({"type":"hint"})");
    const auto refused = h.take(mover);
    ASSERT_NE(error_in(refused), nullptr);
    EXPECT_EQ(error_in(refused)->code, ErrorCode::rate_limited);
    const auto* turn = find<to_seat::Turn>(refused);
    ASSERT_NE(turn, nullptr) << "told its turn again";
    h.say(mover, play_text(turn->legal.cards[0]));
    const auto played = h.take(mover);
    EXPECT_EQ(error_in(played), nullptr);
    EXPECT_NE(find<to_seat::Played>(played), nullptr) << "its play still counts";
    // A play out of turn floods like any other message.
    h.say(mover, play_text(turn->legal.cards[0]));
    EXPECT_EQ(error_in(h.take(mover))->code, ErrorCode::rate_limited);
}

TEST(HubCreate, NewMatchesAreLimitedByAddressInRateAndInNumberHeld) {
    HubOptions options;
    options.creates_burst = 3;
    options.creates_per_minute = 6;  // one each 10 s
    options.matches_per_address = 4;
    HubHarness h(options);
    const auto create = [&](int peer) {
        h.say(peer, R"({"type":"create","opponent":"standard"})");
        const auto got = h.take(peer);
        const auto* e = error_in(got);
        return e ? e->code : ErrorCode::bad_json;  // bad_json: none (created)
    };
    int a = h.connect("Ann", {}, "10.1.0.1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(create(a), ErrorCode::bad_json) << "within the burst";
        h.drop(a);  // its match waits for the seat to come back
        a = h.connect("Ann", {}, "10.1.0.1");
    }
    EXPECT_EQ(create(a), ErrorCode::rate_limited);
    const int other = h.connect("Bob", {}, "10.2.0.2");
    EXPECT_EQ(create(other), ErrorCode::bad_json) << "another address has its own";
    h.now += 10'000;
    EXPECT_EQ(create(a), ErrorCode::bad_json) << "refilled at the steady rate";
    h.drop(a);
    a = h.connect("Ann", {}, "10.1.0.1");
    h.now += 60'000;
    EXPECT_EQ(create(a), ErrorCode::rate_limited) << "four held already";
    EXPECT_EQ(h.hub->match_count(), 5U);
    h.now += HubOptions{}.resume_ms;
    h.hub->tick();  // the dropped matches end
    EXPECT_EQ(create(a), ErrorCode::bad_json) << "free again once they have left memory";
}

TEST(HubJoin, AThirdPlayerWithTheCodeIsToldTheMatchIsFull) {
    HubOptions options;
    options.guesses_per_minute = 1;
    HubHarness h(options);
    const int a = h.connect("Ann"), b = h.connect("Bob");
    const std::string code = h.pair(a, b);
    const int c = h.connect("Cid", {}, "10.3.3.3");
    for (int i = 0; i < 3; ++i) {
        h.say(c, R"({"type":"join","code":")" + code + "\"}");
        const auto got = h.take(c);
        ASSERT_NE(error_in(got), nullptr);
        EXPECT_EQ(error_in(got)->code, ErrorCode::match_full) << "a right code is not a wrong guess";
    }
    EXPECT_EQ(find<to_seat::Played>(h.take(a)), nullptr);

    // And after a restart, the match taken back from the store.
    HubHarness restarted(options, 2, &h.memory);
    ASSERT_EQ(restarted.hub->restore(), 1U);
    const int late = restarted.connect("Dan", {}, "10.4.4.4");
    restarted.say(late, R"({"type":"join","code":")" + code + "\"}");
    const auto got = restarted.take(late);
    ASSERT_NE(error_in(got), nullptr);
    EXPECT_EQ(error_in(got)->code, ErrorCode::match_full);
}

TEST(ServerOptions, TheLimitsOnNewMatchesTakeWholePositiveNumbers) {
    const struct {
        const char* option;
        const char* value;
        bool good;
    } cases[] = {{"--creates-per-minute", "30", true}, {"--creates-per-minute", "1", true},
                 {"--creates-per-minute", "0", false}, {"--creates-per-minute", "2.5", false},
                 {"--matches-per-address", "5", true}, {"--matches-per-address", "-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        std::string program = "velvaro-server", option = c.option, value = c.value, message;
        char* argv[] = {program.data(), option.data(), value.data()};
        bool ok = false;
        const auto o = parse_server_options(3, argv, &message, &ok);
        ASSERT_EQ(o.has_value(), c.good) << message;
        if (!o) continue;
        if (option == "--matches-per-address") {
            EXPECT_EQ(o->hub.matches_per_address, std::stoi(value));
        } else {
            EXPECT_EQ(o->hub.creates_per_minute, std::stod(value));
            EXPECT_GE(o->hub.creates_burst, 1.0) << "at least one at once";
        }
    }
}

}  // namespace
}  // namespace velvaro::server::testing
