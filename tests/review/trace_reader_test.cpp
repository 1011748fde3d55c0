/*
 * Checks that read_trace turns the text of traced rounds back into round records, and that it
 * refuses a line breaking the rules with that line's number and a reason. Tests that alter a trace
 * cut traced_round's text into lines, find the line to change by a piece of its JSON, edit, move
 * or drop it, and join the lines again before reading. The edits work on the text itself, so they
 * depend on the order of keys within a line. Positions in the tests count from 0, while the
 * reader's errors count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "review/review_rounds.h"
#include "review/trace_reader.h"

namespace velvaro {
namespace {

// The trace's lines, to spoil one at a time.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last newline is dropped: "a\nb" gives only "a".
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Undoes lines_of: each line gets its newline back, so an unchanged list gives the same trace
// again.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The line with its side the other one.
std::string other_side(std::string line) {
    const bool human = line.find("\"human\"") != std::string::npos;
    // The lengths 7 and 10 include the quotes, which keep the search from matching part of a
    // longer word. Only the first match changes, and the line must name a side: with neither
    // there, find gives npos and replace throws.
    line.replace(line.find(human ? "\"human\"" : "\"computer\""), human ? 7 : 10, human ? "\"computer\"" : "\"human\"");
    return line;
}

// Gives the index of the first line containing the part, counted from 0, or -1 when there is none.
int first_line(const std::vector<std::string>& lines, const std::string& part) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST(TraceReader, ReadsBackTheRoundsThatWereTraced) {
    const std::string two = test::traced_round(5, "standard", "expert", 1) +
                            test::traced_round(6, "expert", "random", 2);
    // This last event belongs to neither round: it must be read without an error and without
    // adding a third record.
    const TraceRead read = read_trace(two + R"({"event":"round_result","round":2,"something":"new"})"
                                            "\n");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.rounds.size(), 2U);
    EXPECT_EQ(read.rounds[0].round, 1);
    EXPECT_EQ(read.rounds[1].round, 2);
    EXPECT_EQ(read.rounds[0].human_player, "standard");
    EXPECT_EQ(read.rounds[1].computer_player, "random");
    for (const RoundRecord& r : read.rounds) {
        EXPECT_TRUE(r.finished());
        EXPECT_TRUE(replay(r, Moment{kCards, true}).over());
    }
}

TEST(TraceReader, KeepsAnUnfinishedLastRound) {
    std::vector<std::string> lines = lines_of(test::traced_round(9));
    // Cuts just before the first line of hand 7, so that line goes too. The comma in the searched
    // text keeps 7 from matching a longer number such as 70.
    lines.resize(static_cast<std::size_t>(first_line(lines, R"("hand":7,)")));
    const TraceRead read = read_trace(joined(lines));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.rounds.size(), 1U);
    EXPECT_FALSE(read.rounds[0].finished());
}

// Each spoilt line is refused with its number and a reason a person reads.
TEST(TraceReader, RefusesLinesThatDoNotFitTheRules) {
    const std::vector<std::string> good = lines_of(test::traced_round(11));
    const int deal = first_line(good, R"("event":"deal")");
    const int play = first_line(good, R"("event":"play")");
    const int draw = first_line(good, R"("event":"draw")");
    const int won = first_line(good, R"("event":"hand_won")");
    const int end = first_line(good, R"("event":"round_end")");
    std::string out_of_range = good[static_cast<std::size_t>(deal)];
    // The first card is the text between the bracket and the first comma; it becomes 41, one past
    // the highest card, and the rest of the deck stays as dealt.
    const auto first_card = out_of_range.find('[') + 1;
    out_of_range.replace(first_card, out_of_range.find(',', first_card) - first_card, std::to_string(kCards + 1));
    // Each case replaces one line of a good trace. The line of 5000 spaces shows that length is
    // checked even where a shorter blank line would be skipped.
    const struct {
        const char* why;
        // Index into good, counted from 0.
        int line;
        std::string text;
        // A part of the expected message, not the whole of it.
        std::string error;
    } cases[] = {
        {"not JSON", play, "{\"event\":", "not a JSON object"},
        {"an array", play, "[1,2]", "not a JSON object"},
        {"no event", play, R"({"side":"human","card":3})", "no \"event\""},
        {"a card out of range", deal, out_of_range, "\"deck\" must be from 1 to 40"},
        {"a short deck", deal, R"({"event":"deal","round":1,"deck":[1,2,3],"opener":"human"})",
         "must list the 40 cards"},
        {"a card twice", deal,
         R"({"event":"deal","round":1,"deck":[)" + std::string("1,") +
             "1,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,"
             "39,40],\"opener\":\"human\"}",
         "each card once"},
        {"a wrong opener", deal,
         R"({"event":"deal","round":1,"deck":[)" +
             std::string("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,"
                         "35,36,37,38,39,40],\"opener\":\"me\"}"),
         "\"human\" or \"computer\""},
        {"a card not held", play, R"({"event":"play","side":"human","slot":1,"card":40,"hand":[0,0,0]})", ""},
        {"a side out of turn", play, "", "out of turn"},
        {"a card as text", play, R"({"event":"play","side":"human","card":"7"})", "must be a whole number"},
        {"a huge number", play, R"({"event":"play","side":"human","card":18446744073709551615})", "from 1 to 40"},
        {"a draw not the deck's", draw, "", "not the deck's next card"},
        {"a hand won by the other", won, "", "was not won that way"},
        {"points not the cards'", end, R"({"event":"round_end","points":[0,120]})", "not those the cards give"},
        {"a play before any deal", deal, R"({"event":"play","side":"human","card":3})", "outside a round"},
        {"a line too long", play, std::string(5000, ' '), "longer than 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy for each case, so that only one line is ever wrong and the error can be
        // tied to it.
        std::vector<std::string> lines = good;
        std::string& target = lines[static_cast<std::size_t>(c.line)];
        std::string text = c.text;
        // These cases are picked by their description and build their text from the traced line,
        // ignoring c.text; a description changed in the table must change here too.
        if (std::string(c.why) == "a side out of turn" || std::string(c.why) == "a hand won by the other") {
            text = other_side(target);
        } else if (std::string(c.why) == "a draw not the deck's") {
            text = target;
            const auto at = text.find("\"card\":") + 7;
            const int card = std::stoi(text.substr(at));
            // Always another card within range: 7 becomes 8 and 40 becomes 1. The refusal is then
            // about the deck's order, not the range. The card is the last key of a draw line, so
            // it ends at the brace.
            text.replace(at, text.find('}', at) - at, std::to_string(card % kCards + 1));
        } else if (std::string(c.why) == "a card not held") {
            text = target;
            const auto at = text.find("\"card\":") + 7;
            // A card the side cannot hold: the face-up trump, still on the deck.
            const auto deal_line = good[static_cast<std::size_t>(deal)];
            const auto d = deal_line.find('[') + 1;
            // In a play line the hand follows the card, so the number ends at a comma here.
            text.replace(at, text.find(',', at) - at, deal_line.substr(d, deal_line.find(',', d) - d));
        }
        target = text;
        const TraceRead read = read_trace(joined(lines));
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error.rfind("line " + std::to_string(c.line + 1) + ": ", 0), 0U) << read.error;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

// Each side's drawn card follows from the deck, so a pair of draws reads in
// either order: the table writes the last pair the computer's card first.
TEST(TraceReader, ReadsEachPairOfDrawsInEitherOrder) {
    for (const std::uint64_t seed : {13U, 14U, 15U, 16U}) {
        SCOPED_TRACE(seed);
        std::vector<std::string> lines = lines_of(test::traced_round(seed));
        int pairs = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].find(R"("event":"draw")") == std::string::npos ||
                lines[i + 1].find(R"("event":"draw")") == std::string::npos)
                continue;
            std::swap(lines[i], lines[i + 1]);
            ++pairs;
            // Steps past the swapped pair, so that its second line is not paired again with the
            // line after it.
            ++i;
        }
        // Three cards each are dealt at first, which leaves 34 of the 40 to draw, two after each
        // hand: 17 pairs.
        EXPECT_EQ(pairs, 17);
        const TraceRead read = read_trace(joined(lines));
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.rounds.size(), 1U);
        EXPECT_TRUE(read.rounds[0].finished());
    }
}

// A slot is the table's number of the place: the human's 1..3, the
// computer's 0..2; a line whose slot is another place's is refused.
TEST(TraceReader, ChecksTheSlotOfEachPlayAndDraw) {
    const std::vector<std::string> good = lines_of(test::traced_round(17));
    for (const char* event : {R"("event":"play","side":"human")", R"("event":"play","side":"computer")",
                              R"("event":"draw","side":"human")", R"("event":"draw","side":"computer")"}) {
        SCOPED_TRACE(event);
        const int line = first_line(good, event);
        // Stops here if no line matched, before -1 is turned into an index.
        ASSERT_GE(line, 0);
        const std::string& text = good[static_cast<std::size_t>(line)];
        const auto at = text.find(R"("slot":)") + 7;
        const int slot = std::stoi(text.substr(at));
        const bool human = std::string(event).find("human") != std::string::npos;
        const int first = human ? 1 : 0;
        EXPECT_GE(slot, first);
        EXPECT_LE(slot, first + 2);
        // The two other places of the same side, then the number just past its last. For the
        // human's slot 2 these are 3, 1 and 4; for the computer's slot 0 they are 1, 2 and 3.
        for (const int wrong : {first + (slot - first + 1) % 3, first + (slot - first + 2) % 3, first + 3}) {
            std::vector<std::string> lines = good;
            // Replacing one character is enough, as the slots checked above have a single digit.
            lines[static_cast<std::size_t>(line)].replace(at, 1, std::to_string(wrong));
            const TraceRead read = read_trace(joined(lines));
            ASSERT_FALSE(read.ok()) << wrong;
            EXPECT_EQ(read.error.rfind("line " + std::to_string(line + 1) + ": ", 0), 0U) << read.error;
            EXPECT_NE(read.error.find("slot"), std::string::npos) << read.error;
        }
    }
}

TEST(TraceReader, RefusesANewDealInsideARound) {
    std::vector<std::string> lines = lines_of(test::traced_round(12));
    const int play = first_line(lines, R"("event":"play")");
    // Repeats the deal right after the first play, while round 1 is still running. The inserted
    // value may refer to an element of the same vector; insert allows for that.
    lines.insert(lines.begin() + play + 1, lines[0]);
    const TraceRead read = read_trace(joined(lines));
    EXPECT_NE(read.error.find("a new deal before round 1 ended"), std::string::npos) << read.error;
}

TEST(TraceReader, ReadsEmptyTextAsNoRounds) {
    // Text without any event is not an error; blank lines, with or without spaces, add no round.
    EXPECT_TRUE(read_trace("").ok());
    EXPECT_TRUE(read_trace("\n  \n").rounds.empty());
}

}  // namespace
}  // namespace velvaro
