/*
 * Serialises a Piece as a format 1 Standard MIDI File: a conductor track with title, tempo, metre
 * and key, then one track per part. Events are gathered with absolute ticks in any convenient
 * order; track_chunk() sorts them, turns the ticks into deltas and adds the length. Notes reach a
 * track through their channel, so a note whose channel has no part is left out.
 */
#include "midi_writer.h"

#include <algorithm>
#include <cmath>

namespace music {
namespace {

struct Event {
    std::int64_t tick;
    // Offs come before ons so that a key struck again on the tick where it ends is not silenced by
    // its own earlier note.
    int order;  // at one tick: note-offs, then settings, then note-ons, then the closing
    std::string bytes;
};

void put_vlq(std::string& s, std::uint32_t v) {
    char buf[5];
    int n = 0;
    // Seven bits per byte, lowest group first, then emitted in reverse; all but the last byte
    // carry the top bit. 200 becomes 0x81 0x48. Five bytes hold any 32-bit value.
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n) s += buf[--n];
}

void put_be(std::string& s, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

std::string meta(int type, const std::string& data) {
    std::string s = bytes_of({0xFF, type});
    put_vlq(s, static_cast<std::uint32_t>(data.size()));
    return s + data;
}

std::string track_chunk(std::vector<Event> events, std::int64_t end_tick) {
    // Stable, so settings on the same tick keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    std::int64_t now = 0;
    for (const Event& e : events) {
        put_vlq(body, static_cast<std::uint32_t>(e.tick - now));
        body += e.bytes;
        now = e.tick;
    }
    // end_tick must not lie before the last event, or this unsigned delta would wrap to a huge
    // wait.
    put_vlq(body, static_cast<std::uint32_t>(end_tick - now));
    body += meta(0x2F, "");
    std::string chunk = "MTrk";
    // The length covers the events and the end-of-track mark, but not the eight bytes of tag and
    // length.
    put_be(chunk, static_cast<std::uint32_t>(body.size()), 4);
    return chunk + body;
}

}  // namespace

std::string standard_midi_file(const Piece& piece) {
    std::vector<std::string> tracks;

    std::vector<Event> conductor;
    conductor.push_back({0, 1, meta(0x03, piece.title)});
    // MIDI stores tempo as microseconds per quarter: 120 per minute gives 500000, written as 07 A1
    // 20.
    const auto us = static_cast<std::uint32_t>(std::lround(60'000'000.0 / piece.quarters_per_minute));
    std::string tempo;
    put_be(tempo, us, 3);
    conductor.push_back({0, 1, meta(0x51, tempo)});
    // The metre's lower number is stored as a power of two, so 8 becomes 3.
    int den_power = 0;
    while ((1 << den_power) < piece.metre_denominator) ++den_power;
    conductor.push_back({0, 1, meta(0x58, bytes_of({piece.metre_numerator, den_power, 24, 8}))});
    // Flats are negative counts and the mask keeps their two's-complement byte: -3 becomes 0xFD.
    conductor.push_back({0, 1, meta(0x59, bytes_of({piece.key_signature & 0xFF, piece.minor ? 1 : 0}))});
    tracks.push_back(track_chunk(conductor, piece.end_tick));

    for (const Part& part : piece.parts) {
        // The channel is merged into the low four bits of each status byte, so it must be 0 to 15.
        const int ch = part.channel;
        std::vector<Event> events;
        if (ch != drum_channel) events.push_back({0, 1, bytes_of({0xC0 | ch, part.program})});
        events.push_back({0, 1, bytes_of({0xB0 | ch, 7, part.volume})});
        events.push_back({0, 1, bytes_of({0xB0 | ch, 10, part.pan})});
        events.push_back({0, 1, bytes_of({0xB0 | ch, 91, part.reverb})});
        events.push_back({0, 1, bytes_of({0xB0 | ch, 93, part.chorus})});
        for (const Note& n : piece.notes) {
            if (n.channel != ch || n.start >= piece.end_tick) continue;
            // No note outlasts the piece: the last one stops at the end.
            const std::int64_t off = std::min(n.start + std::max<std::int64_t>(n.length, 1), piece.end_tick);
            const int key = std::clamp(n.key, 0, 127);
            // Data bytes must stay below 128, as the top bit marks a status byte. Velocity starts
            // at 1 because a note-on with velocity 0 counts as a note-off.
            events.push_back({n.start, 2, bytes_of({0x90 | ch, key, std::clamp(n.velocity, 1, 127)})});
            events.push_back({off, 0, bytes_of({0x80 | ch, key, 0})});
        }
        events.push_back({piece.end_tick, 3, bytes_of({0xB0 | ch, 64, 0})});   // sustain off
        events.push_back({piece.end_tick, 3, bytes_of({0xB0 | ch, 123, 0})});  // all notes off
        tracks.push_back(track_chunk(std::move(events), piece.end_tick));
    }

    std::string file = "MThd";
    put_be(file, 6, 4);
    put_be(file, 1, 2);
    // The count includes the conductor track.
    put_be(file, static_cast<std::uint32_t>(tracks.size()), 2);
    put_be(file, ticks_per_quarter, 2);
    for (const std::string& t : tracks) file += t;
    return file;
}

}  // namespace music
