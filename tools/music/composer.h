#pragma once
// Tools for writing a piece procedurally but musically: chords laid out over
// time, melodies that move by step between chord tones along an arch, and a
// fixed-seed generator so every build makes the same music.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "midi_writer.h"

namespace music {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    double uniform();  // [0, 1)
    int below(int n);  // 0 .. n-1
    bool chance(double p) { return uniform() < p; }
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::uint64_t state_;
};

// A chord: its root as a pitch class (0 = C), the intervals above the root,
// and how many quarter beats it lasts.
struct Chord {
    int root;
    std::vector<int> intervals;
    double beats;
    bool has(int pitch) const;
    int tone(int i, int octave) const;  // i-th chord tone in the given octave (C4 = octave 4)
};

using Progression = std::vector<Chord>;

struct Span {
    double start;  // beats from the piece's start
    Chord chord;
};

std::vector<Span> lay_out(const Progression& progression, double start);

// One phrase of melody over a progression, in beats from the phrase's start.
struct MelodyNote {
    double at;
    double beats;
    int key;
    int velocity;
};

struct MelodyStyle {
    // Rhythm cells: (onset, length) in beats within one bar.
    std::vector<std::vector<std::pair<double, double>>> cells;
    std::vector<int> scale;  // pitch classes of the mode
    int low;
    int high;
    int velocity;
    double strong_every;  // beats between strong onsets (1 in 4/4, 1.5 in 6/8)
    double leap_chance = 0.2;
};

std::vector<MelodyNote> phrase(const Progression& progression, double bar_beats, const std::vector<int>& cell_order,
                               const MelodyStyle& style, Rng& rng, int start_key, int end_on_pitch_class = -1);

// The same phrase with its last bars made anew, ending on the given pitch class.
std::vector<MelodyNote> answer(const std::vector<MelodyNote>& first, const Progression& progression, double bar_beats,
                               double from_beat, const std::vector<int>& cell_order, const MelodyStyle& style, Rng& rng,
                               int end_on_pitch_class);

// Nearest key to `around` whose pitch class is in the set.
int nearest(const std::vector<int>& pitch_classes, int around);

class Writer {
public:
    explicit Writer(Piece& piece) : piece_(piece) {}
    static std::int64_t tick(double beats) { return static_cast<std::int64_t>(beats * ticks_per_quarter + 0.5); }
    void note(int channel, double at, double beats, int key, int velocity);
    void melody(int channel, const std::vector<MelodyNote>& notes, double at, double legato = 0.92);
    void chord(int channel, double at, double beats, const std::vector<int>& keys, int velocity);

private:
    Piece& piece_;
};

}  // namespace music
