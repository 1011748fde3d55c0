/*
 * Walks a Standard MIDI File's bytes once and keeps only the length in ticks and the tempo
 * changes; notes are stepped over, not stored. Reader is a cursor over a block of bytes, used
 * first for the whole file and then afresh for the inside of each track. The tempo changes of all
 * tracks are merged into one map ordered by tick, and ms_at_tick and tick_at_ms walk that map in
 * opposite directions.
 */
#include "options/midi_timing.h"

#include <algorithm>

namespace velvaro {
namespace {

// Far beyond any real piece; keeps ticks times tempo inside 64 bits.
constexpr std::int64_t max_ticks = std::int64_t{1} << 36;

class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    // Subtracting, rather than adding n to pos_, means a huge length read from the file cannot
    // wrap round. It relies on pos_ never passing the end, so byte, peek, take and big_endian,
    // which check nothing, need a has first.
    bool has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    bool at_end() const { return pos_ >= bytes_.size(); }
    unsigned char byte() { return bytes_[pos_++]; }
    unsigned char peek() const { return bytes_[pos_]; }
    std::uint32_t big_endian(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | byte();
        return v;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    std::optional<std::uint32_t> vlq() {
        // Seven bits a byte, high bits first: 0x81 0x48 gives 1 * 128 + 72 = 200.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!has(1)) return std::nullopt;
            const unsigned char b = byte();
            v = (v << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return v;
        }
        // The fourth byte still announced another one, so the quantity is malformed.
        return std::nullopt;
    }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }
    std::span<const unsigned char> take(std::size_t n) {
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<MidiTiming> MidiTiming::parse(std::span<const unsigned char> bytes) {
    Reader file(bytes);
    // The smallest header: four bytes of id, four of length and three two-byte fields.
    if (!file.has(14)) return std::nullopt;
    if (file.big_endian(4) != 0x4D546864u) return std::nullopt;  // "MThd"
    const std::uint32_t header_length = file.big_endian(4);
    if (header_length < 6 || !file.has(header_length)) return std::nullopt;
    file.big_endian(2);  // format: the timing is read the same way for 0 and 1
    const std::uint32_t track_count = file.big_endian(2);
    const std::uint32_t division = file.big_endian(2);
    file.skip(header_length - 6);

    MidiTiming timing;
    // With the top bit set, the high byte holds the frames per second as a negative number and the
    // low byte the ticks per frame: 0xE728 gives 256 - 231 = 25 frames of 40 ticks, so 1000 ticks
    // a second.
    if (division & 0x8000u) {
        const auto frames = static_cast<std::int64_t>(256 - (division >> 8));
        timing.time_code_ = true;
        timing.division_ = frames * static_cast<std::int64_t>(division & 0xFFu);
    } else {
        timing.division_ = static_cast<std::int64_t>(division);
    }
    // Both conversions divide or multiply by the division, so zero must not get through.
    if (timing.division_ <= 0 || track_count == 0) return std::nullopt;

    std::vector<TempoChange> tempi;
    std::uint32_t tracks_read = 0;
    while (tracks_read < track_count) {
        if (!file.has(8)) return std::nullopt;
        const std::uint32_t id = file.big_endian(4);
        const std::uint32_t length = file.big_endian(4);
        if (!file.has(length)) return std::nullopt;
        if (id != 0x4D54726Bu) {  // not "MTrk": a chunk we do not know
            file.skip(length);
            continue;
        }
        ++tracks_read;
        // A reader confined to this chunk: an event with a wrong length fails here instead of
        // running on into the next track.
        Reader track(file.take(length));
        std::int64_t tick = 0;
        unsigned char running = 0;
        while (!track.at_end()) {
            const auto delta = track.vlq();
            if (!delta || !track.has(1)) return std::nullopt;
            tick += *delta;
            if (tick > max_ticks) return std::nullopt;  // keeps the millisecond sums in range
            unsigned char status = track.peek();
            if (status & 0x80u) {
                track.byte();
            } else if (running != 0) {
                // Running status: the byte just peeked at is already data, so it stays unread and
                // the last channel status is used again.
                status = running;
            } else {
                return std::nullopt;  // data with no status before it
            }
            if (status == 0xFF) {
                if (!track.has(1)) return std::nullopt;
                const unsigned char type = track.byte();
                const auto size = track.vlq();
                if (!size || !track.has(*size)) return std::nullopt;
                auto data = track.take(*size);
                // Three bytes of microseconds per quarter note: 07 A1 20 is 500000. A zero tempo
                // is dropped because tick_at_ms divides by it.
                if (type == 0x51 && data.size() == 3) {
                    const std::int64_t us = (std::int64_t{data[0]} << 16) | (std::int64_t{data[1]} << 8) | data[2];
                    if (us > 0) tempi.push_back({tick, us});
                }
                // The marker's own delta is already in tick, so silence before it counts towards
                // the length.
                if (type == 0x2F) break;  // end of track
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                const auto size = track.vlq();
                if (!size || !track.skip(*size)) return std::nullopt;
                running = 0;
            } else if (status >= 0xF1) {
                return std::nullopt;  // system messages have no place in a file
            } else {
                const unsigned char kind = status & 0xF0u;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const std::size_t data_bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (!track.skip(data_bytes)) return std::nullopt;
                running = status;
            }
        }
        // Tracks count from tick 0 side by side, so the longest sets the length.
        timing.total_ticks_ = std::max(timing.total_ticks_, tick);
    }

    // Stable, so that of two changes at one tick the later one read wins: the earlier is left with
    // a span of no ticks.
    std::stable_sort(tempi.begin(), tempi.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    // Also guarantees what both conversions rely on: the map is never empty and starts at tick 0.
    if (tempi.empty() || tempi.front().tick != 0) tempi.insert(tempi.begin(), {0, 500000});  // 120 beats a minute
    timing.tempi_ = std::move(tempi);
    return timing;
}

std::int64_t MidiTiming::ms_at_tick(std::int64_t tick) const {
    if (time_code_) return tick * 1000 / division_;
    // Sum whole microseconds segment by segment; divide once at the end.
    std::int64_t us = 0;
    // With 480 ticks a quarter, 500000 us up to tick 960 and 250000 after it, tick 1440 is 1000000
    // + 250000 us, so 1250 ms.
    for (std::size_t i = 0; i < tempi_.size(); ++i) {
        const std::int64_t start = tempi_[i].tick;
        if (start >= tick) break;
        const std::int64_t end = i + 1 < tempi_.size() ? std::min(tempi_[i + 1].tick, tick) : tick;
        us += (end - start) * tempi_[i].us_per_quarter / division_;
    }
    return us / 1000;
}

std::int64_t MidiTiming::tick_at_ms(std::int64_t ms) const {
    if (time_code_) return ms * division_ / 1000;
    std::int64_t us_left = ms * 1000;
    // The same map backwards: 1250 ms uses up the first span's 1000000 us, and the 250000 left
    // give 960 + 480 = tick 1440.
    for (std::size_t i = 0; i < tempi_.size(); ++i) {
        const std::int64_t us_per_tick_num = tempi_[i].us_per_quarter;
        const bool last = i + 1 == tempi_.size();
        const std::int64_t span_ticks = last ? 0 : tempi_[i + 1].tick - tempi_[i].tick;
        const std::int64_t span_us = span_ticks * us_per_tick_num / division_;
        // The last tempo has no end and takes whatever is left. A time exactly on a change belongs
        // to the new tempo, as the comparison is strict.
        if (last || us_left < span_us) return tempi_[i].tick + us_left * division_ / us_per_tick_num;
        us_left -= span_us;
    }
    return 0;
}

}  // namespace velvaro
