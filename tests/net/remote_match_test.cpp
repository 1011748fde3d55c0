// Two tables play a whole match against each other through a server on
// loopback (the server's own code, in this process), each with a bot for
// its player and clocks that go on at once: the only waits are for the
// network. Their traces agree card for card, each from its own side. Then
// the same with connections that drop in the middle of rounds: a seat whose
// card was lost on the way, and a seat that misses the other's card and its
// own turn, both come back with their tokens and finish the match. And a
// game closed mid-match and started again, which knows the match's earlier
// rounds from the referee alone.
#include <QSignalSpy>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "net/remote_seat.h"
#include "play/trace_writer.h"
#include "round/match_flow.h"
#include "support/bare_table.h"
#include "server/embedded_server.h"

namespace velvaro {
namespace {

using testing::Table;

constexpr int kWaitMs = 30'000;  // a bound, never a pause: every wait ends on a signal

// One desktop game: a table with a bot, its match flow and its trace, on a seat.
struct Player {
    Player(std::uint64_t seed, RemoteSeat& seat) : table(seed), trace(out), flow(table.game, table.match, "") {
        table.observers.add(trace);
        table.game.set_remote(&seat);
        QObject::connect(&flow, &MatchFlow::show_scores, &flow, [this](const RoundOutcome& outcome) {
            ++rounds;
            if (outcome.match_over) {
                over = true;
                return;
            }
            // The score screen's Continue, once the table has handed over.
            QTimer::singleShot(0, &flow, [this] { flow.next_round(); });
        });
        table.game.activate();
    }
    ~Player() { table.game.abort(); }

    Table table;
    std::ostringstream out;
    TraceWriter trace;
    MatchFlow flow;
    int rounds = 0;
    bool over = false;
};

QUrl address(const server::EmbeddedServer& s) { return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.port())); }

// The events both sides know, named from the first side's place: the
// second side's are turned round.
std::vector<std::string> shared_events(const std::string& trace, bool turn_round) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    const auto side = [turn_round](const std::string& s) {
        return !turn_round ? s : s == "human" ? std::string("computer") : std::string("human");
    };
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string event = j["event"];
        if (event == "play") {
            out.push_back("play " + side(j["side"]) + " " + std::to_string(j["card"].get<int>()));
        } else if (event == "hand_won") {
            const auto p = j["points"];
            const int a = p[0], b = p[1];
            out.push_back("hand_won " + std::to_string(j["hand"].get<int>()) + " " + side(j["winner"]) + " " +
                          std::to_string(turn_round ? b : a) + "-" + std::to_string(turn_round ? a : b));
        } else if (event == "deal") {
            out.push_back("deal " + std::to_string(j["round"].get<int>()) + " trump " +
                          std::to_string(j["trump"].get<int>()) + " " + side(j["opener"]));
        } else if (event == "round_end") {
            const int a = j["points"][0], b = j["points"][1];
            out.push_back("round_end " + std::to_string(turn_round ? b : a) + "-" + std::to_string(turn_round ? a : b));
        }
    }
    return out;
}

