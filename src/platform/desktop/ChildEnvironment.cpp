/*
 * Builds a filtered, null-terminated copy of the process environment.
 */
#include "platform/desktop/ChildEnvironment.h"

#include <string_view>

extern char** environ;

namespace plat {

ChildEnvironment::ChildEnvironment() {
    for (char** e = environ; e && *e; ++e)
        if (!std::string_view(*e).starts_with("MOFU_")) entries_.emplace_back(*e);
    // Taken only once entries_ is complete, since growth could invalidate these pointers.
    for (auto& entry : entries_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
}

}  // namespace plat
