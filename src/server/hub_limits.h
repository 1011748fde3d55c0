#pragma once
// What one address may do beyond its connections: guess codes and tokens
// (wrong ones are counted a minute at a time), create matches (a bucket
// that fills at a steady rate a minute up to a burst), and hold matches in
// memory at once (those left waiting for a seat to come back included).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/hub_options.h"

namespace velvaro::server {

class AddressLimits {
public:
    explicit AddressLimits(const HubOptions& options) : options_(options) {}

    bool guess_allowed(const std::string& address, std::int64_t now);
    void wrong_guess(const std::string& address, std::int64_t now);

    // Why the address may not create a match now, for the seat to read; or
    // nothing, and the create is counted.
    std::optional<std::string> refuse_create(const std::string& address, std::int64_t now);
    // A match the address created is held, or has left memory.
    void match_held(const std::string& address) { ++matches_[address]; }
    void match_gone(const std::string& address);

private:
    const HubOptions& options_;
    struct Guesses {
        std::int64_t since = 0;
        int count = 0;
    };
    std::unordered_map<std::string, Guesses> guesses_;
    struct Creates {
        double bucket = 0;
        std::int64_t filled_at = 0;
    };
    std::unordered_map<std::string, Creates> creates_;
    std::unordered_map<std::string, int> matches_;  // matches held that each address created
};

}  // namespace velvaro::server
