/*
 * Rebuilds a round by dealing a deck and replaying the recorded cards, looking up each card's
 * place afresh because another deck may put it elsewhere.
 */
#include "review/round_record.h"

#include <stdexcept>

#include "opponent/search_play.h"

namespace velvaro {

RoundState replay(const RoundRecord& record, Moment at) { return replay(record, record.deck, at); }

RoundState replay(const RoundRecord& record, const Deck& deck, Moment at) {
    RoundState s = RoundState::deal(deck, record.opener);
    for (int i = 0; i < at.plays; ++i) {
        advance(s);
        const PlayedCard p = record.plays.at(static_cast<std::size_t>(i));
        const int place = s.place_of(p.side, p.card);
        if (place < 0 || !s.is_legal(p.side, place))
            throw std::logic_error("the record's card " + std::to_string(p.card) + " cannot be played there");
        s.play(p.side, place);
    }
    // With plays = 2, settled decides hand 1 and makes its draws; otherwise both cards stay down.
    if (at.settled) advance(s);
    return s;
}

}  // namespace velvaro
