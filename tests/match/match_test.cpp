// Round results, the match decision, the history and the score screen's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "files/deck_file.h"
#include "match/match.h"

namespace velvaro {
namespace {

namespace fs = std::filesystem;

// A round's result from the computer's card points.
RoundResult computer_took(int points) { return RoundResult{120 - points, points}; }

// One row of the table: the computer's points, from which the human's follow as the rest of 120,
// and the two texts expected for them.
struct ResultCase {
    int computer_points;
    const char* result;
    const char* line;
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.computer_points; }
};

class ResultTable : public ::testing::TestWithParam<ResultCase> {};

// The result text gives the winner's points alone, while the history line puts the winner's points
// first and the loser's after the slash, whichever side won.
TEST_P(ResultTable, TextAndHistoryLine) {
    const ResultCase c = GetParam();
    EXPECT_EQ(round_result_text(computer_took(c.computer_points)), c.result);
    EXPECT_EQ(result_line(computer_took(c.computer_points)), c.line);
}

// 59, 60 and 61 stand on both sides of the draw, 0 and 120 at the ends. The winner's name is
// padded to nine columns in the text and to ten after the dash in the line, so a three-digit score
// only makes the string longer.
INSTANTIATE_TEST_SUITE_P(Points, ResultTable,
                         ::testing::Values(ResultCase{48, "You      72", "-You       72/ 48"},
                                           ResultCase{61, "Computer 61", "-Computer  61/ 59"},
                                           ResultCase{59, "You      61", "-You       61/ 59"},
                                           // A drawn round reads 60 to 60, not 0 to 120.
                                           ResultCase{60, "Parity  ", "-Parity    60/ 60"},
                                           ResultCase{0, "You      120", "-You       120/ 0"},
                                           ResultCase{120, "Computer 120", "-Computer  120/ 0"}));

TEST(RoundList, EarlierRoundsCarryTheirNameAndResult) {
    MatchState m;
    m.round_no = 4;
    // Results are indexed by round number, so slot 0 stays empty and round 1 is in slot 1.
    m.round_results = {std::nullopt, computer_took(45), computer_took(60), computer_took(70)};
    EXPECT_EQ(round_list_line(m, 1), "Game-You       75/ 45");
    EXPECT_EQ(round_list_line(m, 2), "Return Game-Parity    60/ 60");
    EXPECT_EQ(round_list_line(m, 3), "Final Game-Computer  70/ 50");
    EXPECT_EQ(round_list_line(m, 4), "Extra Game 1");  // no result yet
    // The history carries no round names, and each line starts with \r instead of ending with it.
    // Round 4 has no result and so adds no line.
    EXPECT_EQ(history_text(m), "\r-You       75/ 45\r-Parity    60/ 60\r-Computer  70/ 50");
}

// A match played round after round with Continue between rounds: the
// outcome after each round, "" while the match is open.
struct MatchCase {
    const char* what;
    std::vector<int> computer_points;  // one entry per round
    std::vector<const char*> winner;   // after each round
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.what; }
};

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

// Plays one row through the calls the game makes: record_round after each round, and
// continue_match before each round but the first. The state must agree with the row after every
// round, not just at the end.
TEST_P(MatchTable, DecidedWhenASideTakesTwoRounds) {
    const MatchCase c = GetParam();
    ASSERT_EQ(c.computer_points.size(), c.winner.size());
    MatchState m;
    Seat opener = Seat{0};
    for (std::size_t i = 0; i < c.computer_points.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        // A fresh MatchState already stands at round 1; continue_match is what moves round_no on,
        // so calling it before the first round would put every later check one round off.
        if (i > 0) opener = continue_match(m, opener);
        ASSERT_EQ(m.round_no, static_cast<int>(i + 1));
        const RoundOutcome out = record_round(m, computer_took(c.computer_points[i]));
        const std::string winner = !out.match_winner              ? ""
                                   : *out.match_winner == Team{0} ? "are You"
                                                                  : "is the Computer";
        EXPECT_EQ(winner, c.winner[i]);
        EXPECT_EQ(out.match_over, *c.winner[i] != '\0');
        EXPECT_EQ(out.continue_enabled, !out.match_over);
        // A drawn round leaves this flag false, yet the history text still has its line, as the
        // next check and the count at the end show.
        EXPECT_EQ(out.history_rebuilt, c.computer_points[i] != 60);
        EXPECT_EQ(out.history, history_text(m));
        const PerTeam<int> taken = rounds_taken(m);
        // The deciding round clears rounds_won, while rounds_taken still counts the recorded
        // results. For two human wins, rounds_won is 1 to 0 after round 1 and 0 to 0 after round
        // 2.
        if (out.match_over) EXPECT_EQ(m.rounds_won, (PerTeam<int>{}));
        else EXPECT_EQ(m.rounds_won, taken);
    }
    // Every round has a line in the history, drawn rounds included.
    const std::string h = history_text(m);
    // Each history line begins with one \r, so counting them counts the rounds.
    EXPECT_EQ(std::count(h.begin(), h.end(), '\r'), static_cast<long>(c.computer_points.size()));
}

