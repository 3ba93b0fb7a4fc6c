/*
 * Opens and closes the save store on a test's files, and reads its table back through a separate
 * read-only connection, so tests see what is in the database file itself rather than what the
 * store object reports.
 */
#include "support/SaveStoreOpener.h"

#include <vector>

#include "platform/Sqlite.h"
#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"

namespace mofu::test {

std::shared_ptr<BaseSharedObject> openSaveStore(const std::shared_ptr<plat::HeadlessFiles>& files) {
    MySqlLite::resetAll();
    OneSQL::setEnvironment({files, true, nullptr});
    return MySqlLite::getLocal("mofu");
}

void closeSaveStores() {
    MySqlLite::resetAll();
    OneSQL::setEnvironment({});
}

// A database that cannot be opened gives an empty map, just like an empty table. A NULL value
// stays nullopt, while a NULL type becomes an empty string.
std::map<std::string, std::pair<std::optional<std::string>, std::string>> storedRows(const plat::HeadlessFiles& files) {
    std::map<std::string, std::pair<std::optional<std::string>, std::string>> out;
    auto c = plat::SqliteConnection::open(files.storagePath("mofuDB.db"), plat::OpenMode::ReadOnly);
    if (!c) return out;
    std::vector<plat::SqlRow> rows;
    c->query("SELECT key, value, type FROM etc_data_mofu", {}, &rows);
    for (auto& r : rows) out[*r.text("key")] = {r.text("value"), r.text("type").value_or("")};
    return out;
}

// Nullopt also stands for a row whose value is NULL; storedType() tells the two apart, as it
// returns a string for any existing row.
std::optional<std::string> storedValue(const plat::HeadlessFiles& files, const std::string& key) {
    auto rows = storedRows(files);
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second.first;
}

std::optional<std::string> storedType(const plat::HeadlessFiles& files, const std::string& key) {
    auto rows = storedRows(files);
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second.second;
}

}  // namespace mofu::test
