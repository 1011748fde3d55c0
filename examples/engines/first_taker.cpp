// An example Velvaro engine in C++: it speaks the seat protocol on stdin and
// stdout (docs/engines.md) and plays by one simple idea. Leading, it gives
// the card that costs least. Answering, it takes the hand with its cheapest
// winning card when the hand is worth points, and otherwise throws its
// cheapest card. "Cost" counts points and, for a trump, the trump itself.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

int suit(int card) { return (card - 1) / 10; }
int rank(int card) { return (card - 1) % 10 + 1; }
// Ace 11, Three 10, King 4, Knight 3, Jack 2, the rest nothing.
int points(int card) { return std::vector{0, 11, 0, 10, 0, 0, 0, 0, 2, 3, 4}[rank(card)]; }
// Ace, Three, King, Knight, Jack, Seven ... Two, strongest first.
int strength(int card) { return std::vector{0, 10, 1, 9, 2, 3, 4, 5, 6, 7, 8}[rank(card)]; }

// Whether answer takes the hand that led opened, with trump_suit as trump.
bool takes(int answer, int led, int trump_suit) {
    if (suit(answer) == suit(led)) return strength(answer) > strength(led);
    return suit(answer) == trump_suit;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::cout << R"({"type":"hello","protocol":1,"name":"first-taker"})" << std::endl;
    int trump_suit = -1;
    for (std::string line; std::getline(std::cin, line);) {
        // Each line is one JSON object, its fields in any order: read it
        // whole. Only deal and turn matter to this engine; the others, and
        // any type it does not know, it passes over.
        const auto message = nlohmann::json::parse(line, nullptr, false);
        if (!message.is_object()) continue;
        const std::string type = message.value("type", "");
        if (type == "deal") {
            trump_suit = suit(message.at("trump").get<int>());
            continue;
        }
        if (type != "turn") continue;
        const auto legal = message.at("legal").get<std::vector<int>>();
        const int led = message.value("led", 0);
        const auto cost = [&](int c) { return 3 * points(c) + strength(c) + (suit(c) == trump_suit ? 12 : 0); };
        int cheapest = legal.front(), taker = 0;
        for (const int c : legal) {
            if (cost(c) < cost(cheapest)) cheapest = c;
            if (led && takes(c, led, trump_suit) && (!taker || cost(c) < cost(taker))) taker = c;
        }
        const bool worth_it = taker && points(led) + points(taker) >= 4;
        std::cout << R"({"type":"play","card":)" << (worth_it ? taker : cheapest) << '}' << std::endl;
    }
}
