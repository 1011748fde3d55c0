/*
 * Puts a reviewed round into JSON and plain text. decision_json() makes one object of one
 * decision; review_text() writes a result line, then each hand with its decisions and the luck of
 * the draws after it, then the totals. Chances stay fractions of 1 until the small helpers print
 * them as points in a hundred. review_text() needs at least one hand, a curve entry for each hand
 * and a first luck entry for the deal, since it reads them unchecked.
 */
#include "review/review_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "rules/card.h"

namespace velvaro {

namespace {

// Keeps four decimals: 0.123456 becomes 0.1235.
double rounded(double v) { return std::round(v * 1e4) / 1e4; }

const char* side_word(Seat s) { return s == Seat{0} ? "human" : "computer"; }

// Padded to three digits so that chances line up in columns: 0.05 gives "  5 %".
std::string percent(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3.0f %%", v * 100);
    return buf;
}

// The sign is printed for gains too: 0.034 gives "+3 %".
std::string signed_percent(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+.0f %%", v * 100);
    return buf;
}

// A standard error as whole points in a hundred: "3 %".
std::string noise_percent(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f %%", v * 100);
    return buf;
}

}  // namespace

std::string card_text(int card) {
    static constexpr std::array<const char*, 11> ranks{"",    "Ace",   "Two",  "Three",  "Four", "Five",
                                                       "Six", "Seven", "Jack", "Knight", "King"};
    static constexpr std::array<const char*, 5> suits{"", "Coins", "Cups", "Batons", "Swords"};
    // Must come before the tables are read, since rank() and suit() supply their indexes; 0 gives
    // "no card".
    if (card < 1 || card > kCards) return "no card";
    return std::string(ranks[static_cast<std::size_t>(rank(card))]) + " of " +
           suits[static_cast<std::size_t>(suit(card))];
}

std::string decision_json(const RoundReview& review, const ReviewedDecision& d) {
    // The ordered kind writes keys in the order they are set here; the library's plain json would
    // sort them by name.
    nlohmann::ordered_json j;
    j["round"] = review.round;
    j["hand"] = d.hand;
    j["side"] = side_word(review.side);
    if (!review.player.empty()) j["player"] = review.player;
    j["deck"] = d.deck;
    j["led"] = d.led;
    auto options = nlohmann::ordered_json::array();
    // Each chance is a mean over guesses: its standard error goes with it.
    for (const CardChance& o : d.options)
        options.push_back({{"card", o.card}, {"win", rounded(o.win)}, {"noise", rounded(o.error)}});
    j["options"] = std::move(options);
    j["played"] = d.played;
    j["loss"] = rounded(d.loss);
    // A decision without a mark gets null, not the empty name mark_name() gives for none.
    if (d.mark == Mark::none) j["mark"] = nullptr;
    else j["mark"] = std::string(mark_name(d.mark));
    j["exact"] = d.exact;
    return j.dump();
}

std::string review_text(const RoundReview& r, const RoundRecord& record) {
    const Seat me = r.side;
    const auto name = [&](Seat s) {
        const std::string& player = record.player(s);
        return std::string(side_word(s)) + (player.empty() ? "" : " (" + player + ")");
    };
    // The points in the last hand are taken as the round's final score.
    const ReviewedHand& last = r.hands.back();
    std::string out = "Round " + std::to_string(r.round) + ", reviewed for the " + name(me) + " against the " +
                      name(other(me)) + ": " + std::to_string(last.points[me]) + " to " +
                      std::to_string(last.points[other(me)]) + ", " +
                      (r.outcome == 1   ? "won"
                       : r.outcome == 0 ? "lost"
                                        : "drawn") +
                      "\n";
    // Moves only forward across all the hands, so decisions must be sorted by hand: one out of
    // order would stop those after it from being printed.
    std::size_t next = 0;
    for (const ReviewedHand& h : r.hands) {
        const int mine = me == Seat{0} ? h.human_card : h.computer_card;
        const int theirs = me == Seat{0} ? h.computer_card : h.human_card;
        char head[160];
        // The curve counts from 0, so hand 1 reads curve[0]. The leader's card is printed first,
        // whichever side led, and 17 columns leave room for "Knight of Batons", which takes 16.
        std::snprintf(head, sizeof head, "hand %2d  deck %2d  chance %s  %s %-17s %s %-17s %s\n", h.hand, h.deck,
                      percent(r.curve[static_cast<std::size_t>(h.hand - 1)]).c_str(),
                      h.leader == me ? "you lead" : "they lead", card_text(h.leader == me ? mine : theirs).c_str(),
                      h.leader == me ? "they answer" : "you answer", card_text(h.leader == me ? theirs : mine).c_str(),
                      h.winner == me ? "taken" : "lost");
        out += head;
        while (next < r.decisions.size() && r.decisions[next].hand == h.hand) {
            const ReviewedDecision& d = r.decisions[next++];
            out += "         ";
            for (const CardChance& o : d.options)
                out += (o.card == d.played ? " [" : "  ") + card_text(o.card) + " " + percent(o.win) +
                       (o.card == d.played ? "]" : "");
            // Half a point in a hundred: a smaller loss would be printed as 0 %.
            if (d.loss > 0.005) out += "  loses " + percent(d.loss);
            if (d.mark != Mark::none) out += "  " + std::string(mark_name(d.mark));
            if (d.exact) out += "  (exact)";
            out += "\n";
        }
        // luck[0] is the deal, so the draws after hand 1 are at luck[1]. Draws follow only the
        // first 17 hands, as 3 cards dealt and 17 drawn make a side's 20.
        if (h.hand <= 17 && static_cast<std::size_t>(h.hand) < r.luck.size()) {
            const double luck = r.luck[static_cast<std::size_t>(h.hand)].luck();
            if (std::fabs(luck) >= 0.005) out += "          the draws: " + signed_percent(luck) + "\n";
        }
    }
    const auto counts = r.mark_counts();
    char tail[320];
    // The draws' luck is the total less the deal's: +5 in all with +2 from the deal leaves +3. The
    // temporary strings behind each c_str() last until this whole call ends.
    std::snprintf(tail, sizeof tail,
                  "luck: the deal %s (noise %s), the draws %s (noise %s), in all %s (noise %s)\n"
                  "decisions %zu, average loss %.3f; doubtful %d, mistakes %d, blunders %d\n",
                  signed_percent(r.luck.front().luck()).c_str(), noise_percent(r.deal_noise()).c_str(),
                  signed_percent(r.total_luck() - r.luck.front().luck()).c_str(),
                  noise_percent(r.draws_noise()).c_str(), signed_percent(r.total_luck()).c_str(),
                  noise_percent(r.total_noise()).c_str(), r.decisions.size(), r.average_loss(),
                  counts[static_cast<int>(Mark::doubtful)], counts[static_cast<int>(Mark::mistake)],
                  counts[static_cast<int>(Mark::blunder)]);
    return out + tail;
}

}  // namespace velvaro
