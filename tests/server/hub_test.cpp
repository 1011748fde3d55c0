// The hub as seats see it: matches between friends and against a computer
// player, errors, the move clock, resuming and restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "hub_harness.h"
#include "server/server_options.h"
#include "server/sqlite_store.h"

namespace velvaro::server::testing {
namespace {

// Plays one match between two seats through to its end, then checks that a further match waits for
// both of them. Both random seats draw from the same generator, so the order in which they step
// decides which cards they play.
TEST(Hub, FriendsPlayAMatchToItsEndAndANewOneWhenBothAsk) {
    HubHarness h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    SeededRandom rng(7);
    RandomSeat sa{h, a, rng}, sb{h, b, rng};
    // The joiner's first read holds match_start with both names.
    const auto first = h.take(b);
    // find hands back a pointer into the vector it searched, so the messages are kept in a named
    // variable for as long as start is used.
    const auto* start = find<to_seat::MatchStart>(first);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->you, "Bob");
    EXPECT_EQ(start->other, "Ann");
    // Reading the frames to check them took them out of Bob's inbox. They are encoded again and
    // put back, or his random seat would never hear how the match began.
    for (const ToSeat& m : first) h.peers[b]->inbox.push_back(encode(m));
    ASSERT_TRUE(play_out(h, sa, sb));

