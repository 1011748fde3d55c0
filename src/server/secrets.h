#pragma once
// The server's secrets: the token that resumes a seat, the code a friend
// types to join, and the digest under which a token is kept. A token is
// never stored or logged in clear: only its SHA-256 is, so a copy of the
// database does not let anyone take a seat.
#include <string>
#include <string_view>

#include "rules/random.h"

namespace velvaro::server {

// 128 random bits from the kernel, as 32 hexadecimal digits.
std::string new_token();
// 16 hexadecimal digits of kernel randomness: a match's name.
std::string new_match_id();
// Seven characters of an alphabet without look-alikes (no 0, O, 1, I, L):
// 31^7, over 34 random bits.
std::string new_match_code();
// A code as a person may type it: upper case, blanks and dashes dropped.
std::string normal_code(std::string_view typed);
// SHA-256 of the token, as 64 hexadecimal digits.
std::string token_digest(std::string_view token);

// The kernel's randomness for the shuffles: a seeded generator's state can
// be worked out from enough of the decks it dealt, and then a player would
// know the other hand.
class KernelRandom final : public Random {
public:
    double next() override;
};

}  // namespace velvaro::server
