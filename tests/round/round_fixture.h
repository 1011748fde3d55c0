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
#include "support/event_log.h"
#include "support/fake_pictures.h"

namespace velvaro::testing {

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
