/*
 * Reads the time through one replaceable clock function and measures elapsed milliseconds from it.
 * The clock in force is shared by the whole program, and resetting brings the system clock back.
 */
#include "kilnkit/utility/TimeUtil.h"

#include <chrono>
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

double systemNow() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

TimeUtil::Clock& clock() {
    static TimeUtil::Clock c = systemNow;
    return c;
}

}  // namespace

double TimeUtil::now() {
    const Clock& c = clock();
    // An empty function given to setClock falls back to the system clock instead of throwing when
    // called.
    return c ? c() : systemNow();
}

double TimeUtil::getElapsedTime(double previous) { return getElapsedTime(previous, now()); }

double TimeUtil::getElapsedTime(double previous, double nowMilliseconds) {
    if (previous < 0) return 0;
    const double elapsed = nowMilliseconds - previous;
    if (elapsed < 0) return 0;
    return elapsed;
}

void TimeUtil::setClock(Clock c) { clock() = std::move(c); }

void TimeUtil::reset() { clock() = systemNow; }

namespace {
const StaticReset kReset([] { TimeUtil::reset(); });
}  // namespace

}  // namespace mofu
