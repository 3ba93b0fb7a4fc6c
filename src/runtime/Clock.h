#pragma once

#include <chrono>
#include <cstdint>

namespace rt {

// A local calendar date and time.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  // 0 = Sunday
    int utcOffsetMinutes = 0;
};

// The time source of the runtime: milliseconds since start (the frame clock and getTimer), the wall
// clock in milliseconds since the epoch, and the local calendar. The desktop uses RealClock; tests and
// automatic play use VirtualClock, which only moves when told to.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the runtime started, with fractions.
    virtual double elapsedMs() const = 0;
    // Whole milliseconds since start, as getTimer reports them (64 bits: a month of play passes 2^31).
    std::int64_t getTimer() const;
    virtual double epochMs() const = 0;
    // The local date and time of an epoch moment (of now by default).
    virtual LocalDateTime localTime(double epochMs) const = 0;
    LocalDateTime localNow() const { return localTime(epochMs()); }
    // The epoch moment of a local date and time; the inverse of localTime.
    virtual double epochFromLocal(const LocalDateTime& local) const = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double elapsedMs() const override;
    double epochMs() const override;
    LocalDateTime localTime(double epochMs) const override;
    double epochFromLocal(const LocalDateTime& local) const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// A clock that stands still until advanced. Local time is epoch time shifted by a fixed offset
// (Japan's +9 hours unless set), so tests do not depend on the machine's time zone.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double startEpochMs = 1735657200000.0 /* 2025-01-01 00:00 +09:00 */,
                          int utcOffsetMinutes = 9 * 60)
        : epochStart_(startEpochMs), offsetMinutes_(utcOffsetMinutes) {}

    double elapsedMs() const override { return elapsed_; }
    double epochMs() const override { return epochStart_ + elapsed_; }
    LocalDateTime localTime(double epochMs) const override;
    double epochFromLocal(const LocalDateTime& local) const override;

    void advance(double ms) {
        if (ms > 0) elapsed_ += ms;
    }
    // Moves to an absolute moment since start; never backwards.
    void setElapsed(double ms) {
        if (ms > elapsed_) elapsed_ = ms;
    }
    // Changes the wall clock only (the device's clock was set), keeping the time since start.
    void setEpoch(double epochMs) { epochStart_ = epochMs - elapsed_; }
    void setUtcOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

private:
    double elapsed_ = 0;
    double epochStart_;
    int offsetMinutes_;
};

// Calendar arithmetic on the proleptic Gregorian calendar (days since 1970-01-01).
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace rt
