// Feeds a network seat lines a server might send, one message a line: each
// decoded line is folded into the round as received, and each `state` gives
// the messages missed, folded in too. A server gone wrong may make the seat
// refuse lines, never crash it or make it hold more than a round holds, nor
// keep more finished rounds than a state may list, or out of order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "play/codec.h"
#include "play/received_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    velvaro::ReceivedMatch seat;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto decoded = velvaro::decode_to_seat(line);
        if (!decoded) continue;
        if (const auto* state = std::get_if<velvaro::to_seat::State>(&*decoded.message))
            for (const velvaro::ToSeat& m : seat.missed(*state)) seat.apply(m);
        seat.apply(*decoded.message);
        const velvaro::SeenRound& r = seat.round();
        if (r.plays_made() > 40 || r.tricks_played() > 20 || r.deck_left() < 0) std::abort();
        // The match's finished rounds stay few, and in order.
        const auto& rounds = seat.finished_rounds();
        if (rounds.size() > velvaro::to_seat::kMaxStateRounds) std::abort();
        for (std::size_t k = 1; k < rounds.size(); ++k)
            if (rounds[k - 1].round >= rounds[k].round) std::abort();
    }
    return 0;
}