constexpr int H = 48, C = 72, D = 60;  // computer's points: human, computer, drawn
const RoundResult human_won = computer_took(H), computer_won = computer_took(C), drawn = computer_took(D);

// A draw adds to neither side. In H, C, D, C the score goes 1 to 0, 1 to 1, 1 to 1, 1 to 2, so
// only the fourth round decides the match.
INSTANTIATE_TEST_SUITE_P(
    Rounds, MatchTable,
    ::testing::Values(MatchCase{"human two straight", {H, H}, {"", "are You"}},
                      MatchCase{"computer two straight", {C, C}, {"", "is the Computer"}},
                      MatchCase{"human computer computer", {H, C, C}, {"", "", "is the Computer"}},
                      MatchCase{"computer human human", {C, H, H}, {"", "", "are You"}},
                      MatchCase{"drawn first round changes nothing", {D}, {""}},
                      MatchCase{"a draw then two wins", {H, D, H}, {"", "", "are You"}},
                      MatchCase{
                          "one each and a draw go to a fourth round", {H, C, D, C}, {"", "", "", "is the Computer"}},
                      MatchCase{"three draws go on", {D, D, D, H, D, H}, {"", "", "", "", "", "are You"}}));

struct OpenerCase {
    Seat last;
    Seat next;
    friend void PrintTo(const OpenerCase& c, std::ostream* os) {
        *os << (c.last == Seat{0} ? "human" : "computer") << " opened last";
    }
};

class OpenerTable : public ::testing::TestWithParam<OpenerCase> {};

// All three functions return the other seat from the one that opened last. Neither the round
// number nor the score comes into it: the same state serves for both continuing and starting anew.
TEST_P(OpenerTable, OpenerAlternatesOnContinueAndNewGame) {
    const OpenerCase c = GetParam();
    MatchState m;
    EXPECT_EQ(next_opener(c.last), c.next);
    EXPECT_EQ(continue_match(m, c.last), c.next);
    EXPECT_EQ(new_game(m, c.last), c.next);
}

INSTANTIATE_TEST_SUITE_P(Openers, OpenerTable,
                         ::testing::Values(OpenerCase{Seat{1}, Seat{0}}, OpenerCase{Seat{0}, Seat{1}}));

TEST(NewGame, AfterADecidedMatchStartsAfresh) {
    MatchState m;
    record_round(m, computer_won);
    continue_match(m, Seat{0});
    ASSERT_TRUE(record_round(m, computer_won).match_over);
    new_game(m, Seat{1});
    EXPECT_EQ(m.round_no, 1);
    // Every slot is checked, not just round 1, since a result left in a later slot would come back
    // when the new match reached that round.
    EXPECT_TRUE(std::all_of(m.round_results.begin(), m.round_results.end(),
                            [](const std::optional<RoundResult>& r) { return !r; }));
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{}));
    EXPECT_EQ(history_text(m), "");
    EXPECT_TRUE(at_match_start(m));
}

TEST(NewGame, MidMatchRoundsDoNotCountInTheNextMatch) {
    MatchState m;
    record_round(m, human_won);  // the human takes round 1 ...
    new_game(m, Seat{0});        // ... and abandons the match
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{}));
    record_round(m, human_won);
    continue_match(m, Seat{1});
    // Were the abandoned win still counted, the human's next win would have been the second and
    // ended the match in its first round.
    const RoundOutcome out = record_round(m, computer_won);
    EXPECT_FALSE(out.match_over);  // 1 to 1 in this match
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{1, 1}));
}

TEST(Record, ARoundIsRecordedOnce) {
    MatchState m;
    m.replay_pending = true;
    record_round(m, human_won);
    const MatchState after_first = m;
    // No continue_match comes between the two calls, so both concern round 1. The first result
    // stands: the second call returns it and changes nothing, though it was handed a computer win.
    const RoundOutcome again = record_round(m, computer_won);  // the score screen shown again
    EXPECT_EQ(round_result_text(again.result), "You      72");
    EXPECT_EQ(m, after_first);
    EXPECT_FALSE(m.replay_pending);
}

// Draws alone never decide a match, so it can run to any of these rounds. Extra games are numbered
// from round 4, which makes round 12 number 9 (12 - 3).
TEST(Record, MatchesRunPastTheEighthRound) {
    MatchState m;
    Seat opener = Seat{0};
    for (int round = 1; round <= 12; ++round) {
        if (round > 1) opener = continue_match(m, opener);
        EXPECT_FALSE(record_round(m, drawn).match_over);
    }
    EXPECT_EQ(m.round_name(4), "Extra Game 1");
    EXPECT_EQ(round_list_line(m, 12), "Extra Game 9-Parity    60/ 60");
    EXPECT_TRUE(record_round(m, drawn).continue_enabled);
}

