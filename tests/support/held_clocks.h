#pragma once
// Clocks for tests that go on at once until told to hold: a held pause keeps
// its ending for the test to release, a held slide its step.
#include <functional>

#include "round/pacing.h"

namespace velvaro::testing {

class HeldPacer : public Pacer {
public:
    void start(double, int, std::function<void()> done) override {
        if (hold) held = std::move(done);
        else done();
    }
    void cancel() override { held = nullptr; }
    // Ends the pause being held; later pauses go on at once.
    void release() {
        hold = false;
        if (auto done = std::move(held)) done();
    }
    bool hold = false;
    std::function<void()> held;  // the pause being held, if any
};

class HeldTicker : public Ticker {
public:
    void start(std::function<void(int)> s) override {
        step = std::move(s);
        running = true;
        if (!hold)
            while (running) step(1);
    }
    void stop() override { running = false; }
    bool hold = false, running = false;
    std::function<void(int)> step;
};

}  // namespace velvaro::testing
