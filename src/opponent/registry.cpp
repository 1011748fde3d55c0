// The opponents by name. The built-in ones are registered the first time the
// registry is used, so that nothing depends on the order of static start-up.
#include <algorithm>
#include <map>
#include <mutex>

#include "opponent/expert_opponent.h"
#include "opponent/montecarlo_opponent.h"
#include "opponent/opponent.h"
#include "opponent/standard_opponent.h"

namespace velvaro {

namespace {

// The table of makers with the lock that guards it. The constructor fills in the built-in names
// without locking, as it runs inside the initialisation of the static in registry().
struct Registry {
    std::mutex lock;
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, OpponentFactory, std::less<>> makers;

    Registry() {
        const auto standard = [](const OpponentSettings& s) -> std::unique_ptr<Opponent> {
            return std::make_unique<StandardOpponent>(std::make_unique<SmallRandom>(s.seed));
        };
        makers["standard"] = standard;
        // The simulator's old name for the standard passes played from the human's seat.
        makers["heuristic"] = standard;
        makers["random"] = [](const OpponentSettings& s) -> std::unique_ptr<Opponent> {
            return std::make_unique<RandomOpponent>(std::make_unique<SmallRandom>(s.seed));
        };
        makers["expert"] = [](const OpponentSettings& s) -> std::unique_ptr<Opponent> {
            ExpertSettings e;
            e.seed = s.seed;
            e.node_budget = s.node_budget;
            e.time_budget_ms = s.time_budget_ms;
            // Options that do not parse yield null, which make_opponent hands on to its caller
            // just as for an unknown name.
            if (!parse_expert_options(s.options, e)) return nullptr;
            return std::make_unique<ExpertOpponent>(e);
        };
        // Its node budget is the number of completions a move.
        makers["montecarlo"] = [](const OpponentSettings& s) -> std::unique_ptr<Opponent> {
            // A budget of 0 means search by time elsewhere; here it falls back to the default
            // number of completions.
            const int completions = s.node_budget > 0 ? static_cast<int>(s.node_budget)
                                                      : MonteCarloOpponent::kDefaultCompletions;
            return std::make_unique<MonteCarloOpponent>(s.seed, completions);
        };
    }
};

Registry& registry() {
    // Built on first call; the language makes concurrent first calls wait until it is complete.
    static Registry r;
    return r;
}

}  // namespace

void register_opponent(const std::string& name, OpponentFactory make) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.makers[name] = std::move(make);
}

std::unique_ptr<Opponent> make_opponent(std::string_view name, const OpponentSettings& settings) {
    Registry& r = registry();
    OpponentFactory make;
    OpponentSettings with_options = settings;
    {
        const std::lock_guard guard(r.lock);
        // The whole name is tried first, so a name registered with a colon in it wins over the
        // split. Otherwise "expert:horizon=2" finds "expert" and passes on "horizon=2", replacing
        // any options already in the settings.
        auto it = r.makers.find(name);
        if (it == r.makers.end()) {
            const auto colon = name.find(':');
            if (colon == std::string_view::npos) return nullptr;
            it = r.makers.find(name.substr(0, colon));
            if (it == r.makers.end()) return nullptr;
            with_options.options = name.substr(colon + 1);
        }
        // The maker is copied so that it can run after the lock is released: the mutex is not
        // recursive, so a maker that used the registry itself would otherwise deadlock, and a
        // replacement meanwhile leaves this copy intact.
        make = it->second;
    }
    return make(with_options);
}

std::vector<std::string> opponent_names() {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    std::vector<std::string> names;
    for (const auto& [name, make] : r.makers) names.push_back(name);
    return names;
}

}  // namespace velvaro
