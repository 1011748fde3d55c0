// Feeds arbitrary bytes, in chunks of sizes the input picks, to the line
// cutter of an engine's pipe, and each line to the protocol's reader and to
// the view an engine keeps. Every line must be whole (no line end in it, no
// longer than a message); the view must stay a view: places hold cards
// 0..40 and the plays never overrun. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/line_buffer.h"
#include "play/codec.h"
#include "play/seen_round.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the chunk size, so a line may arrive in pieces.
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    velvaro::LineBuffer lines(velvaro::kMaxMessageBytes);
    velvaro::SeenRound seat(velvaro::Seat{0});
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        lines.append(bytes.substr(at, chunk));
        while (const auto got = lines.next(line)) {
            if (*got != velvaro::LineBuffer::Got::line) continue;
            if (line.size() > velvaro::kMaxMessageBytes || line.find('\n') != std::string::npos) std::abort();
            const auto message = velvaro::decode_to_seat(line);
            if (!message) continue;
            seat.apply(*message.message);
            const auto& view = seat.view();
            for (const int card : view.hand)
                if (card < 0 || card > 40) std::abort();
            if (view.plays_made < 0 || view.plays_made > 40) std::abort();
        }
    }
    return 0;
}
