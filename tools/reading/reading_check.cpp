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
#include <cstdint>
#include <limits>
#include <tuple>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "opponent/hand_belief.h"
#include "opponent/opponent.h"
#include "opponent/search_play.h"
#include "play/command_line_reader.h"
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
    CLI::App app("How well each reading of the other hand predicts a player's real hand.", "velvaro-reading-check");
    app.get_formatter()->column_width(22);
    for (auto [name, player, description] :
         {std::tuple{"--other", &other_name, "the player whose hand is read (default montecarlo)"},
          std::tuple{"--me", &me_name, "the watcher, in the computer's seat (default montecarlo)"}})
        add_value_option(app, name, "NAME", description, [player](const std::string& v) {
            *player = v;
            return std::string();
        });
    add_value_option(app, "--rounds", "N", "rounds (default 100)", [&](const std::string& v) {
        const auto n = whole_number_in<long>(v, 1, 100'000'000);
        if (n) rounds = *n;
        return n ? std::string() : "--rounds takes a whole number, 1 or more, not " + v;
    });
    add_value_option(app, "--seed", "S", "the seed of the deals (default 1)", [&](const std::string& v) {
        const auto n = whole_number<std::uint64_t>(v);
        if (n) seed = *n;
        return n ? std::string() : "--seed takes a whole number, not " + v;
    });
    add_value_option(app, "--me-nodes", "N", "the watcher's budget in cards played a move (default 200)",
                     [&](const std::string& v) {
                         const auto n = whole_number_in<std::int64_t>(v, 0, std::numeric_limits<std::int64_t>::max());
                         if (n) me_nodes = *n;
                         return n ? std::string() : "--me-nodes takes a whole number, 0 or more, not " + v;
                     });
    add_value_option(app, "--late", "K", "also the mean over the choices with K cards or fewer in the deck",
                     [&](const std::string& v) {
                         const auto n = whole_number_in<int>(v, 0, kCards);
                         if (n) late = *n;
                         return n ? std::string() : "--late takes a whole number from 0 to 40, not " + v;
                     });
    for (auto [name, numbers, description] :
         {std::tuple{"--rational", &sharpness, "the readings' sharpness, a list (default 0.02,0.05,0.1,0.2)"},
          std::tuple{"--prior", &priors, "the readings' priors, a list (default 1)"}})
        add_value_option(app, name, "A,B,...", description, [name, numbers](const std::string& v) {
            numbers->clear();
            std::istringstream list(v);
            for (std::string item; std::getline(list, item, ',');) {
                const auto number = whole_number<double>(item);
                if (!number || !std::isfinite(*number))
                    return std::string(name) + " takes numbers between commas, not " + v;
                numbers->push_back(*number);
            }
            return numbers->empty() ? std::string(name) + " takes numbers between commas, not " + v : std::string();
        });
    if (const auto stop = read_command_line(app, argc, argv)) {
        std::cout.flush();
        (stop->status == 0 ? std::cout : std::cerr) << stop->text;
        return stop->status;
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
