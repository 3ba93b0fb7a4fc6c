/*
 * Wraps the store set-up of StoreFixture in free functions for tests that do not derive from it.
 * Call openTestStore() first and closeTestStores() at the end, since the environment set here
 * outlives the call. The stored...() readers go to the live database directly, bypassing the open
 * store.
 */
#include "TestStoreOpener.h"

#include "StoreFixture.h"

namespace mofu::test {

std::shared_ptr<BaseSharedObject> openTestStore(const std::shared_ptr<plat::HeadlessFiles>& files) {
    MySqlLite::resetAll();
    OneSQL::setEnvironment({files, true, nullptr});
    return MySqlLite::getLocal("mofu");
}

void closeTestStores() {
    MySqlLite::resetAll();
    OneSQL::setEnvironment({});
}

std::optional<std::string> storedValue(const plat::HeadlessFiles& files, const std::string& key) {
    auto rows = StoreFixture::rowsOf(files.storagePath("mofuDB.db"));
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    // This is also nullopt when the row exists without a value; storedType() tells that case from
    // a missing row.
    return it->second.value;
}

std::optional<std::string> storedType(const plat::HeadlessFiles& files, const std::string& key) {
    auto rows = StoreFixture::rowsOf(files.storagePath("mofuDB.db"));
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second.type;
}

}  // namespace mofu::test
