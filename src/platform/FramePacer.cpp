/*
 * Paces a loop against a stored deadline that wait() moves on by one period per call; the clock
 * and sleep are passed in, so time can be simulated.
 */
#include "platform/FramePacer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace plat {

namespace {
constexpr double kMinFps = 1;
constexpr double kMaxFps = 240;
// Further behind than this, the missed frames are dropped.
constexpr int kMaxBacklog = 2;
}  // namespace

FramePacer::FramePacer(double fps, Clock nowMs, Sleep sleepMs) : clock_(std::move(nowMs)), sleep_(std::move(sleepMs)) {
    setFps(fps);
}

FramePacer FramePacer::realTime(double fps) {
    auto start = std::chrono::steady_clock::now();
    return FramePacer(
        fps,
        [start] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        },
        [](double ms) {
            if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
        });
}

void FramePacer::setFps(double fps) {
    // NaN and both infinities fall to the lowest rate.
    if (!std::isfinite(fps) || fps < kMinFps) fps = kMinFps;
    if (fps > kMaxFps) fps = kMaxFps;
    period_ = 1000.0 / fps;
}

int FramePacer::wait() {
    double now = clock_();
    // A negative deadline marks the first call.
    if (next_ < 0) next_ = now;
    next_ += period_;
    if (now < next_) {
        sleep_(next_ - now);
        return 0;
    }
    double behind = now - next_;
    if (behind > period_ * kMaxBacklog) {
        // At a 20 ms period, 65 ms behind passes the limit of 40 and gives 3; the small term
        // absorbs rounding just below a whole number.
        int skipped = int(behind / period_ + 1e-6);
        next_ = now;
        return skipped;
    }
    return 0;
}

}  // namespace plat