    // After the match has ended, next asks for another one. Ann's request alone must bring no
    // match_start, and Bob's request then brings it to Ann too.
    h.say(a, R"({"type":"next"})");
    EXPECT_EQ(find<to_seat::MatchStart>(h.take(a)), nullptr) << "one seat alone does not start a new match";
    h.say(b, R"({"type":"next"})");
    EXPECT_NE(find<to_seat::MatchStart>(h.take(a)), nullptr);
}

// As the server runs: the plays of one turn of its loop are stored in one
// commit after it, and only then is anything they caused sent. A play's
// time in the server (the /metrics histogram) runs until then.
TEST(Hub, APlayIsToldAndTimedOnlyOnceTheDeferredCommitHasStoredIt) {
    HubHarness h;
    std::vector<std::function<void()>> deferred;
    // The hub hands its commit to this callback instead of running it. The test keeps each one and
    // so chooses the moment at which the moves are stored.
    h.hub->set_deferral([&](std::function<void()> f) { deferred.push_back(std::move(f)); });
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    // The commits from pairing run first, so that both seats hear the deal. The exchange empties
    // deferred before the loop starts, so a commit that defers another adds it to the new vector
    // and not to the one being walked.
    for (auto& f : std::exchange(deferred, {})) f();
    std::vector<ToSeat> seen[2] = {h.take(a), h.take(b)};
    // The seat that was sent a turn message is the one to move. seen[0] holds Ann's messages and
    // seen[1] Bob's, and turn points into seen, which has to outlive it.
    const int mover = find<to_seat::Turn>(seen[0]) ? a : b;
    const auto* turn = find<to_seat::Turn>(seen[mover == a ? 0 : 1]);
    ASSERT_NE(turn, nullptr);
    // Counts from before the play. The log and the latency count are checked against them twice:
    // unchanged while the commit waits, and one higher after it has run.
    const std::size_t logged = h.memory.matches.begin()->second.log.size();
    const std::uint64_t timed = h.hub->metrics().latency_count;

    h.say(mover, R"({"type":"play","card":)" + std::to_string(turn->legal.cards[0]) + "}");
    EXPECT_EQ(find<to_seat::Played>(h.take(a == mover ? b : a)), nullptr) << "told before it is stored";
    EXPECT_EQ(h.memory.matches.begin()->second.log.size(), logged);
    EXPECT_EQ(h.hub->metrics().latency_count, timed) << "its time is not over yet";
    ASSERT_EQ(deferred.size(), 1U) << "one commit for the turn";

    deferred[0]();
    EXPECT_EQ(h.memory.matches.begin()->second.log.size(), logged + 1);
    EXPECT_NE(find<to_seat::Played>(h.take(a == mover ? b : a)), nullptr);
    EXPECT_EQ(h.hub->metrics().latency_count, timed + 1);
}

// The computer's choice is queued in the thinker and made only when run is called, so the match
// can move on only as the test alternates between the seat and the thinker.
TEST(Hub, ComputerPlayersMoveOnlyThroughTheThinker) {
    for (const char* opponent : {"standard", "expert"}) {
        HubOptions options;
        options.think_ms = 1;
        HubHarness h(options);
        const int a = h.connect();
        h.say(a, std::string(R"({"type":"create","opponent":")") + opponent + "\"}");
        SeededRandom rng(3);
        RandomSeat sa{h, a, rng};
        int computer_moves = 0;
        // The thinker runs only in a pass where the seat sent nothing. A pass in which neither had
        // anything to do ends the loop, so a stalled match shows as match_over still false and
        // does not hang the test.
        for (int i = 0; i < 10'000 && !sa.match_over; ++i) {
            h.now += 100;
            const bool seat_moved = sa.step();
            computer_moves += static_cast<int>(h.thinker.jobs.size());
            if (!seat_moved && !h.thinker.run()) break;
        }
        EXPECT_TRUE(sa.match_over) << opponent;
        EXPECT_GT(computer_moves, 20) << opponent;
    }
}

// Which state a connection is in before the frame is sent.
enum class Before { no_hello, hello, own_turn, other_turn };

// One row of the table below: the state a connection is brought to, the frame it then sends, and
// the code of the error it must get back.
struct ErrorCase {
    const char* name;
    Before before;
    std::string frame;  // "%NOT_HELD%" becomes a card the seat does not hold
    ErrorCode code;
};

// Each case has a hub of its own, so one case cannot disturb the next and the error count at the
// end must be exactly one.
TEST(Hub, BadInputGetsTheErrorThatSaysWhatIsWrong) {
    // The rows also fix which check wins when a frame is wrong in two ways. A card that is not
    // held, played out of turn, is answered not_your_turn; the same card at the seat's own turn is
    // answered illegal_card.
    const std::vector<ErrorCase> cases = {
        {"not JSON", Before::hello, "{play 3}", ErrorCode::bad_json},
        {"JSON but not an object", Before::hello, "[1,2]", ErrorCode::bad_json},
        {"unknown type", Before::hello, R"({"type":"fly"})", ErrorCode::unknown_type},
        {"no type", Before::hello, R"({"card":3})", ErrorCode::unknown_type},
        {"play without a card", Before::own_turn, R"({"type":"play"})", ErrorCode::bad_json},
        {"a card that is text", Before::own_turn, R"({"type":"play","card":"3"})", ErrorCode::bad_json},
        {"a card past the deck", Before::own_turn, R"({"type":"play","card":41})", ErrorCode::illegal_card},
        {"a card not held", Before::own_turn, R"({"type":"play","card":%NOT_HELD%})", ErrorCode::illegal_card},
        {"a play out of turn", Before::other_turn, R"({"type":"play","card":%NOT_HELD%})", ErrorCode::not_your_turn},
        {"next while the round is played", Before::own_turn, R"({"type":"next"})", ErrorCode::not_your_turn},
        {"another protocol", Before::no_hello, R"({"type":"hello","protocol":2})", ErrorCode::bad_protocol},
        {"anything before hello", Before::no_hello, R"({"type":"create","opponent":"friend"})",
         ErrorCode::bad_protocol},
        {"hello twice", Before::hello, R"({"type":"hello","protocol":1})", ErrorCode::bad_protocol},
        {"a name too long", Before::no_hello, R"({"type":"hello","protocol":1,"name":"abcdefghijklmnopqrstuvwxyz"})",
         ErrorCode::bad_json},
        {"a token that holds no seat", Before::no_hello, R"({"type":"hello","protocol":1,"token":"00ff"})",
         ErrorCode::bad_token},
        {"a play in no match", Before::hello, R"({"type":"play","card":1})", ErrorCode::no_match},
        {"leave in no match", Before::hello, R"({"type":"leave"})", ErrorCode::no_match},
        {"a code no match has", Before::hello, R"({"type":"join","code":"ABCDEFG"})", ErrorCode::bad_code},
        {"an opponent not known", Before::hello, R"({"type":"create","opponent":"nobody"})", ErrorCode::bad_json},
        {"create while in a match", Before::own_turn, R"({"type":"create","opponent":"friend"})",
         ErrorCode::match_full},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        HubHarness h;
        int seat = 0;
        std::string frame = c.frame;
        // connect would say hello, so this connection is opened by hand. Its peer and its id are
        // both pushed at index 0, which is what say and take look up through seat.
        if (c.before == Before::no_hello) {
            h.peers.push_back(std::make_unique<FakePeer>(h.wire, 0));
            h.ids.push_back(h.hub->open(*h.peers.back(), "10.0.0.9"));
        } else if (c.before == Before::hello) {
            seat = h.connect();
        } else {
            // A turn case needs a running match. Both seats' messages are read, both to find out
            // who is to move and to leave the inboxes empty, so that what is read after the frame
            // is the answer to it.
            const int a = h.connect("Ann"), b = h.connect("Bob");
            h.pair(a, b);
            const auto ma = h.take(a), mb = h.take(b);
            const bool a_turn = find<to_seat::Turn>(ma) != nullptr;
            const bool own = c.before == Before::own_turn;
            // Picks a when a is to move and the case wants the mover, and also when neither holds.
            // If b is to move and the case wants the seat that waits, false == false gives a.
            seat = (a_turn == own) ? a : b;
            const auto& dealt = *find<to_seat::Deal>(seat == a ? ma : mb);
            // Counts up from 1 to the first card missing from the hand: a hand of 1, 2 and 5 gives
            // 3.
            int not_held = 1;
            while (std::find(dealt.hand.begin(), dealt.hand.end(), not_held) != dealt.hand.end()) ++not_held;
            // Frames without the placeholder are sent as they stand. The 10 is the length of
            // %NOT_HELD%, and must change with it.
            if (const auto at = frame.find("%NOT_HELD%"); at != std::string::npos)
                frame.replace(at, 10, std::to_string(not_held));
        }
        h.say(seat, frame);
        const auto got = h.take(seat);
        const auto* e = find<to_seat::Error>(got);
        ASSERT_NE(e, nullptr) << frame;
        EXPECT_EQ(e->code, c.code) << frame << ": " << e->message;
        EXPECT_FALSE(e->message.empty());
        EXPECT_FALSE(h.peers[seat]->closed) << "an error never ends a connection";
        // Counted once, whether said at once or after the match's moves were stored.
        EXPECT_EQ(h.hub->metrics().errors_total, 1U);
    }
}

// The frame is one byte over the limit. Spaces are not valid JSON either, so the answer too_long,
// and not bad_json, shows that the size is judged before the text is parsed.
TEST(Hub, OversizedFramesAreRefusedAndTheConnectionClosed) {
    HubHarness h;
    const int a = h.connect();
    h.say(a, std::string(kMaxMessageBytes + 1, ' '));
    const auto got = h.take(a);
    const auto* e = find<to_seat::Error>(got);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, ErrorCode::too_long);
    EXPECT_TRUE(h.peers[a]->closed);
}

