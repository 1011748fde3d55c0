#include "files/deck_file.h"

#include <fstream>

#include "files/atomic_file.h"

namespace velvaro {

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
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    Deck deck{};
    int count = 0;
    // One card number per line; the line end separates them. Blanks around a
    // number (and the CR of a CR LF line end) are ignored, as are empty lines.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
        while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
        if (line.empty()) continue;
        int value = 0;
        for (const char c : line) {
            if (c < '0' || c > '9') {
                return refuse(is_blank(c) ? "a line holds more than one number"
                                          : "it holds something that is not a card number");
            }
            value = value * 10 + (c - '0');
            if (value > 999) return refuse("it holds a number that is no card");
        }
        if (count == kCards) return refuse("it holds more than 40 cards");
        deck[++count] = static_cast<std::int16_t>(value);
    }
    if (count < kCards) return refuse("it holds " + std::to_string(count) + " cards, not 40");
    if (!is_permutation_of_cards(deck)) return refuse("its cards are not the 40 cards of the deck, each once");
    return deck;
}

FileResult write_deck_file(const Deck& deck, const std::filesystem::path& deck_file) {
    // Saved whole or not at all: a failed save keeps the last deal intact.
    if (auto why = write_file_atomically(deck_file, deck_file_text(deck)))
        return {false, "The deal could not be saved to " + deck_file.string() + ": " + *why};
    return {};
}

FileResult read_deck_file(Deck& deck, const std::filesystem::path& deck_file) {
    std::ifstream in(deck_file, std::ios::binary);
    if (!in) return {false, "The last deal cannot be repeated: there is no saved deal."};
    // A saved deal is about 200 bytes; anything far larger is not one, and is
    // refused without being read whole.
    std::string text(kMaxDeckFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return {false, "The last deal cannot be repeated: the saved deal could not be read."};
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string why = "it is far too large";
    const auto read = text.size() > kMaxDeckFileBytes ? std::nullopt : parse_deck_file(text, &why);
    if (!read) return {false, "The last deal cannot be repeated: the saved deal is damaged (" + why + ")."};
    deck = *read;
    return {};
}

FileResult shuffle_and_save(Deck& deck, bool replay_pending, Random& rng, const std::filesystem::path& deck_file) {
    if (replay_pending) return {};
    shuffle_deck(deck, rng);
    return write_deck_file(deck, deck_file);
}

}  // namespace velvaro
