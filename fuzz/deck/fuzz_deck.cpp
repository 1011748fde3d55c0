// Feeds arbitrary bytes to the deck file reader. Whatever it accepts must be
// the 40 cards each once, and must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/deck_file.h"
#include "rules/deck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto deck = velvaro::parse_deck_file(text);
    if (!deck) return 0;
    if (!velvaro::is_permutation_of_cards(*deck)) std::abort();
    const auto again = velvaro::parse_deck_file(velvaro::deck_file_text(*deck));
    if (!again || *again != *deck) std::abort();
    return 0;
}
