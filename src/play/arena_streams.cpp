#include "play/arena_streams.h"

#include <array>
#include <cstddef>

#include "play/siphash.h"

namespace velvaro {

std::string_view arena_stream_name(ArenaStream stream) {
    switch (stream) {
    case ArenaStream::deal: return "deal";
    case ArenaStream::opener: return "opener";
    case ArenaStream::human_seat: return "human seat";
    case ArenaStream::computer_seat: return "computer seat";
    }
    return "";
}

std::uint64_t arena_stream_seed(std::uint64_t run_seed, ArenaStream stream, int k) {
    // The name, a 0 byte, then the deal number in eight little-endian bytes:
    // no two (name, deal) pairs make the same message.
    const std::string_view name = arena_stream_name(stream);
    std::array<std::uint8_t, 32> message{};
    std::size_t size = 0;
    for (const char c : name) message[size++] = static_cast<std::uint8_t>(c);
    message[size++] = 0;
    const auto deal = static_cast<std::uint64_t>(k);
    for (int i = 0; i < 8; ++i) message[size++] = static_cast<std::uint8_t>(deal >> (8 * i));
    // The run's seed is the whole secret: the key's other half is fixed.
    const SipKey key{run_seed, 0};
    return siphash24(key, std::span<const std::uint8_t>(message.data(), size));
}

}  // namespace velvaro
