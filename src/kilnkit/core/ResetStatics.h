#pragma once

#include <functional>

namespace mofu {

// The process-wide state of the game (singletons, environments, caches) puts itself back through one
// call, so that a test's next App starts as a fresh process would. Each static registers its own reset
// where it is defined:
//
//   const StaticReset kReset([] { state() = {}; });
//
// resetAllStatics() runs them in reverse order of registration (later layers first).
class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
};

void resetAllStatics();

}  // namespace mofu
