// velvaro-reading-check: how well each reading of the other hand predicts a
// player's real hand. Plays rounds on the model between a watcher (in the
// computer's seat) and another player (in the human's), and before each of
// the watcher's choices asks every reading the chance it gives the other
// side's real hand: the mean of its natural log is printed per reading
// (higher is better; counting cards alone is the floor to beat), with how
// often the reading ruled the real hand out.
//   velvaro-reading-check --other NAME --rounds N --seed S [--rational A,B,...] [--prior P,Q,...]
//                         [--me NAME] [--me-nodes N] [--late K]
// With --late K it also prints the mean over the choices made with K cards
// or fewer in the deck, where the other hand is nearly all that is hidden.
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "opponent/hand_belief.h"
#include "opponent/opponent.h"
#include "opponent/search_play.h"
#include "rules/deck.h"
#include "rules/random.h"
#include "rules/round_state.h"

using namespace velvaro;

namespace {

struct Reading {
    std::string name;
    bool model;
    double rational;
    double prior = 1;
    HandBelief belief{};
    double log_sum = 0;
    double late_log_sum = 0;
    long ruled_out = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string other_name = "montecarlo", me_name = "montecarlo";
    long rounds = 100;
    std::uint64_t seed = 1;
    std::int64_t me_nodes = 200;
    int late = -1;
    std::vector<double> sharpness{0.02, 0.05, 0.1, 0.2};
    std::vector<double> priors{1};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--other") other_name = value;
        else if (flag == "--me") me_name = value;
        else if (flag == "--rounds") rounds = std::strtol(value.c_str(), nullptr, 10);
        else if (flag == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--me-nodes") me_nodes = std::strtoll(value.c_str(), nullptr, 10);
        else if (flag == "--late") late = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        else if (flag == "--rational" || flag == "--prior") {
            auto& numbers = flag == "--rational" ? sharpness : priors;
            numbers.clear();
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                numbers.push_back(std::strtod(item.c_str(), nullptr));
        } else {
            std::cerr << "usage: velvaro-reading-check --other NAME --rounds N --seed S [--rational A,B,...] [--prior "
                         "P,Q,...] "
                         "[--me NAME] [--me-nodes N] [--late K]\n";
            return 2;
        }
    }

    std::vector<Reading> readings;
    readings.push_back({"counting", false, 0});
    readings.push_back({"standard", true, 0});
    for (const double a : sharpness)
        for (const double prior : priors)
            readings.push_back(
                {"rational=" + std::to_string(a).substr(0, 5) + ",prior=" + std::to_string(prior).substr(0, 4), true, a,
                 prior});

    long choices = 0, standard_choices = 0, late_choices = 0;
    for (long k = 0; k < rounds; ++k) {
        SmallRandom rng(seed * 1000003 + static_cast<std::uint64_t>(k));
        Deck deck{};
        shuffle_deck(deck, rng);
        RoundState r = RoundState::deal(deck, k % 2 ? Seat{0} : Seat{1});
        OpponentSettings me_settings = seeded(rng.next_bits());
        me_settings.node_budget = me_nodes;
        auto me = make_opponent(me_name, me_settings);
        auto other = make_opponent(other_name, seeded(rng.next_bits()));
        if (!me || !other) {
            std::cerr << "velvaro-reading-check: unknown player\n";
            return 2;
        }
        for (advance(r); !r.over(); advance(r)) {
            const Seat t = r.turn();
            const PlayerView v = r.view(t);
            if (t == Seat{1}) {
                ++choices;
                const bool is_late = v.deck_left <= late;
                late_choices += is_late;
                const auto real = r.hand(Seat{0});
                for (Reading& reading : readings) {
                    reading.belief.read(v, reading.model, reading.rational, reading.prior);
                    const double p = reading.belief.chance_of_hand(real);
                    if (p <= 0) ++reading.ruled_out;
                    // A hand ruled out counts as one chance in a million.
                    const double log_chance = std::log(std::max(p, 1e-6));
                    reading.log_sum += log_chance;
                    if (is_late) reading.late_log_sum += log_chance;
                }
                standard_choices += readings[1].belief.standard();
                r.play(t, me->choose(v));
            } else {
                r.play(t, other->choose(v));
            }
        }
    }
    std::cout << "other " << other_name << ", " << rounds << " rounds, " << choices << " choices (" << standard_choices
              << " while its moves fitted the standard computer)\n";
    for (const Reading& reading : readings) {
        std::cout << std::left << std::setw(18) << reading.name << " mean log-chance " << std::fixed
                  << std::setprecision(3) << reading.log_sum / static_cast<double>(choices) << "  ruled out "
                  << reading.ruled_out;
        if (late >= 0 && late_choices > 0)
            std::cout << "  with " << late << " or fewer in the deck (" << late_choices << " choices) "
                      << reading.late_log_sum / static_cast<double>(late_choices);
        std::cout << '\n';
    }
    return 0;
}
