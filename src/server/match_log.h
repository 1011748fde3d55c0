#pragma once
// A match is its log: who opened, each round's shuffled deck and every move
// of either side, in order. Replaying the log on a fresh match session
// rebuilds the match exactly, so the log is all the store keeps of it.
#include <array>
#include <string>
#include <vector>

#include "rules/deck.h"
#include "rules/seat.h"

namespace velvaro::server {

struct LogEntry {
    enum class Kind : char {
        start = 's',     // the match's first round opens; side: its opener
        deal = 'd',      // the deck of the next round dealt
        play = 'p',      // side plays card
        autoplay = 'a',  // the server played card for side, out of time
        next = 'n',      // side is ready for the next round or match
        leave = 'l',     // side gives the match up
    };
    Kind kind = Kind::play;
    Seat side = Seat{0};
    int card = 0;
    Deck deck{};  // only for deal

    bool operator==(const LogEntry&) const = default;
};

// The seats of a match on the server: a table of two.
inline constexpr int kMatchSeats = 2;

// What a match is besides its log: its name, its code, who sits where.
// Seat 0 is the seat that created the match, seat 1 the seat that joined it
// or the computer player.
struct MatchRecord {
    std::string id;
    std::string code;
    std::string opponent;  // "friend", "standard", "expert"
    PerSeat<std::string> names;
    PerSeat<std::string> token_digests;  // empty for a seat not taken or a computer

    bool operator==(const MatchRecord&) const = default;
};

// A deck as the text kept in the store: the 40 cards, in dealing order,
// separated by blanks.
std::string deck_text(const Deck& deck);
// The deck that text holds; false when it is not 40 distinct cards.
bool read_deck_text(const std::string& text, Deck& deck);

}  // namespace velvaro::server
