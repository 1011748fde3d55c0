#pragma once
// The arena's streams of chance: deal k's cards, who opens it and each
// seat's player seed, every one drawn from the run's seed by SipHash-2-4
// keyed with that seed, of the stream's name and the deal number. The hash
// is one-way and its outputs are unrelated to each other without the key,
// so a player's seed tells it nothing of the deck nor of the other player's
// seed; a reversible mix would let a player undo its seed and shuffle the
// deal again.
#include <cstdint>
#include <string_view>

namespace velvaro {

enum class ArenaStream : std::uint8_t { deal, opener, human_seat, computer_seat };

// The stream's name, hashed with the deal number: "deal", "opener",
// "human seat", "computer seat".
std::string_view arena_stream_name(ArenaStream stream);

// The seed of one stream of deal k (0-based) of a run.
std::uint64_t arena_stream_seed(std::uint64_t run_seed, ArenaStream stream, int k);

}  // namespace velvaro
