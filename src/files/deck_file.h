#pragma once
// The deck file "dati" that keeps the last shuffle, so that the score screen
// can replay the same deal: its bytes, reading it back, and saving it whole.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "rules/deck.h"
#include "rules/random.h"

namespace velvaro {

inline constexpr const char* kDeckFileName = "dati";
// Deck files larger than this are refused unread (a real one is about 200 bytes).
inline constexpr std::size_t kMaxDeckFileBytes = 64 * 1024;

// Outcome of a file operation: ok, or a message a player can read.
struct FileResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

// The bytes of the deck file: one line per card, " 7 \r\n".
std::string deck_file_text(const Deck& deck);

// Reads deck file bytes: exactly 40 numbers forming a permutation of 1..40,
// one a line, with blanks around them and CR LF or LF line ends. Anything else is
// refused, since the shuffle could never have written it.
std::optional<Deck> parse_deck_file(std::string_view text, std::string* why = nullptr);

// Shuffles (unless a replay is pending, which keeps the deck read back from
// the file) and saves the deck file. A failed save is returned, never thrown:
// the round can still be played from the shuffled deck.
FileResult shuffle_and_save(Deck& deck, bool replay_pending, Random& rng, const std::filesystem::path& deck_file);

// Replaces the deck file whole or not at all: a failed save leaves the last
// deal's file as it was.
FileResult write_deck_file(const Deck& deck, const std::filesystem::path& deck_file);

// Reads the deck file into deck; on any error deck is left unchanged.
FileResult read_deck_file(Deck& deck, const std::filesystem::path& deck_file);

}  // namespace velvaro
