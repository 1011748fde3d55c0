// Whole rounds played at once, checked against the order of play a person
// sees at the table: pauses, waits, plays, draws, the deck's backs and the
// card sound.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/deck_file.h"
#include "table/table_seats.h"
#include "options/recording_device.h"
#include "round/card_sound.h"
#include "support/bare_table.h"

namespace velvaro::testing {
namespace {

// The events of a round as the table's order of play says they come, built
// from who led and who won each hand.
std::vector<std::string> expected_events(Seat opener, const std::vector<Seat>& winners, bool intro) {
    std::vector<std::string> e;
    const auto name = [](Seat s) { return std::string(EventLog::name(s)); };
    if (intro) e.push_back("wait start");
    e.push_back("deal");
    Seat leader = opener;
    for (int k = 1; k <= 20; ++k) {
        const Seat won = winners.at(k - 1);
        if (leader == TableSeats::across) e.insert(e.end(), {"pause 8", "play computer"});
        e.insert(e.end(), {"wait card", "play human", "pause 1"});
        if (leader == TableSeats::you) e.insert(e.end(), {"pause 4", "pause 8", "play computer"});
        e.insert(e.end(), {"hand_won " + name(won), "pause 1", "pause 1", "pause 1"});
        const int p = 4 + k;
        if (p <= 20 && won == TableSeats::you) {
            e.insert(e.end(), {"wait deck", "draw human", "pause 3", "pause 6", "draw computer"});
        } else if (p <= 20) {
            e.insert(e.end(), {"pause 3", "pause 6", "draw computer", "wait deck", "draw human", "pause 3"});
            if (p < 20) e.push_back("pause 6");
        } else if (p == 21) {
            e.insert(e.end(), {"draw computer", "draw human"});
        }
        if (p == 24) break;
        if (won == TableSeats::across) e.push_back("pause 1");
        leader = won;
    }
    e.push_back("round_end");
    return e;
}

// Text is antialiased: its strokes come close to the ink's colour.
bool is_near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 &&
           std::abs(qBlue(a) - qBlue(b)) < 60;
}

struct RoundCase {
    std::uint64_t seed;
    Seat opener;
    const char* human;
};

class WholeRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(WholeRound, FollowsTheOrderOfPlayAndDealsEveryCardOnce) {
    const RoundCase c = GetParam();
    Table table(c.seed, c.human);
    table.game.opener = c.opener;
    RecordingDevice sound;
    const CardSound rustle(table.game, sound);
    bool finished = false;
    QObject::connect(&table.game, &Game::round_finished, [&] { finished = true; });

    ASSERT_TRUE(table.game.activate());
    ASSERT_TRUE(finished) << "an instant round runs to its end inside the activation";
    ASSERT_FALSE(table.game.round_running());

    const EventLog& log = table.log;
    const Deck& d = table.match.deck;
    ASSERT_EQ(log.winners.size(), 20u);
    EXPECT_EQ(log.lines, expected_events(c.opener, log.winners, true));

    // The deal: deck(2..4) to the human's slots, deck(21..23) to the computer's.
    EXPECT_EQ(log.human_hands.front(), (std::array<int, 3>{d[2], d[3], d[4]}));
    EXPECT_EQ(log.computer_hands.front(), (std::array<int, 3>{d[21], d[22], d[23]}));
    EXPECT_EQ(table.game.seen().trump_card(), d[1]);

    // Draws: the human side always gets deck(p), the computer deck(p + 19);
    // after trick 17 the winner takes deck(40) and the loser the trump.
    ASSERT_EQ(log.human_draws.size(), 17u);
    ASSERT_EQ(log.computer_draws.size(), 17u);
    for (int p = 5; p <= 20; ++p) {
        EXPECT_EQ(log.human_draws[p - 5], d[p]);
        EXPECT_EQ(log.computer_draws[p - 5], d[p + 19]);
    }
    const bool human_took_17 = log.winners[16] == TableSeats::you;
    EXPECT_EQ(log.human_draws[16], human_took_17 ? d[40] : d[1]);
    EXPECT_EQ(log.computer_draws[16], human_took_17 ? d[1] : d[40]);

    // In tricks 18 to 20 the computer's played slots read as empty.
    for (int k = 18; k <= 20; ++k) {
        const auto& hand = log.computer_hands[k - 1];
        EXPECT_EQ(std::count(hand.begin(), hand.end(), 0), k - 18) << "hand " << k;
    }
    for (const auto& hand : log.human_hands)
        EXPECT_GT(std::count_if(hand.begin(), hand.end(), [](int x) { return x; }), 0);

    EXPECT_EQ(log.final_points[Seat{0}] + log.final_points[Seat{1}], 120);
    // Once the end is shown the round is handed out whole: its deal, its
    // opener, its forty cards as played and its points.
    ASSERT_TRUE(table.game.finished_round());
    const FinishedRound& played = *table.game.finished_round();
    EXPECT_EQ(played.deck, d);
    EXPECT_EQ(played.opener, c.opener);
    EXPECT_EQ(played.plays.size(), 40u);
    EXPECT_EQ(played.result, (RoundResult{log.final_points[Seat{0}], log.final_points[Seat{1}]}));

