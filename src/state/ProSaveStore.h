#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace mofu {

// The values the game state keeps in the save store: nothing (absent or deleted), a Boolean, a number,
// a text, or a vector of 32-bit ints. After a restart the store hands scalars back as texts, so the
// game state converts every value it reads.
using SaveIntVector = std::vector<int32_t>;
using ProSaveValue = std::variant<std::monostate, bool, double, std::string, SaveIntVector>;

// The seam between the game state and the save store: the store's key -> value map and its flush.
class ProSaveStore {
public:
    virtual ~ProSaveStore() = default;
    // The value under the key, or std::monostate when the key holds nothing.
    virtual ProSaveValue read(const std::string& key) const = 0;
    virtual void write(const std::string& key, ProSaveValue value) = 0;
    // Writes the changed keys to disk; false when nothing could be written.
    virtual bool flush() = 0;
    // Runs at the start of every flush of the store, whoever asks for it (empty: none).
    virtual void setBeforeFlush(std::function<void()> hook) = 0;
};

}  // namespace mofu