// hello has already spent one of the burst of five, and the clock stands still while the pings are
// sent, so the bucket runs dry within the first five of them.
TEST(Hub, FloodsAreRateLimitedThenClosed) {
    HubOptions options;
    options.burst = 5;
    options.refused_before_close = 10;
    HubHarness h(options);
    const int a = h.connect();
    for (int i = 0; i < 5; ++i) h.say(a, R"({"type":"ping"})");
    h.say(a, R"({"type":"ping"})");
    const auto got = h.take(a);
    ASSERT_NE(find<to_seat::Error>(got), nullptr);
    EXPECT_EQ(find<to_seat::Error>(got)->code, ErrorCode::rate_limited);
    h.now += 1000;  // a second refills the bucket
    h.say(a, R"({"type":"ping"})");
    EXPECT_NE(find<to_seat::Pong>(h.take(a)), nullptr);
    // With the clock still, the refilled bucket drains again and the refusals mount up until the
    // hub closes the connection. The bound of 40 leaves room for that and makes a hub that never
    // closes fail the check instead of looping for ever.
    for (int i = 0; i < 40 && !h.peers[a]->closed; ++i) h.say(a, R"({"type":"ping"})");
    EXPECT_TRUE(h.peers[a]->closed);
}

// Wrong codes and wrong tokens draw on one allowance for the address. Three wrong codes use it up,
// and then both a fourth code and another connection's wrong token are refused.
TEST(Hub, WrongCodesAndTokensAreRateLimitedByAddress) {
    HubOptions options;
    options.guesses_per_minute = 3;
    HubHarness h(options);
    const int a = h.connect();
    for (int i = 0; i < 3; ++i) h.say(a, R"({"type":"join","code":"AAAAAAA"})");
    h.take(a);
    h.say(a, R"({"type":"join","code":"AAAAAAA"})");
    EXPECT_EQ(find<to_seat::Error>(h.take(a))->code, ErrorCode::rate_limited);
    const int b = h.connect("Bob", "feedface");  // the same address
    EXPECT_EQ(find<to_seat::Error>(h.take(b))->code, ErrorCode::rate_limited);
    // After a full minute a guess is looked up again, so the same code is answered bad_code and no
    // longer rate_limited.
    h.now += 60'000;
    h.say(a, R"({"type":"join","code":"AAAAAAA"})");
    EXPECT_EQ(find<to_seat::Error>(h.take(a))->code, ErrorCode::bad_code);
}

