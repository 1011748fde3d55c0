// Between rounds: each round is recorded once, Continue alternates who opens,
// New game starts over with the intro, and Repeat the last hand deals the very
// same cards to the same places.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "files/deck_file.h"
#include "table/table_seats.h"
#include "round/match_flow.h"
#include "support/bare_table.h"
#include "support/file_size_limit.h"

namespace velvaro::testing {
namespace {

struct Flow : ::testing::Test {
    Flow() : flow(table.game, table.match, table.dir.filePath("dati").toStdString()) {
        QObject::connect(&flow, &MatchFlow::show_scores, [this](const RoundOutcome&) { ++scores_shown; });
        QObject::connect(&flow, &MatchFlow::message, [this](const QString& m) { messages << m; });
    }
    void play_first_round(Seat opener) {
        table.game.opener = opener;
        table.game.activate();
    }
    Table table{21};
    MatchFlow flow;
    int scores_shown = 0;
    QStringList messages;
};

TEST_F(Flow, ContinueAlternatesTheOpenerAndSkipsTheIntro) {
    play_first_round(TableSeats::across);
    ASSERT_EQ(scores_shown, 1);
    EXPECT_EQ(flow.score_opener(), TableSeats::across);
    EXPECT_TRUE(table.match.result(1));

    table.log.lines.clear();
    flow.next_round();
    EXPECT_EQ(table.match.round_no, 2);
    EXPECT_EQ(table.game.opener, TableSeats::you);
    EXPECT_EQ(table.log.lines.front(), "deal") << "no intro in the second round";
    EXPECT_EQ(scores_shown, 2);
    EXPECT_EQ(flow.score_opener(), TableSeats::you);
}

TEST_F(Flow, RepeatTheLastHandDealsTheSameCardsToTheSamePlaces) {
    play_first_round(TableSeats::you);
    table.log = EventLog{};
    flow.next_round();  // round 2, opened by the computer
    const Deck dealt = table.match.deck;
    const auto first_hands = std::make_pair(table.log.human_hands.front(), table.log.computer_hands.front());
    const auto round1 = table.match.result(1);
    std::ifstream before(table.dir.filePath("dati").toStdString(), std::ios::binary);
    const std::string file_before((std::istreambuf_iterator<char>(before)), {});

    table.log = EventLog{};
    flow.replay_last_deal();
    EXPECT_EQ(table.match.round_no, 2);
    EXPECT_EQ(table.game.opener, TableSeats::across) << "the same side opens the replay";
    EXPECT_EQ(table.match.deck, dealt);
    EXPECT_EQ(table.log.human_hands.front(), first_hands.first);
    EXPECT_EQ(table.log.computer_hands.front(), first_hands.second);
    EXPECT_EQ(table.match.result(1), round1);
    EXPECT_FALSE(table.match.replay_pending);

    std::ifstream after(table.dir.filePath("dati").toStdString(), std::ios::binary);
    const std::string file_after((std::istreambuf_iterator<char>(after)), {});
    EXPECT_EQ(file_after, file_before) << "a replay leaves the deck file as it was";
}

TEST_F(Flow, RepeatWithADamagedDeckFileChangesNothing) {
    play_first_round(TableSeats::you);
    {
        std::ofstream damaged(table.dir.filePath("dati").toStdString(), std::ios::binary | std::ios::trunc);
        damaged << " 1 \r\n 1 \r\n";
    }
    const MatchState before = table.match;
    const int shown = scores_shown;
    flow.replay_last_deal();
    EXPECT_EQ(table.match, before);
    EXPECT_EQ(scores_shown, shown) << "no round was started";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(table.game.round_running());
}

// The fault once seen: the deck file held an older deal, this round's could
// not be saved, and Repeat dealt the older one. It replays this round's deal.
TEST_F(Flow, RepeatAfterAFailedSaveReplaysTheRoundJustPlayed) {
    play_first_round(TableSeats::you);
    Deck older{};
    ASSERT_TRUE(read_deck_file(older, table.dir.filePath("dati").toStdString()));
    QStringList told;
    QObject::connect(&table.game, &Game::message, [&](const QString& m) { told << m; });
    {
        const FileSizeLimit full_disk(8);  // a read-only folder, as far as root is concerned
        flow.next_round();
    }
    ASSERT_EQ(told.size(), 1) << "the failed save is told";
    const Deck dealt = table.match.deck;
    ASSERT_NE(dealt, older);
    Deck in_file{};
    ASSERT_TRUE(read_deck_file(in_file, table.dir.filePath("dati").toStdString()));
    ASSERT_EQ(in_file, older) << "the older deal stays in the file";
    const auto first_hands = table.log.human_hands.size();

    flow.replay_last_deal();
    EXPECT_EQ(table.match.deck, dealt);
    EXPECT_EQ(table.log.human_hands.at(first_hands), (std::array<int, 3>{dealt[2], dealt[3], dealt[4]}));
    // And again: the replay wrote nothing, so the file still is not this deal.
    flow.replay_last_deal();
    EXPECT_EQ(table.match.deck, dealt);

    // Once a deal is saved again, Repeat reads the file, so a deal set up
    // there replays.
    flow.next_round();
    if (!flow.continue_enabled()) flow.new_match();
    Deck set_up{};
    for (int i = 1; i <= kCards; ++i) set_up[i] = static_cast<std::int16_t>(i);
    ASSERT_TRUE(write_deck_file(set_up, table.dir.filePath("dati").toStdString()));
    flow.replay_last_deal();
    EXPECT_EQ(table.match.deck, set_up);
}

TEST_F(Flow, NewGameStartsOverWithTheIntroAndTheOtherOpener) {
    play_first_round(TableSeats::you);
    flow.next_round();
    table.log.lines.clear();
    flow.new_match();
    EXPECT_EQ(table.match.round_no, 1);
    EXPECT_EQ(table.log.lines.front(), "wait start");
    EXPECT_EQ(table.game.opener, TableSeats::you) << "round 2 was opened by the computer";
    EXPECT_FALSE(flow.winner_line_shown());
}

TEST(FlowDuringARound, TheMenuStartsNothingWhileARoundIsPlayed) {
    // The score screen can come to the front during a round; its menu must
    // neither record the round nor start a second one.
    Table held(22);
    MatchFlow flow(held.game, held.match, held.dir.filePath("dati").toStdString());
    held.game.opener = TableSeats::you;
    held.match.round_results[1] = RoundResult{70, 50};
    held.match.round_no = 2;
    held.observers = ObserverList{};  // no bot: the round waits for the first card
    held.game.activate();
    ASSERT_TRUE(held.game.round_running());
    const MatchState before = held.match;
    flow.next_round();
    flow.new_match();
    flow.replay_last_deal();
    EXPECT_EQ(held.match, before);
    EXPECT_TRUE(held.game.round_running());
    held.game.abort();
    QCoreApplication::processEvents();
    EXPECT_FALSE(held.game.round_running());
}

}  // namespace
}  // namespace velvaro::testing
