#pragma once

#include <functional>
#include <memory>

#include "runtime/TimerQueue.h"

namespace rt {

// A one-shot or repeating timer on the current runtime's clock: fires every delay milliseconds,
// repeatCount times (0 = until stopped), then completes. Destroying it stops it, so a timer held by its
// owner never calls into a dead owner. A late repeating timer (the real clock jumped) fires once and
// continues from now rather than firing the missed periods in a burst.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTimer(std::function<void()> f) { onTimer_ = std::move(f); }
    void setOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    // Changing the delay of a running timer starts its period again.
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n < 0 ? 0 : n; }

private:
    Timer(double delayMs, int repeatCount);
    void arm(double dueMs);
    void fire(double dueMs);

    double delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    TimerId pending_ = 0;
    std::weak_ptr<TimerQueue> queue_;
    std::function<void()> onTimer_;
    std::function<void()> onComplete_;
};

}  // namespace rt
