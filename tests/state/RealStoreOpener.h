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

// Opens the SQLite save store on a test folder. Kept apart from the files that include the game state's
// store seam: the store's own value type and the seam's value alias share a name.
namespace mofu::test {

std::shared_ptr<BaseSharedObject> openRealStore(const std::shared_ptr<plat::HeadlessFiles>& files);
void closeRealStores();
// Every row of the save table: key -> (value column, type column).
std::map<std::string, std::pair<std::optional<std::string>, std::string>> realRows(const plat::HeadlessFiles& files);

}  // namespace mofu::test