// Two separate limits. open returns 0 as the id when an address already has its two connections,
// and a connection that has not said hello within hello_ms is closed by the next tick.
TEST(Hub, ConnectionsAreCappedByAddressAndSilentOnesClosed) {
    HubOptions options;
    options.per_address = 2;
    HubHarness h(options);
    h.connect("A", {}, "10.1.1.1");
    h.connect("B", {}, "10.1.1.1");
    FakePeer third(h.wire, 9);
    EXPECT_EQ(h.hub->open(third, "10.1.1.1"), 0U);
    FakePeer silent(h.wire, 10);
    ASSERT_NE(h.hub->open(silent, "10.2.2.2"), 0U);
    h.now += options.hello_ms;
    h.hub->tick();
    EXPECT_TRUE(silent.closed);
    // The silent connection has left the count as well. The two that said hello stay, though the
    // same time has passed for them.
    EXPECT_EQ(h.hub->client_count(), 2U);
    EXPECT_EQ(h.hub->metrics().connections, 2);
}

TEST(Hub, TheClockPlaysTheStandardChoiceForASideOutOfTime) {
    HubHarness h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    const auto ma = h.take(a), mb = h.take(b);
    // Only the seat to move is sent a turn, so it is looked for in both. turn points into ma or
    // mb, which both live to the end of the test, so its legal cards can still be compared with
    // the card played later.
    const auto* turn = find<to_seat::Turn>(ma) ? find<to_seat::Turn>(ma) : find<to_seat::Turn>(mb);
    // Despite its name, this is the seat whose turn it is.
    const int waiting = find<to_seat::Turn>(ma) ? a : b;
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->clock_ms, HubOptions{}.move_ms);
    // The limit is exact: a tick one millisecond early sends nothing, and a tick at move_ms plays
    // a card.
    h.now += HubOptions{}.move_ms - 1;
    h.hub->tick();
    EXPECT_TRUE(h.take(waiting).empty());
    h.now += 1;
    h.hub->tick();
    // Both seats are told of the play, the one it was made for as well, and it is marked automatic
    // for both.
    for (const int seat : {a, b}) {
        const auto got = h.take(seat);
        const auto* played = find<to_seat::Played>(got);
        ASSERT_NE(played, nullptr);
        EXPECT_TRUE(played->automatic);
        EXPECT_TRUE(turn->legal.contains(played->card));
    }
}

