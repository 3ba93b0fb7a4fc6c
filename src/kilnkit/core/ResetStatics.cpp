/*
 * Keeps the reset functions in a function-local list, so static objects can register whatever
 * their start-up order across files.
 */
#include "kilnkit/core/ResetStatics.h"

#include <vector>

namespace mofu {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

}  // namespace

StaticReset::StaticReset(std::function<void()> reset) {
    // An empty function is dropped, as calling it later would throw.
    if (reset) resets().push_back(std::move(reset));
}

void resetAllStatics() {
    const auto& r = resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

}  // namespace mofu
