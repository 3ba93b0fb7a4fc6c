#pragma once

#include <functional>

namespace plat {

// Keeps a loop at a steady frame rate: deadlines advance by whole periods, so the rate does not
// drift; a loop that falls far behind starts afresh instead of racing to catch up.
class FramePacer {
public:
    using Clock = std::function<double()>;       // ms
    using Sleep = std::function<void(double)>;   // ms

    FramePacer(double fps, Clock nowMs, Sleep sleepMs);
    // The steady clock and a real sleep.
    static FramePacer realTime(double fps);

    void setFps(double fps);
    double periodMs() const { return period_; }
    // Sleeps until the next frame is due. Returns the frames that were skipped by starting afresh.
    int wait();

private:
    double period_;
    Clock clock_;
    Sleep sleep_;
    double next_ = -1;
};

}  // namespace plat
