#pragma once
// A Random that hands out a fixed list of values, so that a test can say which
// slot or pool entry each random draw lands on. It counts draws and re-seeds,
// and throws (failing the test rather than looping forever) when asked for
// more values than it was given.
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rules/random.h"

namespace velvaro::testing {

class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

    // The value whose integer part of value * n is k: the middle of k's band.
    static double picking(int k, int n) { return (k + 0.5) / n; }

    double next() override {
        if (used_ >= values_.size()) throw std::runtime_error("more random draws than scripted");
        return values_[used_++];
    }
    void reseed() override { ++reseeds_; }

    std::size_t draws() const { return used_; }
    int reseeds() const { return reseeds_; }

private:
    std::vector<double> values_;
    std::size_t used_ = 0;
    int reseeds_ = 0;
};

// Draws that pick slots 0..2 in the given order.
inline ScriptedRandom slots(std::vector<int> picks) {
    std::vector<double> v;
    for (int p : picks) v.push_back(ScriptedRandom::picking(p, 3));
    return ScriptedRandom(std::move(v));
}

}  // namespace velvaro::testing
