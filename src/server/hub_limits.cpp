/*
 * Holds three separate limits for each address: wrong guesses, new matches and matches held. A
 * guess is checked with guess_allowed() and, if wrong, reported to wrong_guess(). refuse_create()
 * both checks and charges, while match_held() and match_gone() have to be called in pairs to keep
 * the held count true.
 */
#include "server/hub_limits.h"

#include <algorithm>

namespace velvaro::server {

bool AddressLimits::guess_allowed(const std::string& address, std::int64_t now) {
    const auto it = guesses_.find(address);
    if (it == guesses_.end()) return true;
    // The minute runs from the first wrong guess, not the latest; erasing the entry lets the next
    // wrong guess start a new one.
    if (now - it->second.since >= 60'000) {
        guesses_.erase(it);
        return true;
    }
    return it->second.count < options_.guesses_per_minute;
}

void AddressLimits::wrong_guess(const std::string& address, std::int64_t now) {
    Guesses& g = guesses_[address];
    if (g.count == 0) g.since = now;
    ++g.count;
}

void AddressLimits::match_gone(const std::string& address) {
    if (const auto it = matches_.find(address); it != matches_.end() && --it->second <= 0) matches_.erase(it);
}

std::optional<std::string> AddressLimits::refuse_create(const std::string& address, std::int64_t now) {
    // Tested before the bucket, so a refusal here costs no token.
    if (const auto it = matches_.find(address); it != matches_.end() && it->second >= options_.matches_per_address)
        return "your address holds " + std::to_string(it->second) +
               " matches already: finish or leave one before you start another";
    // A bucket that fills at the steady rate up to the burst, as for messages.
    auto [it, first] = creates_.try_emplace(address);
    Creates& k = it->second;
    // At 6 creates a minute, 10,000 ms add one token.
    k.bucket = first ? options_.creates_burst
                     : std::min(options_.creates_burst, k.bucket + static_cast<double>(now - k.filled_at) *
                                                                       options_.creates_per_minute / 60'000.0);
    k.filled_at = now;
    if (k.bucket < 1) return "too many new matches from your address: wait a minute";
    k.bucket -= 1;
    // Full buckets are forgotten now and then: an address that stopped creating holds no memory here.
    if (creates_.size() > 4096)
        std::erase_if(creates_, [&](const auto& e) {
            // Erasing a bucket that would be full by now changes nothing for its address: a new
            // entry starts at the burst too.
            return e.second.bucket +
                       static_cast<double>(now - e.second.filled_at) * options_.creates_per_minute / 60'000.0 >=
                   options_.creates_burst;
        });
    return std::nullopt;
}

}  // namespace velvaro::server
