// The match's texts as the windows show them: in English exactly the match's
// own strings, in Italian as an Italian player reads them.
#include <gtest/gtest.h>

#include <string>

#include "match/match.h"
#include "match/match_texts.h"
#include "support/italian_texts.h"

namespace velvaro {
namespace {

// The computer's points out of 120; the human gets the rest, so 48 gives 72 to 48. 59, 60 and 61
// sit on both sides of a draw and on it, while 0, 1, 119 and 120 vary the number of digits.
const int kComputerPoints[] = {0, 1, 48, 59, 60, 61, 72, 119, 120};

TEST(MatchTexts, EnglishIsExactlyTheMatchsOwnText) {
    MatchState m;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(shown_round_name(k).toStdString(), m.round_name(k)) << k;
    for (int computer : kComputerPoints) {
        const std::string line = result_line(RoundResult{120 - computer, computer});
        EXPECT_EQ(shown_result_line(line).toStdString(), line) << computer;
    }
    for (const char* name : {"You", "Computer", "Parity"}) EXPECT_EQ(shown_player_name(name).toStdString(), name);

    // A whole match: the history, the round list and the winner line.
    for (int computer : {40, 60, 70, 30}) {
        // The points give a win for You (80/40), a draw, a win for the computer (70/50) and
        // another for You (90/30), so the match passes its third round before the second win
        // decides it.
        const RoundOutcome outcome = record_round(m, RoundResult{120 - computer, computer});
        EXPECT_EQ(shown_history(outcome.history).toStdString(), outcome.history);
        // Runs before continue_match moves on to the next round, so each line up to round_no has a
        // result.
        for (int k = 1; k <= m.round_no; ++k)
            EXPECT_EQ(shown_round_list_line(m, k).toStdString(), round_list_line(m, k));
        if (outcome.match_winner) {
            EXPECT_EQ(shown_winner_line(*outcome.match_winner).toStdString(), winner_line_text(*outcome.match_winner));
        }
        continue_match(m, Seat{1});
    }
    // The loop above ends with the human as winner, so the computer's line is checked here.
    EXPECT_EQ(shown_winner_line(Team{1}).toStdString(), winner_line_text(Team{1}));
    EXPECT_EQ(shown_result_line(""), "");
}

TEST(MatchTexts, Italian) {
    // Italian lasts only while this object lives, so it must outlive every check below.
    ItalianTexts italian;
    EXPECT_EQ(shown_round_name(1), "Partita");
    EXPECT_EQ(shown_round_name(2), "Rivincita");
    EXPECT_EQ(shown_round_name(3), "Bella");
    // Extra rounds count from the fourth, so round 5 is number 2.
    EXPECT_EQ(shown_round_name(5), "Spareggio 2");
    EXPECT_EQ(shown_player_name("You"), "Tu");
    EXPECT_EQ(shown_player_name("Computer"), "Computer");
    // The name field keeps its 8 characters.
    EXPECT_EQ(shown_result_line(result_line(RoundResult{72, 48})), "-Tu        72/ 48");
    // The winner's points come first: 59 to 61 reads 61/ 59.
    EXPECT_EQ(shown_result_line(result_line(RoundResult{59, 61})), "-Computer  61/ 59");
    EXPECT_EQ(shown_result_line(result_line(RoundResult{60, 60})), "-Patta     60/ 60");
    // Each line starts with \r, which must survive while the names are replaced line by line.
    EXPECT_EQ(shown_history("\r-You       72/ 48\r-Computer  61/ 59"), "\r-Tu        72/ 48\r-Computer  61/ 59");
    MatchState m;
    record_round(m, RoundResult{90, 30});
    continue_match(m, Seat{1});
    EXPECT_EQ(shown_round_list_line(m, 1), "Partita-Tu        90/ 30");
    // Round 2 is open but not yet recorded, so its line is the bare name.
    EXPECT_EQ(shown_round_list_line(m, 2), "Rivincita");
    EXPECT_EQ(shown_winner_line(Team{0}), "Il vincitore sei tu");
    EXPECT_EQ(shown_winner_line(Team{1}), "Il vincitore \u00e8 il computer");
}

}  // namespace
}  // namespace velvaro
