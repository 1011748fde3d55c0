#pragma once
// SipHash-2-4 (Aumasson and Bernstein, 2012): a keyed hash of a byte string
// to 64 bits. Without the key its outputs cannot be told from chance, and
// one output tells nothing of the key or of another output; the arena draws
// every stream of chance of a run from the run's seed through it, so that a
// player's own seed gives nothing of the deal away.
#include <cstdint>
#include <span>

namespace velvaro {

struct SipKey {
    // The key's bytes 0..7 and 8..15, each read little-endian.
    std::uint64_t k0 = 0, k1 = 0;
};

std::uint64_t siphash24(const SipKey& key, std::span<const std::uint8_t> message);

}  // namespace velvaro
