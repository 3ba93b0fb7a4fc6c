#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace plat {
class HeadlessFiles;
}

namespace mofu {
class BaseSharedObject;
}

// Opens the SQLite save store on a test folder without naming its value type, for test files that
// include the game state's store seam (whose value alias has the same name).
namespace mofu::test {

std::shared_ptr<BaseSharedObject> openSaveStore(const std::shared_ptr<plat::HeadlessFiles>& files);
void closeSaveStores();

// Every row of the save table: key -> (value column, type column).
std::map<std::string, std::pair<std::optional<std::string>, std::string>> storedRows(const plat::HeadlessFiles& files);
// The value column of a key's row, nullopt when there is no row; and its type column.
std::optional<std::string> storedValue(const plat::HeadlessFiles& files, const std::string& key);
std::optional<std::string> storedType(const plat::HeadlessFiles& files, const std::string& key);

}  // namespace mofu::test
