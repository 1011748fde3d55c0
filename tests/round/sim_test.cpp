// The simulator in-process: its trace is a function of the seed, every round
// adds up to 120 points, each event has its documented shape, and match play
// follows Continue and New game.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "round/simulator.h"
#include "support/fake_pictures.h"

namespace velvaro {
namespace {

// Runs the round simulator in memory and checks what it reports. simulate() passes options built
// by rounds() or matches() to run_simulation, keeps the status, the texts and the tally, and
// parses the trace line by line into JSON events. The tests walk those events in trace order and
// compare them with one another, with the summary text and with the tally. Each call makes its own
// pictures and streams, so two runs share neither, and equal traces must come from equal options.
struct SimRun {
    int status = -1;
    std::string trace, summary, errors;
    SimTally tally;
    std::vector<QJsonObject> events;
};

// The trace is kept both as raw text, for comparing whole runs and checking escapes, and as one
// event per line, for checking values.
SimRun simulate(SimOptions options) {
    testing::FakePictures pictures;
    std::ostringstream trace, summary, errors;
    SimRun run;
    run.status = run_simulation(options, pictures, &trace, summary, errors, &run.tally);
    run.trace = trace.str();
    run.summary = summary.str();
    run.errors = errors.str();
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        // ASSERT_* can only be used in a function returning void, so a bad line is recorded as a
        // failure and parsing goes on. It then adds an empty object, which keeps events in step
        // with the lines of the trace.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(doc.isObject()) << line;
        run.events.push_back(doc.object());
    }
    return run;
}

// Sets a number of rounds and leaves the match count at its default; matches() does the reverse.
// Options not set here keep the defaults of SimOptions.
SimOptions rounds(int n, std::uint64_t seed, const std::string& human = "standard") {
    SimOptions o;
    o.rounds = n;
    o.seed = seed;
    o.human = human;
    return o;
}

SimOptions matches(int n, std::uint64_t seed) {
    SimOptions o;
    o.matches = n;
    o.seed = seed;
    return o;
}

// Reads a two-element JSON array. A missing element reads as 0 instead of failing, so a round_end
// without points gives {0, 0} and is caught by the 120-point check.
std::array<int, 2> pair(const QJsonValue& v) { return {v[0].toInt(), v[1].toInt()}; }

TEST(Simulator, TheSeedAloneDecidesTheTrace) {
    const SimRun a = simulate(rounds(3, 11));
    const SimRun b = simulate(rounds(3, 11));
    const SimRun c = simulate(rounds(3, 12));
    ASSERT_EQ(a.status, 0) << a.errors;
    EXPECT_EQ(a.trace, b.trace);
    // A trace that ignored the seed would pass the check above, so a neighbouring seed has to give
    // a different one.
    EXPECT_NE(a.trace, c.trace);
    const SimRun m1 = simulate(matches(2, 5));
    const SimRun m2 = simulate(matches(2, 5));
    EXPECT_EQ(m1.trace, m2.trace);
}

// A searching computer in the simulator plays to a budget of cards, never
// to the clock: its rounds are the same whatever the machine's load.
TEST(Simulator, TheExpertPlaysTheSameForTheSameSeed) {
    SimOptions o = rounds(2, 31);
    o.computer = "expert";
    o.computer_nodes = 2000;
    const SimRun a = simulate(o);
    const SimRun b = simulate(o);
    // Two runs that failed at once could have equal, empty traces, so the status and the round
    // count are checked before the traces are compared.
    ASSERT_EQ(a.status, 0) << a.errors;
    EXPECT_EQ(a.tally.rounds, 2);
    EXPECT_EQ(a.trace, b.trace);
    // The budget is the Expert's: another one plays another game.
    o.computer_nodes = 20000;
    EXPECT_NE(simulate(o).trace, a.trace);
}

// Each round's points add up to 120, the round's end repeats the last hand's
// totals, a round has twenty hands and the opener alternates.
TEST(Simulator, EveryRoundAddsUpAndOpenersAlternate) {
    for (const std::string human : {"standard", "random"}) {
        const SimRun run = simulate(rounds(6, 21, human));
        ASSERT_EQ(run.status, 0) << run.errors;
        // No hand can leave a total of -1, so a round_end that comes before any hand_won fails the
        // comparison with its points.
        std::array<int, 2> last_trick{-1, -1};
        int hands = 0, ends = 0;
        std::vector<QString> openers;
        for (const QJsonObject& e : run.events) {
            const QString kind = e["event"].toString();
            if (kind == "deal") {
                openers.push_back(e["opener"].toString());
                // Counting restarts at each deal, so the hand numbers must run 1, 2, 3 up to 20
                // within a round with no gap or repeat.
                hands = 0;
            } else if (kind == "hand_won") {
                last_trick = pair(e["points"]);
                EXPECT_EQ(e["hand"].toInt(), ++hands);
            } else if (kind == "round_end") {
                ++ends;
                const auto points = pair(e["points"]);
                EXPECT_EQ(points[0] + points[1], 120);
                EXPECT_EQ(points, last_trick);
                EXPECT_EQ(hands, 20);
            }
        }
        EXPECT_EQ(ends, 6);
        ASSERT_EQ(openers.size(), 6u);
        // Only neighbours are compared, so the test does not depend on which side opens the first
        // round.
        for (std::size_t r = 1; r < openers.size(); ++r) EXPECT_NE(openers[r], openers[r - 1]);
        const SimTally& t = run.tally;
        EXPECT_EQ(t.rounds, 6);
        EXPECT_EQ(t.human_wins + t.computer_wins + t.draws, 6);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The speed further on differs from run to run, so just its unit is looked
        // for.
        EXPECT_EQ(run.summary.rfind("rounds 6, human wins ", 0), 0u) << run.summary;
        EXPECT_NE(run.summary.find(" rounds/s\n"), std::string::npos) << run.summary;
    }
}

TEST(Simulator, EachEventHasItsShape) {
    const SimRun run = simulate(matches(1, 3));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::map<QString, QJsonObject> first;
    // emplace leaves an existing key alone, so the map keeps the earliest event of each kind. The
    // checks for round 1 and for an undecided match below rely on that.
    for (const QJsonObject& e : run.events) first.emplace(e["event"].toString(), e);
    for (const char* kind : {"deal", "pause", "wait", "play", "hand_won", "draw", "round_end", "round_result"})
        ASSERT_TRUE(first.count(kind)) << kind;
    // Throws for a kind that is not in the map, which is why the loop above stops the test if one
    // is missing.
    const auto at = [&first](const char* kind) { return first.at(kind); };

    const QJsonObject deal = at("deal");
    EXPECT_EQ(deal["round"].toInt(), 1);
    ASSERT_EQ(deal["deck"].toArray().size(), 40);
    // There are 41 flags so that a card number is its own index. With exactly 40 entries in the
    // deck, a repeated card or a 0 leaves one of the flags 1 to 40 unset, and a number outside 0
    // to 40 makes at() throw.
    std::vector<bool> seen(41);
    for (const QJsonValue v : deal["deck"].toArray()) seen.at(std::size_t(v.toInt())) = true;
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 40);
    EXPECT_TRUE(deal["opener"] == "human" || deal["opener"] == "computer");

