#pragma once
// The game's source of chance, injected everywhere it is used so that tests
// and the simulator can fix a seed.
#include <cstdint>
#include <random>

namespace velvaro {

class Random {
public:
    virtual ~Random() = default;
    // A uniform value in [0, 1).
    virtual double next() = 0;
    // The game re-seeds before each random choice. Re-seeding never restarts
    // the sequence: two choices made within one tick of the clock still differ.
    virtual void reseed() {}
    // The integer part of next() * n: 0 .. n-1.
    int below(int n);
};

// A Mersenne twister seeded with a fixed value.
class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override;

private:
    std::mt19937_64 engine_;
};

// A small, fast generator (SplitMix64) for the players' own chance: the
// arena and a search make one for every round they play, and the twister's
// 2.5 KB of state costs more to seed than a whole round costs to play.
class SmallRandom : public Random {
public:
    explicit SmallRandom(std::uint64_t seed) : state_(seed) {}
    double next() override;
    std::uint64_t next_bits();

private:
    std::uint64_t state_;
};

// Seeded once from the clock, for the real game.
class ClockRandom : public SeededRandom {
public:
    ClockRandom();
};

}  // namespace velvaro
