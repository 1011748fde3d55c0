#pragma once
// A Standard MIDI File (format 1) built from notes: one track for tempo and
// metre, one track per channel. Every track ends at the same tick with all
// notes off, so a piece played again from the start joins without a jolt.
#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int ticks_per_quarter = 480;
constexpr int drum_channel = 9;

struct Note {
    std::int64_t start;  // ticks
    std::int64_t length;
    int channel;
    int key;
    int velocity;
};

struct Part {
    int channel;
    int program;  // General MIDI, 0-based; ignored on the drum channel
    int volume;
    int pan;
    int reverb;
    int chorus = 0;
};

struct Piece {
    std::string title;
    double quarters_per_minute;
    int metre_numerator;
    int metre_denominator;
    int key_signature;  // sharps (+) or flats (-)
    bool minor;
    std::int64_t end_tick;
    std::vector<Part> parts;
    std::vector<Note> notes;
};

// The whole file's bytes.
std::string standard_midi_file(const Piece& piece);

}  // namespace music
