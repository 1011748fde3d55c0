/*
 * Runs the round's waits and the slide on Qt timers, calling back on the event loop.
 */
#include "round/pacing.h"

namespace velvaro {

TimerPacer::TimerPacer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Moved to a local first, so the callback may start the next pause without replacing the
        // function being run.
        if (auto done = std::move(done_)) done();
    });
}

int TimerPacer::period_ms(double units, int speed) {
    // The division is done on the product, and a play rate is always in force.
    return static_cast<int>(units * 300 / (speed > 0 ? speed : 2));
}

void TimerPacer::start(double units, int speed, std::function<void()> done) {
    done_ = std::move(done);
    timer_.start(period_ms(units, speed));
}

void TimerPacer::cancel() {
    timer_.stop();
    done_ = nullptr;
}

FrameTicker::FrameTicker() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kStepMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // After 50 ms, 50 / 16 gives 3 steps; with 1 already done, 2 are due.
        const qint64 due = clock_.elapsed() / kStepMs - steps_done_;
        if (due <= 0 || !step_) return;
        steps_done_ += due;
        const auto step = step_;  // the step may stop the ticker
        step(static_cast<int>(due));
    });
}

void FrameTicker::start(std::function<void(int)> step) {
    step_ = std::move(step);
    steps_done_ = 0;
    clock_.start();
    timer_.start();
}

void FrameTicker::stop() { timer_.stop(); }

}  // namespace velvaro
