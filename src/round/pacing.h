#pragma once
// The round's clocks, injected: the game waits on real timers, the tests and
// the simulator go on at once and only record what was asked.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace velvaro {

// Pauses of play: n delay units of 300 ms divided by the play rate.
class Pacer {
public:
    virtual ~Pacer() = default;
    // Starts a pause of n units at the given speed; calls done when it is over
    // (at once, from inside start, for a pacer that does not wait).
    virtual void start(double units, int speed, std::function<void()> done) = 0;
    virtual void cancel() {}
};

// Steps of the collection slide: calls step(n) with the number of 2-unit
// steps due, until stop() is called.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void start(std::function<void(int steps)> step) = 0;
    virtual void stop() = 0;
};

// The game's pauses: a single-shot timer of n x 300 / speed ms.
class TimerPacer : public Pacer {
public:
    TimerPacer();
    void start(double units, int speed, std::function<void()> done) override;
    void cancel() override;
    static int period_ms(double units, int speed);

private:
    QTimer timer_;
    std::function<void()> done_;
};

// The game's slide: one step per display frame (about 16 ms), counted by
// elapsed time, so a late frame catches up and the slide takes the same
// time whatever the timer delivers.
class FrameTicker : public Ticker {
public:
    static constexpr int kStepMs = 16;
    FrameTicker();
    void start(std::function<void(int)> step) override;
    void stop() override;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 steps_done_ = 0;
    std::function<void(int)> step_;
};

// Goes on at once; remembers the units of every pause.
class InstantPacer : public Pacer {
public:
    void start(double units, int, std::function<void()> done) override {
        if (on_pause) on_pause(units);
        done();
    }
    std::function<void(double)> on_pause;
};

// Runs every step of the slide at once.
class InstantTicker : public Ticker {
public:
    void start(std::function<void(int)> step) override {
        running_ = true;
        while (running_) step(1);
    }
    void stop() override { running_ = false; }

private:
    bool running_ = false;
};

}  // namespace velvaro