// Runs the event loop until done() or the bound: a wait for the network's
// events, never a pause.
bool wait_until(const std::function<bool()>& done) {
    QDeadlineTimer bound(kWaitMs);
    while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Ann's seat, with a drill after each card she sends.
class DrillSeat : public RemoteSeat {
public:
    using RemoteSeat::RemoteSeat;
    void play(int card) override {
        RemoteSeat::play(card);
        if (after_play) after_play(++sent);
    }
    std::function<void(int)> after_play;
    int sent = 0;
};

// Plays a friend's match from Ann's code to its end; counts how often each
// seat came back after its line went.
void play_match(std::array<int, 2>& came_back,
                const std::function<void(DrillSeat& ann, RemoteSeat& bob, int sent)>& drill = {}) {
    server::EmbeddedServer server({});
    DrillSeat ann(address(server), QStringLiteral("Ann"));
    RemoteSeat bob(address(server), QStringLiteral("Bob"));
    // Coming back at once: the waits in this test are the network's alone.
    ann.set_retry({0, 0});
    bob.set_retry({0, 0});
    if (drill) ann.after_play = [&](int sent) { drill(ann, bob, sent); };
    came_back = {0, 0};
    for (RemoteSeat* seat : {static_cast<RemoteSeat*>(&ann), &bob})
        QObject::connect(seat, &RemoteSeat::link_changed, seat, [&came_back, seat, &bob](RemoteSeat::Link link) {
            static std::map<RemoteSeat*, bool> away;
            if (link == RemoteSeat::Link::reconnecting) away[seat] = true;
            if (link == RemoteSeat::Link::playing && away[seat]) {
                away[seat] = false;
                ++came_back[seat == &bob ? 1 : 0];
            }
        });
    QSignalSpy created(&ann, &RemoteSeat::created);
    ann.create_friend();
    ASSERT_TRUE(created.wait(kWaitMs));
    const QString code = created.at(0).at(0).toString();
    EXPECT_GE(code.size(), 6);

    Player a(11, ann), b(12, bob);
    bob.join(code);
    ASSERT_TRUE(wait_until([&] { return a.over && b.over; }));

    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_GE(a.rounds, 2);
    const auto ann_events = shared_events(a.out.str(), false);
    const auto bob_events = shared_events(b.out.str(), true);
    EXPECT_EQ(ann_events, bob_events);
    EXPECT_EQ(ann_events.size(), static_cast<std::size_t>(a.rounds) * (2 + 40 + 20));
    EXPECT_EQ(ann.name_other(), "Bob");
    EXPECT_EQ(bob.name_other(), "Ann");
}

TEST(RemoteMatch, TwoTablesPlayAWholeMatchAndTheirTracesAgree) {
    std::array<int, 2> came_back{};
    play_match(came_back);
    EXPECT_EQ(came_back, (std::array<int, 2>{0, 0}));
}

TEST(RemoteMatch, SeatsThatDropMidRoundComeBackAndFinish) {
    int drops = 0;
    std::array<int, 2> came_back{};
    play_match(came_back, [&](DrillSeat& ann, RemoteSeat& bob, int cards) {
        // Bob's line goes just after Ann's card was taken: he misses it,
        // what follows, and perhaps his turn. Later Ann's own line goes.
        if (cards == 4 || cards == 17 || cards == 25) {
            bob.drop_connection();
            ++drops;
        }
        if (cards == 9 || cards == 30) {
            ann.drop_connection();
            ++drops;
        }
    });
    EXPECT_EQ(drops, 5);
    EXPECT_EQ(came_back, (std::array<int, 2>{2, 3}));
}

// A game closed in the middle of round 2 and started again takes its seat
// back with its token and nothing else: the referee's state tells it round
// 1, so its score screens list every round of the match, and it sees the
// match decided when the referee does.
TEST(RemoteMatch, AGameStartedAgainMidMatchListsTheRoundsItDidNotPlay) {
    server::EmbeddedServer server({});
    auto ann = std::make_unique<DrillSeat>(address(server), QStringLiteral("Ann"));
    RemoteSeat bob(address(server), QStringLiteral("Bob"));
    ann->set_retry({0, 0});
    bob.set_retry({0, 0});
    std::string token;
    QObject::connect(ann.get(), &RemoteSeat::token_given, [&token](const std::string& t) { token = t; });
    QSignalSpy created(ann.get(), &RemoteSeat::created);
    ann->create_friend();
    ASSERT_TRUE(created.wait(kWaitMs));

    auto first = std::make_unique<Player>(11, *ann);
    Player b(12, bob);
    bool stop = false;
    ann->after_play = [&](int) {
        const SeenRound& r = ann->received().round();
        if (r.round_no() == 2 && r.plays_made() >= 4) stop = true;
    };
    bob.join(created.at(0).at(0).toString());
    ASSERT_TRUE(wait_until([&] { return stop; }));
    ASSERT_FALSE(token.empty());
    // Closed: the round unwinds, then the game and its connection go.
    first->table.game.abort();
    ASSERT_TRUE(wait_until([&] { return !first->table.game.round_running(); }));
    const std::optional<RoundResult> round1 = first->table.match.result(1);
    ASSERT_TRUE(round1);
    first.reset();
    ann.reset();

    RemoteSeat again(address(server), QStringLiteral("Ann"));
    again.set_retry({0, 0});
    again.resume(token, "Ann", "Bob");
    Player a(13, again);
    ASSERT_TRUE(wait_until([&] { return a.over && b.over; }));

    const MatchState& mine = a.table.match;
    const MatchState& bobs = b.table.match;
    ASSERT_EQ(mine.round_no, bobs.round_no);
    EXPECT_EQ(mine.result(1), round1);
    for (int k = 1; k <= bobs.round_no; ++k) {
        SCOPED_TRACE("round " + std::to_string(k));
        ASSERT_TRUE(mine.result(k));
        ASSERT_TRUE(bobs.result(k));
        EXPECT_EQ(mine.result(k)->points[Team{0}], bobs.result(k)->points[Team{1}]);
        EXPECT_EQ(mine.result(k)->points[Team{1}], bobs.result(k)->points[Team{0}]);
    }
    const RoundOutcome& shown = a.flow.outcome();
    EXPECT_EQ(shown.history, history_text(mine));
    EXPECT_EQ(std::count(shown.history.begin(), shown.history.end(), '\r'), bobs.round_no);
    EXPECT_TRUE(shown.match_over);
    ASSERT_TRUE(shown.match_winner);
    EXPECT_EQ(*shown.match_winner, other_team(*b.flow.outcome().match_winner));
}

}  // namespace
}  // namespace velvaro