// A hint answers only the seat that asks, from its own view, at its own
// move, and moves nothing: a match in which both seats play every hint
// they are given runs to its end.
TEST(Hub, AHintIsTheAskingSeatsStandardChoiceAndMovesNothing) {
    HubHarness h;
    // Returns the code of the first error the peer was sent. bad_json stands for no error at all,
    // which works because no check made with it expects bad_json.
    const auto error_of = [&](int peer) {
        const auto got = h.take(peer);
        const auto* e = find<to_seat::Error>(got);
        return e ? e->code : ErrorCode::bad_json;
    };
    const int lone = h.connect("Lone");
    h.say(lone, R"({"type":"hint"})");
    EXPECT_EQ(error_of(lone), ErrorCode::no_match) << "outside a match";
    // Creating a friend match is not enough for a hint: until somebody joins, the answer is still
    // no_match.
    h.say(lone, R"({"type":"create","opponent":"friend"})");
    h.take(lone);
    h.say(lone, R"({"type":"hint"})");
    EXPECT_EQ(error_of(lone), ErrorCode::no_match) << "before the friend comes";

    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    int hints = 0;
    bool over = false;
    for (int step = 0; step < 2000 && !over; ++step) {
        h.now += 1000;  // under the rate limit
        for (const int seat : {a, b}) {
            const int other = seat == a ? b : a;
            const auto got = h.take(seat);
            for (const ToSeat& m : got) {
                if (std::holds_alternative<to_seat::MatchEnd>(m)) over = true;
                // next is said after a round's end, but not when the same batch also holds the
                // match's end, since there it would ask for a new match.
                if (std::holds_alternative<to_seat::RoundEnd>(m) && !find<to_seat::MatchEnd>(got))
                    h.say(seat, R"({"type":"next"})");
                const auto* turn = std::get_if<to_seat::Turn>(&m);
                if (!turn) continue;
                // The other seat may have frames it has not read yet, so its inbox is compared by
                // size and not taken. Taking it here would lose messages that the loop over the
                // seats has still to handle.
                const std::size_t other_had = h.peers[other]->inbox.size();
                h.say(other, R"({"type":"hint"})");
                ASSERT_EQ(h.peers[other]->inbox.size(), other_had + 1);
                EXPECT_NE(h.peers[other]->inbox.back().find("not_your_turn"), std::string::npos);
                // Removes the refusal just checked, which leaves the other inbox as it was found
                // and makes other_had right again for the check after the real hint.
                h.peers[other]->inbox.pop_back();

                h.say(seat, R"({"type":"hint"})");
                ASSERT_EQ(h.peers[other]->inbox.size(), other_had) << "the other seat hears nothing of a hint";
                // This seat's inbox was emptied into got and nothing has been played since, so the
                // hint must be the single frame in it.
                const auto answer = h.take(seat);
                ASSERT_EQ(answer.size(), 1U);
                const auto* hint = std::get_if<to_seat::Hint>(&answer[0]);
                ASSERT_NE(hint, nullptr);
                ASSERT_TRUE(turn->legal.contains(hint->card)) << "card " << hint->card;
                ++hints;
                h.say(seat, R"({"type":"play","card":)" + std::to_string(hint->card) + "}");
            }
        }
    }
    EXPECT_TRUE(over);
    // A round plays out the 40 cards of the deck and each play takes one hint, so two rounds come
    // to 80.
    EXPECT_GE(hints, 80) << "two rounds at least, every move hinted";
}

// Ann drops and comes back on a new connection that has a new index in peers but the same token.
// Bob is told both that she left and that she is back.
TEST(Hub, ASeatThatComesBackWithItsTokenGetsStateAndPlaysOn) {
    HubHarness h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    h.take(a);
    h.take(b);
    h.drop(a);
    EXPECT_NE(find<to_seat::OtherLeft>(h.take(b)), nullptr);
    const int again = h.connect("Ann", h.token(a));
    EXPECT_EQ(h.token(again), h.token(a));
    const auto got = h.take(again);
    ASSERT_NE(find<to_seat::State>(got), nullptr);
    EXPECT_EQ(find<to_seat::State>(got)->hand.size(), 3U);
    EXPECT_NE(find<to_seat::OtherBack>(h.take(b)), nullptr);
    SeededRandom rng(5);
    RandomSeat sa{h, again, rng}, sb{h, b, rng};
    // Whoever's turn it is hears it: the one that came back from its resumed turn.
    for (const ToSeat& m : got) h.peers[again]->inbox.push_back(encode(m));
    // Ann came back without a turn, so Bob is to move. His turn message was thrown away above, and
    // without it his random seat would wait for ever.
    if (!find<to_seat::Turn>(got)) {
        const auto& st = *find<to_seat::State>(got);
        ASSERT_TRUE(st.turn.has_value());
        // The other seat's turn message was read above: ask the hub for the state again.
        h.drop(b);
        const int b2 = h.connect("Bob", h.token(b));
        // The random seat follows Bob to his new connection; the old index would go on reading an
        // inbox that gets nothing more.
        sb.peer = b2;
    }
    EXPECT_TRUE(play_out(h, sa, sb));
}

