#pragma once
// A whole table without a window: fake pictures, an 800 x 600 surface,
// clocks that go on at once and a bot for the human.
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "round/bot.h"
#include "round/game.h"
#include "round/observer_list.h"
#include "rules/random.h"
#include "support/fake_pictures.h"

namespace velvaro::testing {

// Every event as a short line: "pause 8", "play computer", "wait deck", ...
class EventLog : public RoundObserver {
public:
    std::vector<std::string> lines;
    std::vector<std::array<int, 3>> human_hands, computer_hands;  // hands at each play
    std::vector<int> human_draws, computer_draws;
    std::vector<Side> winners;
    PerSide<int> final_points{};  // by seat()
    std::function<void(const std::string&)> on_line;

    void add(std::string s) {
        lines.push_back(s);
        if (on_line) on_line(s);
    }
    static const char* name(Side s) { return s == Side::human ? "human" : "computer"; }
    void deal(int, const Deck&, Side) override { add("deal"); }
    void pause(double units) override { add("pause " + std::to_string(int(units))); }
    void wait(WaitFor w) override {
        static const char* const n[] = {"start", "card", "deck"};
        add(std::string("wait ") + n[int(w)]);
    }
    void play(Side s, int, int, std::array<int, 3> hand) override {
        (s == Side::human ? human_hands : computer_hands).push_back(hand);
        add(std::string("play ") + name(s));
    }
    void hand_won(int, Side w, std::array<int, 3>) override {
        winners.push_back(w);
        add(std::string("hand_won ") + name(w));
    }
    void draw(Side s, int, int card) override {
        (s == Side::human ? human_draws : computer_draws).push_back(card);
        add(std::string("draw ") + name(s));
    }
    void round_end(PerSide<int> points) override {
        final_points = points;
        add("round_end");
    }
};

struct Table {
    // human: the bot's player by name; its seed and the computer's come
    // from the table's seed, each a stream of its own.
    explicit Table(std::uint64_t seed, const std::string& human = "standard",
                   Pacer* pacer_override = nullptr, Ticker* ticker_override = nullptr)
        : rng(seed),
          game({surface, match, rng, pacer_override ? *pacer_override : pacer,
                ticker_override ? *ticker_override : ticker, dir.path().toStdString(),
                [] { return 2; }, &observers, seed + 2}),
          bot(game, make_opponent(human, seeded(seed + 1))) {
        observers.add(log);
        observers.add(bot);
    }

    QTemporaryDir dir;
    FakePictures pictures;
    Surface surface{pictures, 1.0};
    MatchState match;
    SeededRandom rng;
    InstantPacer pacer;
    InstantTicker ticker;
    EventLog log;
    ObserverList observers;
    Game game;
    Bot bot;
};

}  // namespace velvaro::testing
