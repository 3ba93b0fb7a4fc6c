/*
 * Converts between epoch milliseconds and the saved local-time text, and compares two moments by
 * local calendar day. The text names no time zone, so reading it in another zone gives another
 * moment. Failure travels as NaN: parse returns it, format writes it as "Invalid Date" and
 * sameLocalDay answers false.
 */
#include "state/DateText.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <sstream>

namespace mofu {

namespace {

const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool toLocal(double ms, std::tm& out) {
    if (!std::isfinite(ms)) return false;
    // floor goes to the earlier second before the epoch too: -500 ms gives -1, where a plain cast
    // would give 0.
    const std::time_t secs = static_cast<std::time_t>(std::floor(ms / 1000.0));
    return localtime_r(&secs, &out) != nullptr;
}

}  // namespace

std::string DateText::format(double msSinceEpoch) {
    std::tm tm{};
    if (!toLocal(msSinceEpoch, tm)) return "Invalid Date";
    int hour12 = tm.tm_hour % 12;
    // Midnight and noon both leave 0 and are written as 12, so 00:05 becomes 12:05 AM.
    if (hour12 == 0) hour12 = 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %02d %04d %02d:%02d:%02d %s", DAYS[tm.tm_wday], MONTHS[tm.tm_mon], tm.tm_mday,
                  tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

double DateText::parse(const std::string& text) {
    const double bad = std::numeric_limits<double>::quiet_NaN();
    std::istringstream in(text);
    std::string day, mon, clock, half, rest;
    int mday = 0, year = 0;
    // Exactly six words are accepted. "Invalid Date" fails here, so it comes back as NaN.
    if (!(in >> day >> mon >> mday >> year >> clock >> half) || (in >> rest)) return bad;
    int monIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (mon == MONTHS[i]) monIndex = i;
    bool dayOk = false;
    for (const char* d : DAYS) dayOk = dayOk || day == d;
    if (monIndex < 0 || !dayOk || (half != "AM" && half != "PM")) return bad;
    int h = 0, m = 0, s = 0;
    char c1 = 0, c2 = 0;
    std::istringstream cs(clock);
    if (!(cs >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':') return bad;
    if (h < 1 || h > 12 || m < 0 || m > 59 || s < 0 || s > 59 || mday < 1 || mday > 31 || year < 1970) return bad;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = monIndex;
    tm.tm_mday = mday;
    // 12 counts as 0 before the PM offset: 12 AM gives 0, 12 PM gives 12 and 8 PM gives 20.
    tm.tm_hour = (h % 12) + (half == "PM" ? 12 : 0);
    tm.tm_min = m;
    tm.tm_sec = s;
    // -1 leaves it to mktime to decide whether daylight saving time applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return bad;
    // mktime shifts an impossible date instead of refusing it: 31 Feb 2025 turns into 3 Mar, which
    // no longer matches the input.
    if (tm.tm_mday != mday || tm.tm_mon != monIndex) return bad;  // 31 Feb and the like
    return static_cast<double>(t) * 1000.0;
}

bool DateText::sameLocalDay(double aMs, double bMs) {
    std::tm a{}, b{};
    if (!toLocal(aMs, a) || !toLocal(bMs, b)) return false;
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

}  // namespace mofu
