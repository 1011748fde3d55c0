#pragma once
// A seat's hint: the card the standard computer would play in that seat's
// place, chosen from what that seat may know (its view), never from the
// other hand or the deck. The same choice the clock makes for a seat out of
// time, asked for in advance.
#include "play/messages.h"

namespace velvaro {
class Random;
}

namespace velvaro::server {

class ServerMatch;

// The card the standard computer plays in side's place now; side must be
// the one awaited. The clock plays it for a seat out of time.
int standard_card(const ServerMatch& match, Seat side, Random& rng);

// The hint, or the error that says why there is none: the match waits for
// a friend (no_match), or it is not this side's move (not_your_turn).
ToSeat hint_for(const ServerMatch& match, Seat side, Random& rng);

}  // namespace velvaro::server
