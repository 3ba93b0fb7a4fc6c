/*
 * Keeps one save store per prefix, each reading its SQL table into two maps when it is
 * constructed. Callers work on `data`, while `dataLast` starts as a separate copy of the loaded
 * rows; flush() hands both to OneSQL together with the prepared statements. The SQL calls are
 * forwarded to OneSQL, and the transfer calls to a client made on first use.
 */
#include "savedata/MySqlLite.h"

#include "kilnkit/core/Log.h"
#include "savedata/DataIkouClient.h"
#include "savedata/SaveCodec.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

struct Stores {
    std::map<std::string, std::shared_ptr<MySqlLite>> byPrefix;
    std::shared_ptr<MySqlLite> first;
};

Stores& stores() {
    static Stores s;
    return s;
}

constexpr const char* kLogName = "MySqlLite";

}  // namespace

// The prefix alone selects the store: for a known one, copyTables and SD_PATH are ignored and the
// existing store is returned.
std::shared_ptr<MySqlLite> MySqlLite::getLocal(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                                               const std::string& SD_PATH) {
    auto& s = stores();
    if (auto it = s.byPrefix.find(appPrefix); it != s.byPrefix.end()) return it->second;
    auto made = std::shared_ptr<MySqlLite>(new MySqlLite(appPrefix, copyTables, SD_PATH));
    s.byPrefix.emplace(appPrefix, made);
    if (!s.first) s.first = made;
    return made;
}

// The store made first, whatever its prefix; null before the first getLocal() and again after
// resetAll().
std::shared_ptr<MySqlLite> MySqlLite::getInstance() { return stores().first; }

// A caller still holding a store keeps that object alive, but the next getLocal() with its prefix
// makes a new one.
void MySqlLite::resetAll() {
    auto& s = stores();
    s.byPrefix.clear();
    s.first.reset();
    OneSQL::resetInstance();
}

MySqlLite::MySqlLite(std::string prefix, const std::vector<std::string>& copyTables, const std::string& sdPath)
    : appPrefix(std::move(prefix)) {
    oneSQL = OneSQL::getInstance(appPrefix, copyTables, sdPath);
    // Must be set before load(), which creates and reads the table by this name.
    table_ = OneSQL::tableName(appPrefix);
    load();
}

void MySqlLite::load() {
    execute(SaveTable::createSql(table_));
    for (auto& row : oneSQL->loadRows(table_)) {
        const bool known = SaveCodec::isKnownType(row.type);
        if (!known) Log::logWarning(kLogName, "load() @ " + row.key + " has an unknown type; read as text");
        // A row of unknown type is decoded as "P", so its value is kept rather than dropped.
        SaveValue value = SaveCodec::decode(row.value, known ? std::string_view(row.type) : "P");
        // The clone goes to `data` before the original is moved into `dataLast`, so later edits to
        // one do not show up in the other.
        data.set(row.key, value.clone());
        dataLast.set(row.key, std::move(value));
    }
}

bool MySqlLite::flush() {
    // Leaves before the hook, so with this flag set neither the hook nor a write happens.
    if (torikomiSaikidou) return false;
    // Runs ahead of the write, so what the hook puts into `data` is part of this flush. It also
    // runs when the database then proves not writable. The local copy lets the hook replace or
    // clear `beforeFlush` while running.
    if (auto hook = beforeFlush) hook();
    if (!oneSQL || !oneSQL->isWritable()) return false;
    // Prepared once and kept for later flushes; if preparing fails, the next flush tries again.
    if (!flushStatements.ready()) {
        flushStatements = oneSQL->prepareFlushStatements(table_);
        if (!flushStatements.ready()) return false;
    }
    return oneSQL->flush(data, dataLast, flushStatements);
}

bool MySqlLite::backupEXE() { return oneSQL && oneSQL->backupEXE(); }

void MySqlLite::sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) {
    // The three transfer calls share this client, and whichever comes first creates it.
    if (!transfer_) transfer_ = makeDataIkouClient();
    transfer_->sendSaveCan(*this, savekey, rand_id, std::move(res_func));
}

void MySqlLite::sendSaveData(std::function<void(int, const std::string&, const std::string&)> res_func) {
    if (!transfer_) transfer_ = makeDataIkouClient();
    transfer_->sendSaveData(*this, std::move(res_func));
}

void MySqlLite::getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) {
    if (!transfer_) transfer_ = makeDataIkouClient();
    transfer_->getSaveData(*this, savekey, rand_id, std::move(res_func));
}

void MySqlLite::selectActionMaster(const std::string& sql, const std::vector<plat::SqlValue>& param) {
    oneSQL->execute_in(OneSQL::Target::Master, sql, param);
}

void MySqlLite::selectAction(const std::string& sql, const std::vector<plat::SqlValue>& param) {
    oneSQL->execute_in(OneSQL::Target::Read, sql, param);
}

void MySqlLite::execute(const std::string& sql, const std::vector<plat::SqlValue>& param) {
    oneSQL->execute_in(OneSQL::Target::Write, sql, param);
}

int MySqlLite::getResultLength() { return oneSQL->getResultLength(); }
std::optional<plat::SqlRow> MySqlLite::fetchRow() { return oneSQL->fetchRow(); }

// Reads `dataLast`, not `data`, so a key just added to `data` is not listed until `dataLast` has
// it too.
std::vector<std::string> MySqlLite::storedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : dataLast)
        if (!v.isUnset()) keys.push_back(k);
    return keys;
}

bool MySqlLite::deleteAction(const std::string& table, const std::string& where, const std::vector<plat::SqlValue>& param) {
    return oneSQL->deleteAction(table, where, param);
}

bool MySqlLite::updateAction(const std::string& table, const RowFields& fields, const std::string& where,
                             const std::vector<plat::SqlValue>& param) {
    return oneSQL->updateAction(table, fields, where, param);
}

bool MySqlLite::insertAction(const std::string& table, const RowFields& fields) {
    return oneSQL->insertAction(table, fields);
}

void MySqlLite::tmoFileDelete() {
    if (oneSQL->files().exists(oneSQL->dbFileTmp)) oneSQL->files().remove(oneSQL->dbFileTmp);
}

namespace {
// Hands resetAll() to the shared static reset, so the stores are dropped along with other
// registered state.
const StaticReset kReset([] { MySqlLite::resetAll(); });
}  // namespace

}  // namespace mofu
