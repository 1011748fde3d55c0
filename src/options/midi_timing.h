#pragma once
// The timing of a Standard MIDI File: its length in ticks and the tempo map
// that turns ticks into milliseconds. The music device reads the length and
// the position from it, so both agree with what the synthesiser plays.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velvaro {

class MidiTiming {
public:
    // Nothing when the bytes are not a whole, well-formed MIDI file.
    static std::optional<MidiTiming> parse(std::span<const unsigned char> bytes);

    std::int64_t total_ticks() const { return total_ticks_; }
    std::int64_t length_ms() const { return ms_at_tick(total_ticks_); }
    std::int64_t ms_at_tick(std::int64_t tick) const;
    std::int64_t tick_at_ms(std::int64_t ms) const;

private:
    struct TempoChange {
        std::int64_t tick;
        std::int64_t us_per_quarter;
    };
    // Ticks per quarter note; for time-code files, ticks per second.
    std::int64_t division_ = 480;
    bool time_code_ = false;
    std::int64_t total_ticks_ = 0;
    std::vector<TempoChange> tempi_;  // ordered by tick, the first at tick 0
};

}  // namespace velvaro