// Repeat the last hand reads the deck file that the last shuffle wrote.
class Repeat : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velvaro-match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        // A parameterised test's name contains a slash, as in ChangesNothing/0, so more than one
        // level of folder may have to be made.
        fs::create_directories(dir_);
        // Position 0 is not a card and keeps its zero; cards 1 to 40 fill the rest. Swapping the
        // first and last makes the deck differ from one in plain order.
        std::iota(saved_.begin() + 1, saved_.end(), std::int16_t{1});
        std::swap(saved_[1], saved_[40]);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / kDeckFileName; }
    void save() const { ASSERT_TRUE(write_deck_file(saved_, file())); }

    fs::path dir_;
    Deck saved_{};
};

// Repeating drops the result of the current round alone. The score goes from 1 to 1 back to 0 to
// 1, and the replayed win makes it 1 to 1 again; had the first win stayed, the replay would either
// be ignored as already recorded or count twice and end the match.
TEST_F(Repeat, InRoundTwoReplaysRoundTwoOnly) {
    save();
    MatchState m;
    record_round(m, computer_won);
    const Seat opener = continue_match(m, Seat{1});
    record_round(m, human_won);  // 1 to 1
    ASSERT_TRUE(repeat_last_deal(m, file()));
    EXPECT_EQ(m.deck, saved_);
    EXPECT_TRUE(m.replay_pending);
    EXPECT_EQ(m.round_no, 2);
    EXPECT_EQ(m.result(1), computer_won);
    EXPECT_FALSE(m.result(2));
    EXPECT_EQ(history_text(m), "\r-Computer  72/ 48");
    // The replay is won by the human again: it counts once, still 1 to 1.
    const RoundOutcome out = record_round(m, human_won);
    EXPECT_FALSE(out.match_over);
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{1, 1}));
    EXPECT_FALSE(m.replay_pending);
    EXPECT_EQ(opener, Seat{0});
}

// Round 1 is the only round played, so taking its result back leaves nothing of the match, and the
// state counts as a match start again.
TEST_F(Repeat, InRoundOneStartsWithTheIntroAgain) {
    save();
    MatchState m;
    record_round(m, human_won);
    ASSERT_TRUE(repeat_last_deal(m, file()));
    EXPECT_TRUE(at_match_start(m));
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{}));
}

// The deciding round has set rounds_won to 0 to 0, so the repeat cannot just subtract a win: it
// has to bring round 1's back. The score is then 1 to 0, and the computer's win in the replay
// makes it 1 to 1 with the match open.
TEST_F(Repeat, AfterADecidedMatchReplaysItsDecidingRound) {
    save();
    MatchState m;
    record_round(m, human_won);
    continue_match(m, Seat{0});
    ASSERT_TRUE(record_round(m, human_won).match_over);
    ASSERT_TRUE(repeat_last_deal(m, file()));
    // Round 1 still counts for the human; the replay decides afresh.
    const RoundOutcome out = record_round(m, computer_won);
    EXPECT_FALSE(out.match_over);
    EXPECT_TRUE(out.continue_enabled);
    EXPECT_EQ(m.rounds_won, (PerTeam<int>{1, 1}));
}

struct BadDeckFile {
    const char* what;
    const char* text;  // nullptr: no file at all
    friend void PrintTo(const BadDeckFile& c, std::ostream* os) { *os << c.what; }
};

class RepeatRefused : public Repeat, public ::testing::WithParamInterface<BadDeckFile> {};

TEST_P(RepeatRefused, ChangesNothing) {
    // An empty text still creates a file, of no bytes; only nullptr leaves the file missing.
    // Binary mode writes each \r\n as it stands.
    if (GetParam().text) std::ofstream(file(), std::ios::binary) << GetParam().text;
    MatchState m;
    m.deck = saved_;
    record_round(m, computer_won);
    continue_match(m, Seat{0});
    record_round(m, human_won);
    // The whole state is compared, including the deck set above and the results of both rounds, so
    // a refusal that came after part of the work was done would show.
    const MatchState before = m;
    const FileResult r = repeat_last_deal(m, file());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(m, before);
}

// The short file starts with two well-formed cards and then ends, so the reader has to notice that
// the rest of the deck is absent.
INSTANTIATE_TEST_SUITE_P(Files, RepeatRefused,
                         ::testing::Values(BadDeckFile{"missing", nullptr}, BadDeckFile{"empty", ""},
                                           BadDeckFile{"short", " 1 \r\n 2 \r\n"}));

}  // namespace
}  // namespace velvaro
