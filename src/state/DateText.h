#pragma once

#include <string>

namespace mofu {

// The saved form of a moment: local time as "Wed May 21 2025 08:31:32 PM" (English names, 12-hour clock).
class DateText {
public:
    // Milliseconds since the epoch to the text form; seconds are the finest unit kept.
    static std::string format(double msSinceEpoch);
    // The text form back to milliseconds since the epoch; NaN when the text is not in that form.
    static double parse(const std::string& text);
    // True when both moments fall on the same local calendar day (false when either is NaN).
    static bool sameLocalDay(double aMs, double bMs);
};

}  // namespace mofu