    EXPECT_GT(at("pause")["units"].toInt(), 0);
    EXPECT_EQ(at("wait")["for"], "start");  // a match opens with the intro

    for (const QJsonObject& e : run.events) {
        if (e["event"] != "play") continue;
        const int slot = e["slot"].toInt();
        // The hand is listed as it was before the play, since the card played is still found at
        // its slot.
        const QJsonArray hand = e["hand"].toArray();
        ASSERT_EQ(hand.size(), 3);
        if (e["side"] == "human") {
            // Human slots count from 1 and computer slots from 0: human slot 3 and computer slot 2
            // both read hand[2]. The range is asserted first because the slot is then used as an
            // index.
            ASSERT_TRUE(slot >= 1 && slot <= 3);
            EXPECT_EQ(hand[slot - 1].toInt(), e["card"].toInt());
        } else {
            ASSERT_TRUE(slot >= 0 && slot <= 2);
            EXPECT_EQ(hand[slot].toInt(), e["card"].toInt());
        }
    }
    EXPECT_TRUE(at("hand_won")["winner"] == "human" || at("hand_won")["winner"] == "computer");
    EXPECT_EQ(at("hand_won")["points"].toArray().size(), 2);
    EXPECT_GE(at("draw")["card"].toInt(), 1);

    const QJsonObject result = at("round_result");
    EXPECT_EQ(result["round"].toInt(), 1);
    const std::string text = result["result"].toString().toStdString();
    // Each form is eight characters wide, padded with blanks. More text may follow a side's name,
    // but a drawn round has to match in full.
    EXPECT_TRUE(text.rfind("You     ", 0) == 0 || text.rfind("Computer", 0) == 0 || text == "Parity  ") << text;
    EXPECT_EQ(result["history"].toString().left(2), "\r-");
    // This is the first round's result, and a match takes two rounds won, so it cannot be over
    // yet.
    EXPECT_EQ(result["match_over"], false);
    EXPECT_TRUE(result["winner"].isNull());
    // The history's carriage return is escaped in the trace itself.
    EXPECT_NE(run.trace.find(R"("history":"\r-)"), std::string::npos);
}

// Rounds won follow the results, a match ends exactly when a side has two,
// and the round after a decided match is round 1 again, with the intro.
TEST(Simulator, MatchesEndAtTwoRoundsAndStartAgain) {
    // The summary check at the end spells out "matches 8", so it has to change along with this
    // number.
    const int kMatches = 8;
    const SimRun run = simulate(matches(kMatches, 17));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::array<int, 2> won{};
    int expected_round = 1, decided = 0, human_matches = 0, round_ends = 0;
    bool wait_start_seen = false;
    for (const QJsonObject& e : run.events) {
        const QString kind = e["event"].toString();
        if (kind == "wait" && e["for"] == "start") wait_start_seen = true;
        if (kind == "deal") {
            EXPECT_EQ(e["round"].toInt(), expected_round);
            // Equality checks both directions: round 1 must have had a wait for start since the
            // last deal, and a later round must not. The flag is cleared below so that one wait
            // counts for one deal only.
            EXPECT_EQ(wait_start_seen, expected_round == 1) << "round " << expected_round;
            wait_start_seen = false;
        }
        if (kind == "round_end") ++round_ends;
        if (kind != "round_result") continue;
        EXPECT_EQ(e["round"].toInt(), expected_round);
        const QString result = e["result"].toString();
        // A drawn round matches neither name: the score stays as it is, but the round number still
        // goes up, so a match can last more than three rounds.
        if (result.startsWith("You     ")) ++won[0];
        if (result.startsWith("Computer")) ++won[1];
        // The score in the event already includes the round it reports, so won is updated before
        // the comparison.
        EXPECT_EQ(pair(e["rounds_won"]), won);
        const bool over = won[0] == 2 || won[1] == 2;
        // Stops the test on a mismatch, because the expected round number and score would be wrong
        // for every event after it.
        ASSERT_EQ(e["match_over"].toBool(), over) << "round " << expected_round;
        if (over) {
            EXPECT_EQ(e["winner"], won[0] == 2 ? "You" : "Computer");
            human_matches += won[0] == 2;
            ++decided;
            won = {};
            expected_round = 1;
        } else {
            EXPECT_TRUE(e["winner"].isNull());
            ++expected_round;
        }
    }
    EXPECT_EQ(decided, kMatches);
    EXPECT_EQ(expected_round, 1);  // the run ends with a decided match
    EXPECT_EQ(run.tally.matches, kMatches);
    EXPECT_EQ(run.tally.human_matches, human_matches);
    EXPECT_EQ(run.tally.computer_matches, kMatches - human_matches);
    EXPECT_EQ(run.tally.rounds, round_ends);
    EXPECT_NE(run.summary.find(", matches 8, human matches " + std::to_string(human_matches) + ", computer matches " +
                               std::to_string(kMatches - human_matches) + "\n"),
              std::string::npos)
        << run.summary;
}

}  // namespace
}  // namespace velvaro
