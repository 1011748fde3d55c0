#pragma once
// The one builder of a whole table without a window: fake pictures, an
// 800 x 600 surface, clocks that go on at once (or the test's own) and a bot
// for the human, or none when the test answers the table itself.
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "round/bot.h"
#include "round/game.h"
#include "round/observer_list.h"
#include "rules/random.h"
#include "support/event_log.h"
#include "support/fake_pictures.h"

namespace velvaro::testing {

struct Table {
    // human: the bot's player by name, "" for no bot; its seed and the
    // computer's come from the table's seed, each a stream of its own.
    // The clocks given, when given, replace the instant ones.
    explicit Table(std::uint64_t seed, const std::string& human = "standard", Pacer* pacer_override = nullptr,
                   Ticker* ticker_override = nullptr)
        : rng(seed), game({surface, match, rng, pacer_override ? *pacer_override : pacer,
                           ticker_override ? *ticker_override : ticker, dir.path().toStdString(), [] { return 2; },
                           &observers, seed + 2}) {
        observers.add(log);
        if (!human.empty()) {
            bot.emplace(game, make_opponent(human, seeded(seed + 1)));
            observers.add(*bot);
        }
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
    std::optional<Bot> bot;
};

}  // namespace velvaro::testing
