/*
 * Builds the pieces as lists of timed notes: chord progressions are written by hand, melodies grow
 * from them with a seeded generator, and an accompaniment rule fills in the rest. A piece function
 * sets tempo and parts, makes its melodies with phrase() and answer(), orders them in a form and
 * hands that to assemble(). assemble() lays the form out in time, calls the piece's accompaniment
 * back once per chord and its closing once, and sets the end tick. Times here are in quarter-note
 * beats, whatever the metre, until Writer::tick converts them.
 */
#include "pieces.h"

#include <cmath>
#include <functional>

#include "composer.h"

namespace music {
namespace {

// Pitch classes.
constexpr int C = 0, Db = 1, D = 2, Eb = 3, E = 4, F = 5, Gb = 6, G = 7, Ab = 8, A = 9, Bb = 10, B = 11;
// Semitones above the root. The position in a list is the index given to Chord::tone, so in dom7
// index 1 is the third (4) and index 3 the seventh (10); 14 is a ninth, an octave above the
// second. The name min is taken here by the minor triad, which is why the minimum function is
// written std::min below.
const std::vector<int> maj = {0, 4, 7}, min = {0, 3, 7}, dom7 = {0, 4, 7, 10}, maj7 = {0, 4, 7, 11},
                       min7 = {0, 3, 7, 10}, sus4 = {0, 5, 7}, maj9 = {0, 4, 7, 11, 14}, add9 = {0, 4, 7, 14};

// General MIDI percussion keys.
constexpr int kick = 36, rim = 37, snare = 38, clap = 39, closed_hat = 42, pedal_hat = 44, open_hat = 46, crash = 49,
              ride = 51, tambourine = 54;

// Left unscoped so that the names convert to the plain int channels of Part and Note. Percussion
// uses drum_channel from midi_writer.h, so no value here may reach 9.
enum Channel { lead = 0, harmony = 1, bass = 2, colour = 3 };

// One entry of a form. It borrows its progression and melody from the piece function's locals, so
// these must live until assemble() returns; several entries may point to the same phrase, which
// then sounds again unchanged.
struct Section {
    char name;  // 'A', 'a' (the answer), 'B', or 'I' (an opening without melody)
    const Progression* progression;
    // Null leaves the lead silent for the section, while its chords are still laid out and
    // accompanied.
    const std::vector<MelodyNote>* melody;
};

// One chord at its absolute time, with the section it belongs to, so that an accompaniment can
// look at its neighbours and vary by section.
struct Placed {
    Span span;
    char section;
    // Index in the form, from 0; the closing chord gets form.size().
    int section_number;
};

using Accompany = std::function<void(Writer&, const std::vector<Placed>&, std::size_t)>;

// Lays the sections end to end, writes each one's melody and accompaniment,
// then a closing bar on the home chord; the piece ends with that bar.
void assemble(Piece& piece, const std::vector<Section>& form, const Chord& home, double bar_beats,
              const Accompany& accompany, const std::function<void(Writer&, double)>& closing) {
    Writer w(piece);
    std::vector<Placed> placed;
    // Start of the current section in beats. The melody and the chords must both be placed before
    // it moves on.
    double at = 0;
    for (std::size_t s = 0; s < form.size(); ++s) {
        if (form[s].melody) w.melody(lead, *form[s].melody, at);
        for (const Span& span : lay_out(*form[s].progression, at))
            placed.push_back({span, form[s].name, static_cast<int>(s)});
        // A section is as long as its chords, not its melody: eight chords of 3 beats move the
        // next section on by 24, even if the phrase stops early or there is none.
        for (const Chord& c : *form[s].progression) at += c.beats;
    }
    // The home chord goes in as a last entry so that all[i + 1] exists even for the last chord of
    // the form; the walking bass of cool1 leads into it. The loop below stops one short, because
    // this entry is played by closing() instead.
    placed.push_back({{at, home}, 'Z', static_cast<int>(form.size())});
    // Runs only once the whole list is built, and in time order. An accompaniment that draws
    // random numbers depends on that order for its result.
    for (std::size_t i = 0; i + 1 < placed.size(); ++i) accompany(w, placed, i);
    closing(w, at);
    // Taken from the full bar rather than from the last note, as the closing notes stop short of
    // it (2.6 of 3 beats in velvaro). A repeat therefore starts on a bar line.
    piece.end_tick = Writer::tick(at + bar_beats);
}

// Stacks the chord upwards from its root, one key per interval, so a triad gives three keys and a
// maj9 gives five.
std::vector<int> voicing(const Chord& c, int octave) {
    std::vector<int> keys;
    for (std::size_t i = 0; i < c.intervals.size(); ++i) keys.push_back(c.tone(static_cast<int>(i), octave));
    return keys;
}

// The pieces are written as scores: a part, a progression or a phrase to a
// line, laid out by hand.
// clang-format off
// A lively tarantella in A minor, 6/8: accordion over a strummed guitar and
// tambourine, bass on the two beats of the bar.
Piece velvaro() {
    // The 0 after the minor flag is end_tick, which assemble() fills in; the two empty lists are
    // the parts, set on the next line, and the notes.
    Piece p{"Velvaro", 184, 6, 8, 0, true, 0, {}, {}};
    p.parts = {{lead, 21, 100, 70, 40}, {harmony, 24, 80, 50, 30}, {bass, 32, 100, 64, 20}, {drum_channel, 0, 90, 64, 30}};
    // Six eighths make 3 quarter-note beats, so the second main beat of the bar falls at 1.5.
    const double bar = 3;
    const Progression a = {{A, min, bar}, {A, min, bar}, {D, min, bar}, {E, dom7, bar},
                           {A, min, bar}, {F, maj, bar}, {E, dom7, bar}, {A, min, bar}};
    const Progression b = {{D, min, bar}, {G, maj, bar}, {C, maj, bar}, {A, min, bar},
                           {D, min, bar}, {A, min, bar}, {E, dom7, bar}, {A, min, bar}};
    // Each inner list is the rhythm of one bar as {onset, length} pairs, and here each fills the 3
    // beats. The numbers given to phrase() and answer() pick from these lists by index. The scale
    // has Ab, that is G sharp, in place of G: it is the third of the E7 chord (4 + 4 = 8).
    MelodyStyle style{{{{0, .5}, {.5, .5}, {1, .5}, {1.5, .5}, {2, .5}, {2.5, .5}},
                       {{0, 1}, {1, .5}, {1.5, 1}, {2.5, .5}},
                       {{0, .5}, {.5, .5}, {1, .5}, {1.5, 1.5}},
                       {{0, 1.5}, {1.5, .5}, {2, .5}, {2.5, .5}}},
                      {A, B, C, D, E, F, Ab}, 64, 81, 80, 1.5, 0.25};
    // A constant seed gives the same tune on each run. The calls below share this generator, so
    // adding, removing or reordering one changes the phrases made after it.
    Rng rng(1001);
    // One rhythm index per bar, so the list must match the length of the progression in bars, not
    // in chords: chill1 has five chords but four entries.
    const auto pa = phrase(a, bar, {0, 1, 0, 2, 0, 0, 1, 2}, style, rng, 69, E);
    // Built from pa, with 4 * bar = 12 beats marking the middle of the 24-beat section. The rhythm
    // lists agree up to there and part only in the sixth bar (0 against 3). The last argument is
    // the home chord's root, where pa has E.
    const auto pa2 = answer(pa, a, bar, 4 * bar, {0, 1, 0, 2, 0, 3, 1, 2}, style, rng, A);
    // A copy with the same rhythms and scale, its range moved up three semitones so that the B
    // section lies higher.
    MelodyStyle high = style;
    high.low = 67;
    high.high = 84;
    const auto pb = phrase(b, bar, {1, 0, 1, 3, 0, 1, 0, 2}, high, rng, 74, E);
    // Eight sections of 24 beats and the closing bar make 195 beats, about 64 seconds at 184 a
    // minute. Shortening the form would take the piece below the minute that pieces.h promises.
    const std::vector<Section> form = {{'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2},
                                       {'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2}};
    assemble(p, form, {A, min, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            w.note(bass, s.start, 1.4, c.tone(0, 2), 95);
            // Index 2 is the fifth in the chords used here, dropped an octave to alternate with
            // the root.
            w.note(bass, s.start + 1.5, 1.4, c.tone(2, 2) - 12, 85);
            // The strums take the eighths the bass leaves free: it plays at 0 and 1.5, they play
            // at .5, 1, 2 and 2.5. Halves are exact in a double, so comparing e with 2.0 is
            // reliable.
            for (double e : {.5, 1.0, 2.0, 2.5}) w.chord(harmony, s.start + e, .35, voicing(c, 4), e == 2.0 ? 62 : 52);
            for (int e = 0; e < 6; ++e) w.note(drum_channel, s.start + e * .5, .25, tambourine, e % 3 == 0 ? 78 : 45);
            w.note(drum_channel, s.start, .25, kick, 70);
            w.note(drum_channel, s.start + 1.5, .25, kick, 55);
        },
        [&](Writer& w, double at) {
            const Chord home{A, min, bar};
            w.note(bass, at, 2.6, home.tone(0, 2), 90);
            w.chord(harmony, at, 2.6, voicing(home, 4), 60);
            w.note(lead, at, 2.6, 69, 85);
            w.note(drum_channel, at, .25, tambourine, 80);
            w.note(drum_channel, at, .25, kick, 70);
        });
    return p;
}

// A slow chill piece in D major: warm pad, electric piano melody, fretless
// bass, brushed-soft drums entering after the opening phrase.
Piece chill1() {
    Piece p{"Chill1", 72, 4, 4, 2, false, 0, {}, {}};
    p.parts = {{lead, 4, 95, 72, 70, 30}, {harmony, 89, 80, 56, 80, 40}, {bass, 35, 100, 64, 30}, {drum_channel, 0, 70, 64, 50}};
    const double bar = 4;
    // The last bar holds two chords of 2 beats, so the accompaniment has to cope with chords that
    // start in mid-bar.
    const Progression a = {{D, maj7, 4}, {B, min7, 4}, {G, maj7, 4}, {A, sus4, 2}, {A, dom7, 2}};
    const Progression b = {{G, maj7, 4}, {Gb, min7, 4}, {E, min7, 4}, {A, sus4, 2}, {A, dom7, 2}};
    MelodyStyle style{{{{0, 2}, {2, 1}, {3, 1}},
                       {{0, 1}, {1.5, .5}, {2, 2}},
                       {{0, 3}, {3, 1}},
                       {{.5, 1.5}, {2, 1}, {3, 1}},
                       {{0, 4}}},
                      {D, E, Gb, G, A, B, Db}, 62, 79, 62, 2, 0.3};
    Rng rng(2002);
    const auto pa = phrase(a, bar, {0, 1, 3, 4}, style, rng, 66, A);
    const auto pa2 = answer(pa, a, bar, 2 * bar, {0, 1, 2, 4}, style, rng, D);
    const auto pb = phrase(b, bar, {2, 1, 0, 4}, style, rng, 71, E);
    const std::vector<Section> form = {{'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb},
                                       {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2}};
    assemble(p, form, {D, maj7, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            // Released .05 early so that a key shared with the next chord is off before it is
            // struck again, as the root and fifth are from A sus4 to A7.
            w.chord(harmony, s.start, c.beats - .05, voicing(c, 4), 48);
            w.note(bass, s.start, std::min(2.0, c.beats) - .1, c.tone(0, 2), 80);
            // Only for full-bar chords; on a 2-beat chord a note at 2.5 would sound over the next
            // one.
            if (c.beats >= 4) w.note(bass, s.start + 2.5, 1.4, c.tone(2, 2), 70);
            // Must stay below the pad and bass lines, which do play in the opening.
            if (all[i].section_number == 0) return;  // the opening phrase without drums
            for (double t = 0; t < c.beats; t += 1) {
                // The place in the bar comes from absolute time, since t counts from the chord.
                // The A7 starts at beat 14 of its section, and 14 mod 4 = 2, so its first step
                // gets the kick at 2.5 and not the downbeat kick. Chords start on whole beats,
                // which keeps the equality tests exact.
                const double beat = std::fmod(s.start + t, bar);
                if (beat == 0) w.note(drum_channel, s.start + t, .25, kick, 70);
                if (beat == 2) w.note(drum_channel, s.start + t + .5, .25, kick, 55);
                if (beat == 1 || beat == 3) w.note(drum_channel, s.start + t, .25, rim, 50);
                w.note(drum_channel, s.start + t, .2, closed_hat, 36);
                w.note(drum_channel, s.start + t + .5, .2, closed_hat, 26);
            }
        },
        [&](Writer& w, double at) {
            const Chord home{D, maj7, bar};
            w.chord(harmony, at, 3.8, voicing(home, 4), 50);
            w.note(bass, at, 3.8, home.tone(0, 2), 80);
            w.note(lead, at, 3.5, 74, 60);
            w.note(drum_channel, at, .25, kick, 60);
        });
    return p;
}

// A cool jazz tune in F: vibraphone over piano comping, a walking bass and a
// swung ride cymbal.
Piece cool1() {
    Piece p{"Cool1", 132, 4, 4, -1, false, 0, {}, {}};
    p.parts = {{lead, 11, 100, 80, 50}, {harmony, 0, 78, 48, 40}, {bass, 32, 105, 64, 25}, {drum_channel, 0, 80, 64, 40}};
    const double bar = 4;
    const Progression a = {{F, maj7, 4}, {D, dom7, 4}, {G, min7, 4}, {C, dom7, 4}, {A, min7, 2}, {D, dom7, 2},
                           {G, min7, 2}, {C, dom7, 2}, {F, maj7, 4}, {G, min7, 2}, {C, dom7, 2}};
    const Progression b = {{Bb, maj7, 4}, {Bb, min7, 2}, {Eb, dom7, 2}, {A, min7, 4}, {D, dom7, 4}, {G, min7, 4},
                           {C, dom7, 4}, {F, maj7, 2}, {D, dom7, 2}, {G, min7, 2}, {C, dom7, 2}};
    // The pairs .67 and .33 are swung eighths, a long and a short that add up to one beat. The
    // ride cymbal and the piano use the same .67, so the offbeats of all three fall together.
    MelodyStyle style{{{{0, .67}, {.67, .33}, {1, .67}, {1.67, .33}, {2, 1}, {3, 1}},
                       {{.67, .33}, {1, 1.5}, {2.67, .33}, {3, 1}},
                       {{0, 1}, {1, .67}, {1.67, 1.33}, {3, 1}},
                       {{0, 3}, {3, .67}, {3.67, .33}},
                       {{0, 4}}},
                      {F, G, A, Bb, C, D, E}, 65, 84, 78, 1, 0.3};
    Rng rng(3003);
    const auto pa = phrase(a, bar, {0, 1, 2, 3, 0, 2, 1, 4}, style, rng, 72, G);
    const auto pa2 = answer(pa, a, bar, 4 * bar, {0, 1, 2, 3, 2, 0, 3, 4}, style, rng, F);
    const auto pb = phrase(b, bar, {2, 0, 1, 3, 2, 0, 3, 4}, style, rng, 74, C);
    const std::vector<Section> form = {{'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2}, {'a', &a, &pa2}};
    // A generator of its own for bass and piano, so that changing how they draw leaves the
    // melodies as they are.
    Rng walk(3113);
    const std::vector<std::vector<std::pair<double, double>>> comping = {
        {{0, .6}}, {{1.67, .3}, {3, .6}}, {{.67, .3}, {2, .9}}, {{0, .3}, {2.67, 1.2}}};
    assemble(p, form, {F, maj7, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            // Walking bass: the root on the chord's first beat, chord and
            // scale tones between, a half step into the next root at the end.
            const int next_root = all[i + 1].span.chord.tone(0, 2);
            int key = c.tone(0, 2);
            // Starts a high root an octave lower, leaving room for the line to move above it.
            if (key > 50) key -= 12;
            const int beats = static_cast<int>(c.beats);
            // A 4-beat chord gets its root, two tones from index 1 up, then the approach note; a
            // 2-beat chord gets just root and approach. A 1-beat chord would lose its root,
            // because the test for the last beat comes first.
            for (int n = 0; n < beats; ++n) {
                if (n == beats - 1) key = next_root + (walk.chance(.5) ? 1 : -1);
                else if (n > 0) key = c.tone(walk.between(1, static_cast<int>(c.intervals.size()) - 1), 2);
                while (key > 52) key -= 12;
                while (key < 36) key += 12;
                w.note(bass, s.start + n, .9, key, n == 0 ? 92 : 78);
            }
            // Piano: third, seventh and ninth, without the root the bass plays.
            const std::vector<int> shell = {c.tone(1, 4), c.tone(3, 4), c.tone(0, 4) + 14};
            // A chord on the bar line draws one of the four comping patterns; one that starts in
            // mid-bar gets a single short stab on the swung offbeat.
            if (std::fmod(s.start, bar) == 0) {
                // The bound 4 must match the number of patterns. Onsets past the chord's end are
                // dropped: of {.67, 2}, a 2-beat chord keeps only .67, as 2 < 2 fails.
                for (const auto& [on, len] : comping[static_cast<std::size_t>(walk.below(4))])
                    if (on < c.beats) w.chord(harmony, s.start + on, std::min(len, c.beats - on), shell, 55 + walk.between(0, 12));
            } else {
                w.chord(harmony, s.start + .67, .3, shell, 58);
            }
            for (int n = 0; n < beats; ++n) {
                const double t = s.start + n;
                w.note(drum_channel, t, .3, ride, n % 2 == 0 ? 68 : 58);
                // n counts from the chord, not the bar. Odd n still means the second and fourth
                // beats, because each chord here starts on an even beat.
                if (n % 2 == 1) {
                    w.note(drum_channel, t + .67, .2, ride, 48);
                    w.note(drum_channel, t, .2, pedal_hat, 55);
                }
                w.note(drum_channel, t, .2, kick, 24);
            }
        },
        [&](Writer& w, double at) {
            const Chord home{F, maj7, bar};
            w.note(bass, at, 3.6, home.tone(0, 2), 90);
            w.chord(harmony, at, 3.6, {home.tone(1, 4), home.tone(3, 4), home.tone(0, 4) + 14}, 60);
            w.note(lead, at, 3.6, 77, 80);
            w.note(drum_channel, at, .3, ride, 70);
            w.note(drum_channel, at, .3, kick, 40);
        });
    return p;
}

// An ambient piece in E lydian at a walking pace of breath: a low drone,
// choir pad, a celesta line and distant atmosphere, no drums.
Piece amb_iant() {
    Piece p{"Amb_iant", 60, 4, 4, 4, false, 0, {}, {}};
    p.parts = {{lead, 8, 115, 80, 100, 60}, {harmony, 91, 105, 44, 110, 50}, {bass, 95, 115, 64, 90, 30}, {colour, 99, 95, 100, 120, 40}};
    const double bar = 4;
    // Each chord lasts two bars, so four chords take the eight rhythm entries below.
    const Progression a = {{E, maj9, 8}, {Gb, maj, 8}, {Db, min7, 8}, {A, add9, 8}};
    MelodyStyle style{{{{0, 3}}, {{1, 2}, {3, 1}}, {{0, 1.5}, {1.5, 2.5}}, {{2, 2}}, {{0, 4}}},
                      {E, Gb, Ab, Bb, B, Db, Eb}, 64, 83, 76, 2, 0.4};
    Rng rng(4004);
    const auto pa = phrase(a, bar, {0, 1, 3, 2, 0, 3, 1, 4}, style, rng, 71, B);
    const auto pa2 = answer(pa, a, bar, 4 * bar, {0, 1, 3, 2, 2, 3, 1, 4}, style, rng, E);
    const std::vector<Section> form = {{'A', &a, &pa}, {'a', &a, &pa2}};
    Rng air(4114);
    assemble(p, form, {E, maj9, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            // The drone stays on E and B whatever the chord above it.
            w.note(bass, s.start, c.beats - .1, 40, 90);
            w.note(bass, s.start, c.beats - .1, 47, 80);
            w.chord(harmony, s.start, c.beats - .1, voicing(c, 4), 64);
            // Starts at most 5 beats in and lasts 2.5, so it ends by 7.5, inside the 8-beat chord.
            const double at = s.start + air.between(1, 5);
            w.note(colour, at, 2.5, c.tone(air.below(static_cast<int>(c.intervals.size())), 6), 56);
        },
        [&](Writer& w, double at) {
            const Chord home{E, maj9, bar};
            w.note(bass, at, 3.8, 40, 85);
            w.note(bass, at, 3.8, 47, 75);
            w.chord(harmony, at, 3.8, voicing(home, 4), 62);
            w.note(lead, at, 3, 76, 75);
        });
    return p;
}

// A good-vibes pop groove in G: steel drums over offbeat guitar, organ,
// a bouncing bass and a backbeat.
Piece gd_vibes() {
    Piece p{"Gd_vibes", 100, 4, 4, 1, false, 0, {}, {}};
    p.parts = {{lead, 114, 100, 76, 50}, {harmony, 27, 80, 40, 40}, {bass, 33, 105, 64, 20},
               {colour, 16, 60, 90, 50}, {drum_channel, 0, 95, 64, 30}};
    const double bar = 4;
    const Progression a = {{G, maj, 4}, {D, maj, 4}, {E, min, 4}, {C, maj, 4}};
    const Progression b = {{E, min, 4}, {C, maj, 4}, {G, maj, 4}, {D, maj, 4}};
    MelodyStyle style{{{{0, .5}, {.5, .5}, {1.5, 1}, {2.5, .5}, {3, 1}},
                       {{0, 1.5}, {1.5, .5}, {2, .5}, {2.5, 1.5}},
                       {{.5, .5}, {1, .5}, {1.5, .5}, {2, 1}, {3, .5}, {3.5, .5}},
                       {{0, 3}, {3.5, .5}},
                       {{0, 4}}},
                      {G, A, B, C, D, E, Gb}, 67, 86, 84, 1, 0.25};
    Rng rng(5005);
    const auto pa = phrase(a, bar, {0, 1, 0, 3}, style, rng, 74, D);
    const auto pa2 = answer(pa, a, bar, 2 * bar, {0, 1, 2, 4}, style, rng, G);
    const auto pb = phrase(b, bar, {2, 1, 2, 3}, style, rng, 79, A);
    const std::vector<Section> form = {{'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2},
                                       {'A', &a, &pa}, {'B', &b, &pb}, {'a', &a, &pa2}};
    assemble(p, form, {G, maj, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            // The offsets in this accompaniment run to 3.5 with no check of c.beats, so each chord
            // of the progressions has to fill a whole bar.
            for (double t : {.5, 1.5, 2.5, 3.5}) w.chord(harmony, s.start + t, .3, voicing(c, 4), 62);
            w.chord(colour, s.start, 3.9, voicing(c, 3), 34);
            const int root = c.tone(0, 2);
            // Root, root, fifth, octave, root. The notes at 0 and 2 are held longer, and the first
            // is the loudest.
            const std::pair<double, int> line[] = {{0, root}, {1.5, root}, {2, c.tone(2, 2)}, {3, root + 12}, {3.5, root}};
            for (const auto& [t, key] : line) w.note(bass, s.start + t, t == 0 || t == 2 ? .9 : .4, key, t == 0 ? 100 : 82);
            const bool second_bar = all[i].section_number * 4 + static_cast<int>(i) % 4 % 2 == 1;
            for (int e = 0; e < 8; ++e) {
                const double t = s.start + e * .5;
                if (e == 7 && second_bar) w.note(drum_channel, t, .4, open_hat, 60);
                else w.note(drum_channel, t, .2, closed_hat, e % 2 == 0 ? 55 : 36);
            }
            for (double t : {0.0, 1.5, 2.0}) w.note(drum_channel, s.start + t, .25, kick, t == 0 ? 100 : 80);
            for (double t : {1.0, 3.0}) w.note(drum_channel, s.start + t, .25, snare, 90);
        },
        [&](Writer& w, double at) {
            const Chord home{G, maj, bar};
            w.note(bass, at, 3.5, home.tone(0, 2), 95);
            w.chord(harmony, at, 3.5, voicing(home, 4), 60);
            w.chord(colour, at, 3.5, voicing(home, 3), 34);
            w.note(lead, at, 3, 79, 85);
            w.note(drum_channel, at, .25, kick, 100);
            w.note(drum_channel, at, .5, crash, 70);
        });
    return p;
}

// An upbeat electronic track in C minor: four-on-the-floor, offbeat synth
// bass, a sixteenth-note arpeggio, pad, and a saw lead after the opening.
Piece net_velvaro() {
    Piece p{"Net_velvaro", 128, 4, 4, -3, true, 0, {}, {}};
    p.parts = {{lead, 81, 88, 70, 50, 20}, {harmony, 90, 70, 64, 70, 40}, {bass, 38, 105, 64, 10},
               {colour, 80, 62, 40, 60}, {drum_channel, 0, 100, 64, 20}};
    const double bar = 4;
    const Progression a = {{C, min, 4}, {Ab, maj, 4}, {Eb, maj, 4}, {Bb, maj, 4}};
    const Progression b = {{Ab, maj, 4}, {Bb, maj, 4}, {G, min, 4}, {C, min, 4}};
    MelodyStyle style{{{{0, .75}, {.75, .75}, {1.5, .5}, {2, 1}, {3, .5}, {3.5, .5}},
                       {{0, .5}, {.5, .5}, {1, .5}, {1.5, .5}, {2, 1.5}, {3.5, .5}},
                       {{0, 2}, {2, .75}, {2.75, .75}, {3.5, .5}},
                       {{0, 4}}},
                      {C, D, Eb, F, G, Ab, Bb}, 67, 84, 80, 1, 0.2};
    Rng rng(6006);
    const auto pa = phrase(a, bar, {0, 1, 0, 3}, style, rng, 72, G);
    const auto pa2 = answer(pa, a, bar, 2 * bar, {0, 1, 2, 3}, style, rng, C);
    const auto pb = phrase(b, bar, {1, 2, 1, 3}, style, rng, 75, C);
    // The 'I' sections have no melody; the second one clears the lead away halfway through before
    // the tune returns.
    const std::vector<Section> form = {{'I', &a, nullptr}, {'A', &a, &pa}, {'a', &a, &pa2}, {'B', &b, &pb}, {'a', &a, &pa2},
                                       {'I', &a, nullptr}, {'A', &a, &pa}, {'B', &b, &pb}, {'a', &a, &pa2}};
    assemble(p, form, {C, min, bar}, bar,
        [&](Writer& w, const std::vector<Placed>& all, std::size_t i) {
            const Span& s = all[i].span;
            const Chord& c = s.chord;
            // Holds back only the clap below; kick, hats, bass, pad and arpeggio play in the
            // opening too.
            const bool opening = all[i].section == 'I';
            w.chord(harmony, s.start, 3.9, voicing(c, 4), 40);
            // The bass sounds on the half beats, between the kicks, which fall on the beats.
            for (double t : {.5, 1.5, 2.5, 3.5}) w.note(bass, s.start + t, .4, c.tone(0, 2), 95);
            const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int x = 0; x < 16; ++x) {
                // The second half of the bar repeats the figure one chord step higher: 0 1 2 3 2 1
                // 0 1, then 1 2 3 4 3 2 1 2. The chords are triads with indices 0 to 2, so steps 3
                // and 4 rely on tone() accepting an index past the last interval.
                const int step = arp[x % 8] + (x >= 8 ? 1 : 0);
                w.note(colour, s.start + x * .25, .2, c.tone(step, 5), x % 4 == 0 ? 60 : 45);
            }
            for (int beat = 0; beat < 4; ++beat) {
                const double t = s.start + beat;
                w.note(drum_channel, t, .25, kick, 105);
                if (!opening && beat % 2 == 1) w.note(drum_channel, t, .25, clap, 85);
                w.note(drum_channel, t + .5, .25, open_hat, 55);
                // Leaves out .5, where the open hat sounds.
                for (double q : {0.0, .25, .75}) w.note(drum_channel, t + q, .1, closed_hat, 28);
            }
        },
        [&](Writer& w, double at) {
            const Chord home{C, min, bar};
            w.chord(harmony, at, 3.5, voicing(home, 4), 45);
            w.note(bass, at, 1, home.tone(0, 2), 100);
            w.note(lead, at, 2, 72, 80);
            w.note(drum_channel, at, .25, kick, 105);
            w.note(drum_channel, at, .5, crash, 80);
        });
    return p;
}
// clang-format on

}  // namespace

// Each function seeds its own generators, so a piece can be added, dropped or moved here without
// altering the others. The list is built afresh on each call.
std::vector<Piece> all_pieces() { return {velvaro(), chill1(), cool1(), amb_iant(), gd_vibes(), net_velvaro()}; }

}  // namespace music
