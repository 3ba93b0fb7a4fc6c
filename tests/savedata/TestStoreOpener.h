#pragma once

#include <memory>
#include <optional>
#include <string>

namespace plat {
class HeadlessFiles;
}

namespace mofu {
class BaseSharedObject;
}

// Opens the store without naming its value type, for test files that include the game state's seam
// (whose value alias has the same name).
namespace mofu::test {

std::shared_ptr<BaseSharedObject> openTestStore(const std::shared_ptr<plat::HeadlessFiles>& files);
void closeTestStores();
// The value column of a key's row, nullopt when there is no row; and its type column.
std::optional<std::string> storedValue(const plat::HeadlessFiles& files, const std::string& key);
std::optional<std::string> storedType(const plat::HeadlessFiles& files, const std::string& key);

}  // namespace mofu::test
