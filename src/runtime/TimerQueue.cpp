/*
 * Keeps scheduled calls in byDue_, sorted by due time and then id, while dueOf_ maps an id back to
 * its due time so that cancel can rebuild the key. The two maps must change together. runDue takes
 * calls off the front until the earliest one left is later than nowMs.
 */
#include "runtime/TimerQueue.h"

#include <cmath>

#include "runtime/Clock.h"

namespace rt {

double TimerQueue::now() const { return clock_ ? clock_->elapsedMs() : 0; }

TimerId TimerQueue::after(double delayMs, OwnerHandle owner, std::function<void()> call) {
    if (!(delayMs > 0)) delayMs = 0;
    return schedule(now() + delayMs, std::move(owner), std::move(call));
}

TimerId TimerQueue::schedule(double dueMs, OwnerHandle owner, std::function<void()> call) {
    if (!call) return 0;
    // A NaN key would break the map's ordering. The 0 returned is no real id, since next_ starts
    // at 1.
    if (!std::isfinite(dueMs)) return 0;
    TimerId id = next_++;
    byDue_.emplace(Key{dueMs, id}, Entry{std::move(owner), std::move(call)});
    dueOf_.emplace(id, dueMs);
    return id;
}

bool TimerQueue::cancel(TimerId id) {
    auto it = dueOf_.find(id);
    if (it == dueOf_.end()) return false;
    byDue_.erase(Key{it->second, id});
    dueOf_.erase(it);
    return true;
}

bool TimerQueue::pending(TimerId id) const { return dueOf_.count(id) != 0; }

std::optional<double> TimerQueue::nextDue() const {
    if (byDue_.empty()) return std::nullopt;
    return byDue_.begin()->first.first;
}

int TimerQueue::runDue(double nowMs, const std::function<void()>& afterEach) {
    int ran = 0;
    while (!byDue_.empty() && byDue_.begin()->first.first <= nowMs) {
        // Taken out of both maps before it runs, so the call may schedule, cancel or clear without
        // touching the entry being executed.
        auto node = byDue_.extract(byDue_.begin());
        dueOf_.erase(node.key().second);
        Entry& e = node.mapped();
        if (hasNoOwner(e.owner)) {
            e.call();
        } else if (auto keep = e.owner.lock()) {
            e.call();
        } else {
            continue;
        }
        ++ran;
        if (afterEach) afterEach();
    }
    return ran;
}

void TimerQueue::clear() {
    byDue_.clear();
    dueOf_.clear();
}

}  // namespace rt
