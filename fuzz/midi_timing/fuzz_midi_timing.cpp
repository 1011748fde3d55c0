// Feeds any bytes to the MIDI timing reader, as a player's own file dropped
// into music/ would: it must never crash or overflow, and what it accepts
// must give a length and a clock that never run backwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "options/midi_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto timing = velvaro::MidiTiming::parse(std::span<const unsigned char>(data, size));
    if (!timing) return 0;
    const std::int64_t ticks = timing->total_ticks();
    const std::int64_t length = timing->length_ms();
    if (ticks < 0 || length < 0) std::abort();
    // The position the device reports, at points through the piece.
    std::int64_t last_ms = 0, last_tick = 0;
    for (int part = 0; part <= 8; ++part) {
        const std::int64_t ms = timing->ms_at_tick(ticks * part / 8);
        const std::int64_t tick = timing->tick_at_ms(length * part / 8);
        if (ms < last_ms || tick < last_tick) std::abort();
        last_ms = ms;
        last_tick = tick;
    }
    if (last_ms != length) std::abort();
    return 0;
}
