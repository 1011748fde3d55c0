/*
 * Makes melodies over a chord progression and puts them into a piece as timed notes. phrase() and
 * answer() both hand over to write_bars(), which takes the rhythm from cells and picks each key
 * from the previous one, the chord sounding at that beat and a slow arch. The notes count beats
 * from the phrase's start until Writer shifts them to their place and turns beats into ticks.
 * Random choices come from the caller's Rng, so the same music needs the same seed and the same
 * order of draws; one extra draw changes what follows.
 */
#include "composer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace music {

double Rng::uniform() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits are as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
}

// n must be at least 1; with 0 the cap would give -1.
int Rng::below(int n) { return std::min(n - 1, static_cast<int>(uniform() * n)); }

// The remainder of a negative number is negative in C++: -1 gives -1, and adding 12 makes it 11.
static int pitch_class(int key) { return ((key % 12) + 12) % 12; }

bool Chord::has(int pitch) const {
    for (int i : intervals)
        if (pitch_class(root + i) == pitch_class(pitch)) return true;
    return false;
}

int Chord::tone(int i, int octave) const {
    const int n = static_cast<int>(intervals.size());
    // Division rounded down, so that i may run past either end of the chord. With three intervals,
    // i = 4 gives wrap 1 and index 1, an octave up; i = -1 gives wrap -1 and index 2, an octave
    // down. The intervals must not be empty.
    const int wrap = i >= 0 ? i / n : -((-i + n - 1) / n);
    return 12 * (octave + 1) + root + intervals[static_cast<std::size_t>(i - wrap * n)] + 12 * wrap;
}

std::vector<Span> lay_out(const Progression& progression, double start) {
    std::vector<Span> spans;
    for (const Chord& c : progression) {
        spans.push_back({start, c});
        start += c.beats;
    }
    return spans;
}

// Searches outwards and tries the lower key first, so a tie goes down: around 61 with classes 0
// and 2 gives 60. The set must hold values from 0 to 11; an empty set gives back `around`.
int nearest(const std::vector<int>& pitch_classes, int around) {
    for (int d = 0; d < 12; ++d)
        for (int k : {around - d, around + d})
            if (std::find(pitch_classes.begin(), pitch_classes.end(), pitch_class(k)) != pitch_classes.end()) return k;
    return around;
}

namespace {

const Chord& chord_at(const Progression& progression, double at) {
    double t = 0;
    for (const Chord& c : progression) {
        // A beat on the boundary belongs to the next chord. Beats past the end get the last chord,
        // so the progression must not be empty.
        if (at < t + c.beats) return c;
        t += c.beats;
    }
    return progression.back();
}

std::vector<int> chord_pitch_classes(const Chord& c) {
    std::vector<int> pcs;
    for (int i : c.intervals) pcs.push_back(pitch_class(c.root + i));
    return pcs;
}

// Moves by scale steps from a key (first drawn onto the scale).
int scale_step(const std::vector<int>& scale, int from, int steps) {
    int key = nearest(scale, from);
    const int dir = steps > 0 ? 1 : -1;
    for (int s = 0; s != steps; s += dir) {
        // Moves at least one semitone, then on to the next scale key: in C major two steps from 60
        // give 64. A scale without a pitch class from 0 to 11 would never end the loop.
        do key += dir;
        while (std::find(scale.begin(), scale.end(), pitch_class(key)) == scale.end());
    }
    return key;
}

void write_bars(std::vector<MelodyNote>& out, const Progression& progression, double bar_beats, int first_bar, int bars,
                const std::vector<int>& cell_order, const MelodyStyle& style, Rng& rng, int previous,
                int end_on_pitch_class) {
    double total = 0;
    for (const Chord& c : progression) total += c.beats;
    const int mid = (style.low + style.high) / 2;
    // The arch swings a third of the range to each side: 60 to 84 gives a middle of 72 and targets
    // from 64 to 80.
    const double swing = (style.high - style.low) / 3.0;
    const double phase = rng.uniform() * 0.5;
    for (int bar = first_bar; bar < first_bar + bars; ++bar) {
        // Indexed by the bar's number in the whole phrase, so bars made anew by answer() keep the
        // rhythm cell of their place.
        const auto& cell =
            style.cells[static_cast<std::size_t>(cell_order[static_cast<std::size_t>(bar) % cell_order.size()])];
        for (std::size_t n = 0; n < cell.size(); ++n) {
            const double at = bar * bar_beats + cell[n].first;
            if (at >= total) break;
            // The line rises and falls in an arch across the phrase.
            const double target = mid + swing * std::sin(2 * std::numbers::pi * (at / total + phase));
            const int dir = target >= previous ? 1 : -1;
            const Chord& chord = chord_at(progression, at);
            // Measured from the start of the bar. With strong_every 1.5, onsets 0, 1.5 and 3 are
            // strong; the tolerance absorbs small rounding errors.
            const bool strong = std::fmod(cell[n].first, style.strong_every) < 1e-6;
            int key;
            if (strong) {
                // Strong notes land on a chord tone, looked for up to four semitones towards the
                // arch.
                key = nearest(chord_pitch_classes(chord), previous + dir * rng.between(0, 4));
            } else if (rng.chance(0.12)) {
                key = previous;
            } else {
                key = scale_step(style.scale, previous, dir * (rng.chance(style.leap_chance) ? 2 : 1));
            }
            while (key > style.high) key = scale_step(style.scale, key, -2);
            while (key < style.low) key = scale_step(style.scale, key, 2);
            const bool last = bar == first_bar + bars - 1 && n + 1 == cell.size();
            // Comes after the range check, so the closing note may lie up to six semitones outside
            // low to high. A negative class leaves the ending free.
            if (last && end_on_pitch_class >= 0) key = nearest({end_on_pitch_class}, key);
            const int accent = strong ? 10 : 0;
            out.push_back({at, cell[n].second, key, style.velocity + accent + rng.between(-6, 6)});
            previous = key;
        }
    }
}

int bar_count(const Progression& progression, double bar_beats) {
    double total = 0;
    for (const Chord& c : progression) total += c.beats;
    // Rounded, not cut off, so a sum of beats just short of a whole bar still counts that bar.
    return static_cast<int>(std::lround(total / bar_beats));
}

}  // namespace

