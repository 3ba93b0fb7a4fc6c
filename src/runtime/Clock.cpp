/*
 * Converts between epoch milliseconds and calendar fields, and reads the machine's clocks. The
 * virtual clock shifts the moment by its fixed offset and uses the day arithmetic here, while the
 * real clock asks the C library for the machine's time zone. Elapsed time comes from the steady
 * clock, so setting the wall clock does not move it.
 */
#include "runtime/Clock.h"

#include <cmath>
#include <ctime>

namespace rt {

std::int64_t Clock::getTimer() const { return static_cast<std::int64_t>(std::floor(elapsedMs())); }

std::int64_t daysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives
    // 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Division truncates towards zero, so negative days are first lowered to make the era round
    // down and keep doe within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

namespace {

LocalDateTime fromShiftedMs(double shiftedMs, int offsetMinutes) {
    double totalMs = std::floor(shiftedMs);
    std::int64_t ms = static_cast<std::int64_t>(totalMs);
    // Rounds down for moments before 1970 too: -1 ms is day -1 with 86399999 ms left, 23:59:59.999
    // on 1969-12-31.
    std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    std::int64_t rest = ms - days * 86400000;
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    // The remainder can be as low as -6; adding 11 (4 for Thursday, plus 7) keeps the sum
    // positive.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.utcOffsetMinutes = offsetMinutes;
    return t;
}

double toShiftedMs(const LocalDateTime& t) {
    return static_cast<double>(daysFromCivil(t.year, t.month, t.day)) * 86400000.0 + t.hour * 3600000.0 +
           t.minute * 60000.0 + t.second * 1000.0 + t.millisecond;
}

}  // namespace

LocalDateTime VirtualClock::localTime(double epochMs) const {
    return fromShiftedMs(epochMs + offsetMinutes_ * 60000.0, offsetMinutes_);
}

double VirtualClock::epochFromLocal(const LocalDateTime& local) const {
    // Uses the clock's own offset; the utcOffsetMinutes and weekday in the argument are not read.
    return toShiftedMs(local) - offsetMinutes_ * 60000.0;
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::elapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::epochMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDateTime RealClock::localTime(double epochMs) const {
    // Floor keeps the millisecond part from going negative: -1 ms gives second -1 and millisecond
    // 999.
    double secs = std::floor(epochMs / 1000);
    std::time_t tt = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(epochMs - secs * 1000);
    t.weekday = tm.tm_wday;
    t.utcOffsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
    return t;
}

double RealClock::epochFromLocal(const LocalDateTime& local) const {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm)) * 1000.0 + local.millisecond;
}

}  // namespace rt
