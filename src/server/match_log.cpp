/*
 * Turns a deck into text and back, card by card from index 1, leaving index 0 out.
 */
#include "server/match_log.h"

#include <sstream>

namespace velvaro::server {

std::string deck_text(const Deck& deck) {
    std::string s;
    for (int i = 1; i <= kCards; ++i) {
        if (i > 1) s += ' ';
        s += std::to_string(deck[static_cast<std::size_t>(i)]);
    }
    return s;
}

bool read_deck_text(const std::string& text, Deck& deck) {
    std::istringstream in(text);
    Deck d{};
    for (int i = 1; i <= kCards; ++i) {
        int c = 0;
        if (!(in >> c) || c < 1 || c > kCards) return false;
        d[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(c);
    }
    // Repeated cards pass the range check and fail here, before the caller's deck is touched.
    if (!is_permutation_of_cards(d)) return false;
    deck = d;
    return true;
}

}  // namespace velvaro::server