std::vector<MelodyNote> phrase(const Progression& progression, double bar_beats, const std::vector<int>& cell_order,
                               const MelodyStyle& style, Rng& rng, int start_key, int end_on_pitch_class) {
    std::vector<MelodyNote> out;
    // start_key is only where the line moves from; it need not sound itself.
    write_bars(out, progression, bar_beats, 0, bar_count(progression, bar_beats), cell_order, style, rng, start_key,
               end_on_pitch_class);
    return out;
}

std::vector<MelodyNote> answer(const std::vector<MelodyNote>& first, const Progression& progression, double bar_beats,
                               double from_beat, const std::vector<int>& cell_order, const MelodyStyle& style, Rng& rng,
                               int end_on_pitch_class) {
    std::vector<MelodyNote> out;
    int previous = (style.low + style.high) / 2;
    for (const MelodyNote& n : first) {
        // Relies on the notes being in order of time. The last one kept is where the new bars
        // carry on from; if none is kept, they start from the middle of the range.
        if (n.at >= from_beat) break;
        out.push_back(n);
        previous = n.key;
    }
    // from_beat should lie on a bar line, since it is rounded to one: beat 8 in bars of 4 is bar
    // 2.
    const int first_bar = static_cast<int>(std::lround(from_beat / bar_beats));
    write_bars(out, progression, bar_beats, first_bar, bar_count(progression, bar_beats) - first_bar, cell_order, style,
               rng, previous, end_on_pitch_class);
    return out;
}

void Writer::note(int channel, double at, double beats, int key, int velocity) {
    // The length is the difference of two rounded ticks, so a note ending where the next begins
    // meets it exactly. At least one tick is kept for very short notes.
    piece_.notes.push_back({tick(at), std::max<std::int64_t>(1, tick(at + beats) - tick(at)), channel, key, velocity});
}

void Writer::melody(int channel, const std::vector<MelodyNote>& notes, double at, double legato) {
    // legato shortens the sound but not the onset: at 0.92 a one-beat note leaves 0.08 beats of
    // silence before the next beat.
    for (const MelodyNote& n : notes) note(channel, at + n.at, n.beats * legato, n.key, n.velocity);
}

void Writer::chord(int channel, double at, double beats, const std::vector<int>& keys, int velocity) {
    for (int k : keys) note(channel, at, beats, k, velocity);
}

}  // namespace music
