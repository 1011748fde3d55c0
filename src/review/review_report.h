#pragma once
// A round's review written out: as JSON Lines, one object per decision, for
// scripts; or as a report a person reads.
#include <string>

#include "review/round_review.h"

namespace velvaro {

// {"round":3,"hand":18,"side":"human","deck":0,"led":0,"options":[{"card":21,"win":1.0},...],
//  "played":7,"loss":0.5,"mark":"blunder","exact":true}: chances to four places.
std::string decision_json(const RoundReview& review, const ReviewedDecision& d);

// The whole review in plain English, names of players when known.
std::string review_text(const RoundReview& review, const RoundRecord& record);

// "King of Cups".
std::string card_text(int card);

}  // namespace velvaro
