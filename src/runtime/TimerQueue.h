#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/Owner.h"

namespace rt {

class Clock;

using TimerId = std::uint64_t;

// One-shot calls due at a moment of the runtime's clock (milliseconds since start, fractions allowed),
// run in due order, calls due at the same moment in the order they were made. A call whose owner is gone
// by then is dropped without running.
class TimerQueue {
public:
    explicit TimerQueue(std::shared_ptr<const Clock> clock) : clock_(std::move(clock)) {}

    // A call delayMs from now (a negative or missing delay counts as 0).
    TimerId after(double delayMs, OwnerHandle owner, std::function<void()> call);
    TimerId schedule(double dueMs, OwnerHandle owner, std::function<void()> call);
    double now() const;
    bool cancel(TimerId id);
    bool pending(TimerId id) const;
    std::optional<double> nextDue() const;
    // Runs every call due at or before nowMs, including calls that those calls schedule within the
    // window; afterEach runs after every call (the runtime flushes frame scripts there).
    int runDue(double nowMs, const std::function<void()>& afterEach = {});
    std::size_t size() const { return byDue_.size(); }
    void clear();

private:
    struct Entry {
        OwnerHandle owner;
        std::function<void()> call;
    };
    using Key = std::pair<double, TimerId>;
    std::map<Key, Entry> byDue_;
    std::map<TimerId, double> dueOf_;
    std::shared_ptr<const Clock> clock_;
    TimerId next_ = 1;
};

}  // namespace rt