TEST(Hub, ASeatGoneLongerThanTheResumeTimeLosesTheMatch) {
    HubHarness h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.pair(a, b);
    h.take(b);
    h.drop(a);
    EXPECT_EQ(h.hub->metrics().matches, 1);
    // Being away for exactly resume_ms is enough: the tick at that moment ends the match, tells
    // the seat that stayed that it won, and drops the match from both the hub's count and the
    // metrics.
    h.now += HubOptions{}.resume_ms;
    h.hub->tick();
    const auto got = h.take(b);
    ASSERT_NE(find<to_seat::MatchEnd>(got), nullptr);
    EXPECT_EQ(find<to_seat::MatchEnd>(got)->winner, Who::you);
    EXPECT_EQ(h.hub->match_count(), 0U);
    EXPECT_EQ(h.hub->metrics().matches, 0);
}

// The restart the store exists for: a hub is thrown away in the middle of a
// match, a new one reads the same file, and the seats come back by token to
// the same position and play the match out. Their state lists the rounds
// finished before, as their ends were told, rebuilt from the log alone:
// thrown away 25 steps into the match, and in the middle of round 2.
TEST(Hub, AMatchResumesFromItsStoredLogAfterARestart) {
    // The process id in the name keeps test runs that go on at the same time from sharing one
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velvaro-hub-test-" + std::to_string(::getpid()) + ".db");
    const struct {
        std::size_t rounds_ended;  // Ann has seen this many round ends,
        int steps;                 // then the seats move this many times more
    } cases[] = {{0, 25}, {1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("restarted " + std::to_string(c.steps) + " steps after round end " +
                     std::to_string(c.rounds_ended));
        // Each case starts without a file, or the match left by the case before could be restored
        // along with its own.
        std::filesystem::remove(path);
        // These outlive the first hub: the tokens to come back with, the state Ann was shown last,
        // and the round ends she was told.
        std::string ta, tb;
        std::vector<ToSeat> before_a;
        std::vector<to_seat::RoundEnd> ends_a;
        {
            // The store is declared before the harness so that it is destroyed after it, as the
            // hub uses it to the last. The closing brace ends both before the file is opened
            // again.
            SqliteStore store(path.string());
            HubHarness h({}, 11, &store);
            const int a = h.connect("Ann"), b = h.connect("Bob");
            h.pair(a, b);
            SeededRandom rng(9);
            RandomSeat sa{h, a, rng}, sb{h, b, rng};
            // One step lets each seat answer what it has been sent, Ann first. It may hold two
            // plays, one, or only a next after a round, so steps is not a count of cards.
            const auto step = [&] {
                h.now += 100;
                sa.step();
                sb.step();
            };
            while (sa.round_ends.size() < c.rounds_ended && !sa.match_over) step();
            for (int i = 0; i < c.steps; ++i) step();
            ASSERT_FALSE(sa.match_over);
            ends_a = sa.round_ends;
            ta = h.token(a);
            tb = h.token(b);
            // Coming back by token makes the hub send the whole state. Nothing is played after
            // this, so before_a is the very position that the restored match must show.
            const int look = h.connect("Ann", ta);  // what Ann would see now
            before_a = h.take(look);
        }
        SqliteStore store(path.string());
        // The new harness gets another seed, 12 instead of 11, so cards that match the old
        // position come from the log and not from repeating the same shuffle.
        HubHarness h({}, 12, &store);
        EXPECT_EQ(h.hub->restore(), 1U);
        // Ann is first back: Bob is away until he comes back too.
        const int a = h.connect("Ann", ta);
        auto after_a = h.take(a);
        EXPECT_NE(find<to_seat::OtherLeft>(after_a), nullptr) << "told that Bob is not back yet";
        const int b = h.connect("Bob", tb);
        const auto when_bob_came = h.take(a);
        EXPECT_NE(find<to_seat::OtherBack>(when_bob_came), nullptr);
        EXPECT_EQ(find<to_seat::OtherLeft>(h.take(b)), nullptr) << "Ann is here";
        // Bob's return may bring Ann more than the notice of it, so both batches are joined before
        // they are searched and replayed. Growing the vector can move its elements, which is why
        // the reference to the state is taken only afterwards.
        after_a.insert(after_a.end(), when_bob_came.begin(), when_bob_came.end());
        ASSERT_NE(find<to_seat::State>(after_a), nullptr);
        const to_seat::State& state = *find<to_seat::State>(after_a);
        EXPECT_EQ(state, *find<to_seat::State>(before_a));
        if (c.rounds_ended > 0) {
            EXPECT_EQ(state.round, 2);
            EXPECT_FALSE(state.plays.empty()) << "in the middle of round 2";
            EXPECT_FALSE(state.rounds.empty());
        }
        // The round ends told before the restart, cut down to the three fields that a state keeps
        // for each finished round, so that the two lists can be compared whole.
        std::vector<to_seat::RoundSummary> told;
        for (const auto& end : ends_a) told.push_back({end.round, end.points, end.result});
        EXPECT_EQ(state.rounds, told);
        // Ann's messages were taken for the checks, so they go back into her inbox, where her
        // random seat finds the state and any turn that came with it.
        for (const ToSeat& m : after_a) h.peers[a]->inbox.push_back(encode(m));
        SeededRandom rng(10);
        RandomSeat sa{h, a, rng}, sb{h, b, rng};
        EXPECT_TRUE(play_out(h, sa, sb));
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace velvaro::server::testing

namespace velvaro::server::testing {
namespace {

// The store refuses the first two records and takes the third. The hub must try each time with a
// new code, and the player must be given the one that was stored.
TEST(Hub, ACodeTheStoreHoldsAlreadyIsDrawnAgain) {
    HubHarness h;
    h.memory.refuse_creates = 2;
    const int a = h.connect("Ann");
    h.say(a, R"({"type":"create","opponent":"friend"})");
    const auto told = h.take(a);
    const auto* created = find<to_seat::Created>(told);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(h.memory.refused_codes.size(), 2u);
    for (const std::string& refused : h.memory.refused_codes) EXPECT_NE(created->code, refused);
    // The code given is the one stored, and joins.
    EXPECT_EQ(h.memory.matches.at(created->match).record.code, created->code);
    const int b = h.connect("Bob");
    h.say(b, R"({"type":"join","code":")" + created->code + "\"}");
    EXPECT_NE(find<to_seat::MatchStart>(h.take(b)), nullptr);
}

// Pruning goes by the wall clock, which the test sets apart from the harness's own clock. The
// store is handed a moment in time, the wall time less the keeping time: here 1'699'996'400'000,
// an hour before the start.
TEST(Hub, FinishedMatchesOlderThanTheKeepingTimeArePrunedNowAndThen) {
    HubOptions o;
    o.keep_finished_ms = 3'600'000;
    HubHarness h(o);
    std::int64_t wall = 1'700'000'000'000;
    h.hub->set_wall_clock([&wall] { return wall; });
    h.hub->tick();
    h.hub->tick();
    ASSERT_EQ(h.memory.pruned_before, std::vector<std::int64_t>{wall - o.keep_finished_ms}) << "not at every tick";
    // The hub reads wall by reference, so this moves its clock on by an hour, which is enough for
    // the next tick to prune again with a cutoff an hour later.
    wall += 3'600'000;
    h.hub->tick();
    EXPECT_EQ(h.memory.pruned_before.size(), 2u);
    EXPECT_EQ(h.memory.pruned_before.back(), wall - o.keep_finished_ms);
}

// The option is given in hours and kept in milliseconds, so 168 becomes 604'800'000. Zero,
// negative, fractional, non-numeric and overflowing values give no options at all, and the message
// must name the option.
TEST(ServerOptions, KeepFinishedTakesWholeHoursAndSaysWhatItRefuses) {
    const struct {
        const char* value;
        std::optional<std::int64_t> ms;
    } cases[] = {{"1", 3'600'000},
                 {"168", 168 * 3'600'000LL},
                 {"0", std::nullopt},
                 {"-1", std::nullopt},
                 {"1.5", std::nullopt},
                 {"week", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // argv needs pointers to characters that may be written to, so the strings are copies held
        // in variables that outlive the call. The first stands for the program's name, as in main.
        std::string program = "velvaro-server", option = "--keep-finished", value = c.value, message;
        char* argv[] = {program.data(), option.data(), value.data()};
        bool ok = false;
        const auto o = parse_server_options(3, argv, &message, &ok);
        ASSERT_EQ(o.has_value(), c.ms.has_value()) << message;
        if (o) EXPECT_EQ(o->hub.keep_finished_ms, *c.ms);
        else EXPECT_NE(message.find("--keep-finished"), std::string::npos) << message;
    }
    EXPECT_EQ(HubOptions{}.keep_finished_ms, 7 * 24 * 3'600'000LL) << "a week unless told";
}

}  // namespace
}  // namespace velvaro::server::testing
