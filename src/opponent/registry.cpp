// The opponents by name. The built-in ones are registered the first time the
// registry is used, so that nothing depends on the order of static start-up.
#include <algorithm>
#include <map>
#include <mutex>

#include "opponent/opponent.h"
#include "opponent/standard_opponent.h"

namespace velvaro {

namespace {

struct Registry {
    std::mutex lock;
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
    }
};

Registry& registry() {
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
    {
        const std::lock_guard guard(r.lock);
        const auto it = r.makers.find(name);
        if (it == r.makers.end()) return nullptr;
        make = it->second;
    }
    return make(settings);
}

std::vector<std::string> opponent_names() {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    std::vector<std::string> names;
    for (const auto& [name, make] : r.makers) names.push_back(name);
    return names;
}

}  // namespace velvaro
