/*
 * Counts off periods by keeping at most one call pending in the runtime's timer queue and arming
 * the next one after a firing while repeats remain. start takes the current runtime's queue, arm
 * schedules fire there, and fire runs the handlers. The timer and the queue refer to each other
 * through weak pointers, so neither keeps the other alive.
 */
#include "runtime/Timer.h"

#include <algorithm>
#include <cmath>

#include "runtime/Diagnostics.h"
#include "runtime/Runtime.h"

namespace rt {
namespace {

constexpr double kMinDelay = 1.0;  // a shorter repeating period would spin within one delivery

double cleanDelay(double ms) { return std::isfinite(ms) ? std::max(ms, kMinDelay) : kMinDelay; }

}  // namespace

std::shared_ptr<Timer> Timer::create(double delayMs, int repeatCount) {
    return std::shared_ptr<Timer>(new Timer(delayMs, repeatCount));
}

Timer::Timer(double delayMs, int repeatCount) : delay_(cleanDelay(delayMs)), repeatCount_(std::max(repeatCount, 0)) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (running_) return;
    Runtime* rtm = Runtime::current();
    if (!rtm) {
        warn("Timer", "start @ no runtime is running");
        return;
    }
    queue_ = rtm->timerQueue();
    running_ = true;
    if (auto q = queue_.lock()) arm(q->now() + delay_);
}

void Timer::arm(double dueMs) {
    auto q = queue_.lock();
    if (!q) {
        running_ = false;
        return;
    }
    std::weak_ptr<Timer> weak = weak_from_this();
    pending_ = q->schedule(dueMs, weak, [weak, dueMs] {
        if (auto t = weak.lock()) t->fire(dueMs);
    });
}

void Timer::fire(double dueMs) {
    pending_ = 0;
    if (!running_) return;
    ++count_;
    bool done = repeatCount_ > 0 && count_ >= repeatCount_;
    if (done) running_ = false;
    auto keep = shared_from_this();
    if (onTimer_) onTimer_();
    if (done) {
        if (onComplete_) onComplete_();
        return;
    }
    // A handler that calls stop and then start has already armed a call, seen here as a nonzero
    // pending_; arming again would leave two chains running.
    if (!running_ || pending_ != 0) return;  // stopped or restarted from the handler
    auto q = queue_.lock();
    if (!q) return;
    double next = dueMs + delay_;
    // Counting from dueMs avoids drift: with delay 100 and due 1000, a firing at 1040 is followed
    // by 1100, but one at 1350 by 1450.
    if (next <= q->now()) next = q->now() + delay_;
    arm(next);
}

void Timer::stop() {
    running_ = false;
    if (pending_ != 0) {
        if (auto q = queue_.lock()) q->cancel(pending_);
        pending_ = 0;
    }
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = cleanDelay(ms);
    if (running_) {
        stop();
        start();
    }
}

}  // namespace rt
