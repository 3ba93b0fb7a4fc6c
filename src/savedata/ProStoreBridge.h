#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mofu {

class BaseSharedObject;

// The game state's view of the store, in plain types (the game state's own seam spells them the same),
// so that its adapter never needs the store's value type.
namespace prostore {

using Value = std::variant<std::monostate, bool, double, std::string, std::vector<std::int32_t>>;

// Unset and kinds the game state does not keep read as std::monostate.
Value read(const BaseSharedObject& store, const std::string& key);
// std::monostate writes null (the row goes at the next flush); a vector reuses the map's own vector.
void write(BaseSharedObject& store, const std::string& key, Value value);
bool flush(BaseSharedObject& store);

}  // namespace prostore
}  // namespace mofu
