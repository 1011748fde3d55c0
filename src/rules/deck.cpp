#include "rules/deck.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace velvaro {

bool is_permutation_of_cards(const Deck& deck) {
    std::array<bool, kCards + 1> seen{};
    for (int p = 1; p <= kCards; ++p) {
        const int card = deck[p];
        if (card < 1 || card > kCards || seen[card]) return false;
        seen[card] = true;
    }
    return true;
}

void shuffle_deck(Deck& deck, Random& rng) {
    std::array<std::int16_t, kCards + 1> pool{};
    for (int i = 1; i <= kCards; ++i) pool[i] = static_cast<std::int16_t>(i);
    rng.reseed();
    for (int p = 1; p <= kCards; ++p) {
        for (;;) {
            const int r = rng.below(kCards + 1);
            if (pool[r] != 0) {
                deck[p] = pool[r];
                pool[r] = 0;
                break;
            }
        }
    }
}

std::string deck_file_text(const Deck& deck) {
    std::string out;
    out.reserve(kCards * 6);
    for (int p = 1; p <= kCards; ++p) {
        out += ' ';
        out += std::to_string(deck[p]);
        out += " \r\n";
    }
    return out;
}

std::optional<Deck> parse_deck_file(std::string_view text, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<Deck> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    Deck deck{};
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c < '0' || c > '9') return refuse("it holds something that is not a card number");
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            if (value > 999) return refuse("it holds a number that is no card");
            ++i;
        }
        if (count == kCards) return refuse("it holds more than 40 cards");
        deck[++count] = static_cast<std::int16_t>(value);
    }
    if (count < kCards) return refuse("it holds " + std::to_string(count) + " cards, not 40");
    if (!is_permutation_of_cards(deck)) return refuse("its cards are not the 40 cards of the deck, each once");
    return deck;
}

FileResult Deck_Write(const Deck& deck, const std::filesystem::path& deck_file) {
    const std::string text = deck_file_text(deck);
    std::ofstream out(deck_file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return {false, "The deal could not be saved to " + deck_file.string() + ": " +
                           std::strerror(errno)};
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) return {false, "The deal could not be saved to " + deck_file.string() + "."};
    return {};
}

FileResult Deck_Read(Deck& deck, const std::filesystem::path& deck_file) {
    std::ifstream in(deck_file, std::ios::binary);
    if (!in) return {false, "The last deal cannot be repeated: there is no saved deal."};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return {false, "The last deal cannot be repeated: the saved deal could not be read."};
    std::string why;
    const auto read = parse_deck_file(buffer.str(), &why);
    if (!read) return {false, "The last deal cannot be repeated: the saved deal is damaged (" + why + ")."};
    deck = *read;
    return {};
}

FileResult Mescola(Deck& deck, bool replay_pending, Random& rng,
                   const std::filesystem::path& deck_file) {
    if (replay_pending) return {};
    shuffle_deck(deck, rng);
    return Deck_Write(deck, deck_file);
}

}  // namespace velvaro
