#pragma once
// What the server processes sharing a PostgreSQL store tell each other on
// its channel, as the text of a notification: "ID VERSION" (the match's log
// reached VERSION entries), "ID left SEAT" and "ID back SEAT" (a seat
// dropped or came back), "ID ended" (ended for a seat gone too long).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "rules/seat.h"

namespace velvaro::server {

struct MatchNotice {
    enum class Kind { moved, left, back, ended };
    Kind kind = Kind::moved;
    std::string match;
    std::size_t version = 0;  // moved
    Seat side = Seat{0};      // left, back
};

// The notice a payload holds; none for one this server does not know.
std::optional<MatchNotice> read_notice(std::string_view payload);

}  // namespace velvaro::server
