#pragma once

#include <memory>

namespace rt {

// The weak handle every deferred call keeps of its owner. A call whose owner is gone is dropped; a call
// made with no owner at all (a default-constructed handle) belongs to the runtime and always runs.
using OwnerHandle = std::weak_ptr<const void>;

inline bool hasNoOwner(const OwnerHandle& h) {
    OwnerHandle none;
    return !h.owner_before(none) && !none.owner_before(h);
}

// Whether the owner of a call still lives (always true for runtime-owned calls).
inline bool ownerAlive(const OwnerHandle& h) { return hasNoOwner(h) || !h.expired(); }

}  // namespace rt