    // Each of the forty cards rustles as it lands, from the sound's start.
    QStringList rustles;
    for (int k = 0; k < 40; ++k) rustles << QStringLiteral("play") << QStringLiteral("from 0");
    EXPECT_EQ(sound.commands, rustles);
}

INSTANTIATE_TEST_SUITE_P(
    SeedsOpenersAndStyles, WholeRound,
    ::testing::Values(RoundCase{1, TableSeats::you, "standard"}, RoundCase{2, TableSeats::across, "standard"},
                      RoundCase{3, TableSeats::you, "random"}, RoundCase{4, TableSeats::across, "random"},
                      RoundCase{5, TableSeats::you, "random"}, RoundCase{6, TableSeats::across, "random"}));

TEST(RoundTable, DeckShowsThreeBacksBeforeTheDrawAfterHand16AndNothingAfterHand17) {
    Table table(11);
    table.game.opener = TableSeats::you;
    const Surface& s = table.surface;
    const QRgb table_green = kTableGreen;
    const QRgb back_colour = FakePictures::colour(back());
    int hands = 0, pauses_after_16 = 0;
    bool checked_three = false, checked_one = false, checked_gone = false;
    table.log.on_line = [&](const std::string& line) {
        if (line.rfind("hand_won", 0) == 0) {
            ++hands;
            if (hands == 17) {
                // After the draw following trick 16: one back, the fan gone.
                EXPECT_EQ(s.point({700, 300}), back_colour);
                EXPECT_EQ(s.point({723, 300}), table_green);
                EXPECT_EQ(s.point({733, 300}), table_green);
                checked_one = true;
            }
            if (hands == 18) {
                // After trick 17's draw the deck and the trump have gone.
                EXPECT_EQ(s.point({679, 300}), table_green);
                EXPECT_EQ(s.point({609, 300}), table_green);
                checked_gone = true;
            }
        }
        if (hands == 16 && line == "pause 1" && ++pauses_after_16 == 3) {
            EXPECT_EQ(s.point({733, 300}), back_colour) << "the third back of the deck";
            EXPECT_EQ(s.point({723, 300}), back_colour);
            checked_three = true;
        }
    };
    table.game.activate();
    EXPECT_TRUE(checked_three && checked_one && checked_gone);
}

TEST(RoundTable, LaterRoundsSkipTheIntroAndListEarlierRounds) {
    Table table(12);
    table.game.opener = TableSeats::across;
    table.match.round_no = 3;
    table.match.round_results[1] = RoundResult{75, 45};
    table.match.round_results[2] = RoundResult{50, 70};
    table.game.activate();
    ASSERT_FALSE(table.log.lines.empty());
    EXPECT_EQ(table.log.lines.front(), "deal");

    // The round list: three yellow lines at y 50, 68 and 86.
    const auto yellow_in_row = [&](double y) {
        for (double x = 580; x < 760; x += 0.5)
            for (double dy = 0; dy < 14; dy += 1)
                if (is_near(table.surface.point({x, y + dy}), kYellow)) return true;
        return false;
    };
    EXPECT_TRUE(yellow_in_row(50));
    EXPECT_TRUE(yellow_in_row(68));
    EXPECT_TRUE(yellow_in_row(86));
    EXPECT_FALSE(yellow_in_row(104));
    if (qEnvironmentVariableIsSet("VELVARO_DUMP")) table.surface.image().save("/tmp/round3.png");
}

TEST(RoundTable, WinnersFigureIsPrintedOnItsRow) {
    Table table(13);
    table.game.opener = TableSeats::you;
    table.game.activate();
    const auto white_near = [&](QPointF spot) {
        for (double x = spot.x(); x < spot.x() + 60; x += 0.5)
            for (double y = spot.y(); y < spot.y() + 14; y += 1)
                if (is_near(table.surface.point({x, y}), kWhite)) return true;
        return false;
    };
    const Layout& l = table.game.table().layout;
    const auto& w = table.log.winners;
    if (std::count(w.begin(), w.end(), TableSeats::you)) {
        EXPECT_TRUE(white_near(l.points_spot(TableSeats::you)));
    }
    if (std::count(w.begin(), w.end(), TableSeats::across)) {
        EXPECT_TRUE(white_near(l.points_spot(TableSeats::across)));
    }
}

TEST(RoundTable, ShuffleIsSkippedForAReplayAndTheDeckFileKept) {
    Table table(14);
    table.game.opener = TableSeats::you;
    table.game.activate();
    const Deck first = table.match.deck;
    Deck read{};
    ASSERT_TRUE(read_deck_file(read, table.dir.filePath("dati").toStdString()));
    EXPECT_EQ(read, first);

    table.match.replay_pending = true;
    table.log.lines.clear();
    table.game.activate();
    EXPECT_EQ(table.match.deck, first);
}

}  // namespace
}  // namespace velvaro::testing
