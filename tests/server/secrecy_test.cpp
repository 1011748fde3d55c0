// No frame the server sends a seat holds a card that seat may not know.
// Every frame of many random matches is read in the order sent, beside a
// copy of the round kept from the stored decks and the plays: a card in a
// frame to one side must be in that side's hand, on the table or already
// played, or be the face-up trump; never the other hand, never the deck.
#include <gtest/gtest.h>

#include <map>

#include "hub_harness.h"
#include "rules/round_state.h"

namespace velvaro::server::testing {
namespace {

struct Mirror {
    RoundState round;
    std::vector<Deck> decks;
    std::size_t next_deck = 0;
    bool dealt = false;

    void settle() {
        for (;;) {
            const auto step = round.next_step();
            if (step == RoundState::Step::resolve) round.resolve();
            else if (step == RoundState::Step::draw) round.draw(round.next_to_draw());
            else return;
        }
    }
    bool may_know(Seat s, int card) const {
        if (card == 0 || card == round.trump_card() || ((round.played() >> card) & 1U)) return true;
        const auto hand = round.hand(s);
        return std::find(hand.begin(), hand.end(), card) != hand.end();
    }
};

std::vector<int> cards_in(const ToSeat& m) {
    std::vector<int> cards;
    const auto add_hand = [&](const std::array<std::int8_t, 3>& h) { cards.insert(cards.end(), h.begin(), h.end()); };
    if (const auto* d = std::get_if<to_seat::Deal>(&m)) {
        add_hand(d->hand);
        cards.push_back(d->trump);
    } else if (const auto* t = std::get_if<to_seat::Turn>(&m)) {
        cards.insert(cards.end(), t->legal.begin(), t->legal.end());
        cards.push_back(t->led);
    } else if (const auto* p = std::get_if<to_seat::Played>(&m)) {
        cards.push_back(p->card);
    } else if (const auto* dr = std::get_if<to_seat::Drawn>(&m)) {
        cards.push_back(dr->card);
    } else if (const auto* st = std::get_if<to_seat::State>(&m)) {
        add_hand(st->hand);
        cards.push_back(st->trump);
        cards.push_back(st->led);
        for (const auto& record : st->plays) cards.push_back(record.card);
    }
    return cards;
}

TEST(Secrecy, NoFrameHoldsACardItsSeatMayNotKnow) {
    int frames_checked = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("match seed " + std::to_string(seed));
        HubHarness h({}, seed);
        const int a = h.connect("Ann"), b = h.connect("Bob");
        h.pair(a, b);
        std::map<int, Seat> side_of_peer{{a, Seat{0}}, {b, Seat{1}}};
        SeededRandom rng(seed * 31);
        RandomSeat sa{h, a, rng}, sb{h, b, rng};
        // Seats drop and come back now and then, to be sent state.
        for (int i = 0; i < 5000 && !(sa.match_over && sb.match_over); ++i) {
            h.now += 100;
            if (rng.below(25) == 0) {
                RandomSeat& s = rng.below(2) == 0 ? sa : sb;
                const Seat side = side_of_peer[s.peer];
                // What reached the old connection unread is read on the new one.
                const auto unread = h.peers[s.peer]->inbox;
                s.h.drop(s.peer);
                s.peer = h.connect(side == Seat{0} ? "Ann" : "Bob", h.token(side == Seat{0} ? a : b));
                auto& inbox = h.peers[s.peer]->inbox;
                inbox.insert(inbox.begin(), unread.begin(), unread.end());
                side_of_peer[s.peer] = side;
            }
            sa.step();
            sb.step();
        }
        ASSERT_TRUE(sa.match_over && sb.match_over);

        Mirror mirror;
        for (const auto& [id, stored] : h.memory.matches)
            for (const LogEntry& e : stored.log)
                if (e.kind == LogEntry::Kind::deal) mirror.decks.push_back(e.deck);
        for (const Wire::Frame& f : h.wire.frames) {
            const auto d = decode_to_seat(f.text);
            ASSERT_TRUE(d) << f.text;
            const Seat me = side_of_peer.at(f.peer);
            // Both seats hear each deal and play (a seat away hears none): the
            // copy takes each once.
            const bool round_over = mirror.dealt && mirror.round.next_step() == RoundState::Step::over;
            if (const auto* deal = std::get_if<to_seat::Deal>(&*d.message); deal && (!mirror.dealt || round_over)) {
                mirror.dealt = true;
                ASSERT_LT(mirror.next_deck, mirror.decks.size());
                mirror.round = RoundState::deal(mirror.decks[mirror.next_deck++], side_of(deal->leader, me));
                mirror.settle();
            }
            if (const auto* played = std::get_if<to_seat::Played>(&*d.message);
                played && !((mirror.round.played() >> played->card) & 1U)) {
                const Seat by = side_of(played->by, me);
                mirror.round.play(by, mirror.round.place_of(by, played->card));
                mirror.settle();
            }
            if (const auto* deal = std::get_if<to_seat::Deal>(&*d.message)) {
                auto hand = mirror.round.hand(me);
                EXPECT_TRUE(std::equal(hand.begin(), hand.end(), deal->hand.begin())) << "a seat is dealt its own hand";
            }
            for (const int card : cards_in(*d.message)) {
                EXPECT_TRUE(mirror.may_know(me, card))
                    << "card " << card << " to the " << (me == Seat{0} ? "creator" : "joiner") << " in " << f.text;
                ++frames_checked;
            }
        }
    }
    EXPECT_GT(frames_checked, 0);
}

}  // namespace
}  // namespace velvaro::server::testing
