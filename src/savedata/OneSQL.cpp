/*
 * Keeps one SQLite save store per process: it picks or restores the live file, opens a write, a
 * read and a master connection, and writes the changed entries of a SaveMap in one transaction.
 * The environment must be set first; getInstance then builds the store, rows are loaded, and flush
 * compares the live map with a kept copy that follows the table. A write marks the backup as due,
 * and backupEXE then copies the live file over it. openErrFlg ties the parts together: showing a
 * message sets it, and from then on statements, flushes and backups are refused, while the restore
 * button still works.
 */
#include "savedata/OneSQL.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "kilnkit/utility/Str.h"
#include "platform/DeviceFacts.h"
#include "kilnkit/core/Log.h"
#include "savedata/SaveCodec.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

// A function-local static is built on first use, so code run during static initialisation
// elsewhere can call this in any order.
SaveStoreEnvironment& env() {
    static SaveStoreEnvironment e;
    return e;
}

std::shared_ptr<OneSQL>& slot() {
    static std::shared_ptr<OneSQL> s;
    return s;
}

// SQLite opens a file lazily, so a successful open proves little. This query makes it read the
// header and the schema, and a file that is no database fails here.
bool readable(plat::SqliteConnection& c) { return c.query("SELECT count(*) FROM sqlite_master").ok(); }

// A commit reported as done must survive a power loss. In the rollback modes the default (FULL) does
// not sync the folder after deleting the journal, which a power loss can bring back to undo the
// commit; EXTRA does. In WAL mode FULL syncs the log at each commit.
bool makeDurable(plat::SqliteConnection& c) {
    std::vector<plat::SqlRow> mode;
    if (!c.query("PRAGMA journal_mode", {}, &mode).ok() || mode.empty()) return false;
    const bool wal = mode.front().values.size() == 1 && plat::sqlValueText(mode.front().values[0]) == "wal";
    // The synchronous setting belongs to the connection and not to the file, so each connection
    // that writes has to be given it anew.
    return c.exec(wal ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA").ok();
}

bool equalsIgnoreCase(const std::string& a, const char* b) {
    std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// SQLite matches column names without regard to case, so "KEY" passes just as "key" does.
bool isColumn(const std::string& name) {
    return equalsIgnoreCase(name, "key") || equalsIgnoreCase(name, "value") || equalsIgnoreCase(name, "type");
}

// Anything but a string or a number becomes the empty value. An SqlExpression must not get here:
// the callers put its text into the SQL before they bind the rest.
plat::SqlValue bindable(const RowValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::monostate{};
}

}  // namespace

// A store that already exists keeps the files service, desktop choice and presenter it was made
// with; a change here reaches the next one made.
void OneSQL::setEnvironment(SaveStoreEnvironment environment) { env() = std::move(environment); }
const SaveStoreEnvironment& OneSQL::environment() { return env(); }

std::shared_ptr<OneSQL> OneSQL::getInstance(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                                            const std::string& SD_PATH) {
    // The first store wins: a later call with another prefix or other tables gets this same object
    // back.
    if (slot()) return slot();
    auto& e = env();
    auto files = e.files;
    if (!files) {
        // A programming error: the shell sets the environment before the first store opens.
        Log::logError("OneSQL", "getInstance() @ 保存フォルダが設定されていません。");
        throw std::logic_error("OneSQL: no files service in the save store's environment");
    }
    // An explicit build setting overrides what the device says.
    const bool desktop = e.desktopBuild.value_or(plat::deviceIdentity().kind == plat::PlatformKind::Desktop);
    auto made = std::shared_ptr<OneSQL>(new OneSQL(appPrefix, std::move(files), desktop, e.presenter));
    // The slot is filled before construct() runs, because construct() can show a message, and code
    // reached through the presenter must find this store and not start a second one. The work is
    // also kept out of the constructor because weak_from_this() yields nothing until a shared_ptr
    // owns the object.
    slot() = made;
    made->construct(copyTables, SD_PATH);
    return made;
}

std::shared_ptr<OneSQL> OneSQL::instanceIfAny() { return slot(); }

// The connections are dropped one by one because others may still hold the shared_ptr. Clearing
// the slot alone would then leave the files open.
void OneSQL::resetInstance() {
    if (auto s = slot()) {
        s->conn.reset();
        s->connIns.reset();
        s->connMaster.reset();
    }
    slot().reset();
}

OneSQL::OneSQL(std::string prefix, std::shared_ptr<plat::Files> files, bool desktop,
               std::shared_ptr<StorageMessagePresenter> presenter)
    : BaseClass("OneSQL"),
      appPrefix(std::move(prefix)),
      files_(std::move(files)),
      desktop_(desktop),
      presenter_(std::move(presenter)) {}

OneSQL::~OneSQL() = default;

// Settles the paths, checks the space and the master, restores a missing live file, then opens.
// The checks stop the later steps through openErrFlg, so their order matters.
void OneSQL::construct(const std::vector<std::string>& copyTables, const std::string& sdPath) {
    // With the prefix "mofu" the names are "mofuDB.db", "mofuDB.dbtmp" and "mofuDB_BACKUP.db".
    dbFile = files_->storagePath(appPrefix + "DB.db");
    dbFileTmp = dbFile + "tmp";
    dbFileBackup = files_->storagePath(appPrefix + "DB_BACKUP.db");
    if (!sdPath.empty()) logWarning("OneSQL() @ SD card placement is not supported; using the storage folder");
    removeLeftovers();

    // Must be read before anything opens: it tells onDatabaseOpen() to make the first backup, and
    // it rules out the restore further down.
    if (!files_->exists(dbFileBackup)) firstFLg = 1;

    // An unknown amount of free space is only logged; a known amount below the minimum stops the
    // store before any database is opened.
    auto free = files_->freeSpace(files_->storageFolder());
    if (!free) {
        logWarning("OneSQL() @ free space of the storage folder unknown; not checked");
    } else if (*free < FREE_SPACE_MIN) {
        disp_err_pop(StorageMessages::freeSpace(static_cast<double>(*free)));
        return;
    }

    dbMster = files_->installPath(appPrefix + "DB_Master.db");
    // There is no return here, but the message sets openErrFlg, so the restore is skipped and
    // _open() does nothing. On desktop a missing master is let through, as _open() creates it
    // there.
    if (!files_->exists(dbMster) && !desktop_) disp_err_pop(StorageMessages::MASTER_MISSING);

    // A live file that vanished while its backup is there: start from the backup, not from a new game
    // that the next backup copy would write over it.
    if (openErrFlg == ERR_NONE && !files_->exists(dbFile) && !firstFLg) {
        auto test = plat::SqliteConnection::open(dbFileBackup, plat::OpenMode::ReadOnly);
        if (test && test->isIntact(true)) {
            // The test connection is closed before its file is copied.
            test.reset();
            if (replaceLiveWith(dbFileBackup)) logWarning("OneSQL() @ live database missing; restored from the backup");
        }
    }

    _open();
    if (openErrFlg != ERR_NONE) return;
    copyTablesFromMaster(copyTables);
}

// These are the working names of copyDatabase() and replaceLiveWith(). One that is still there at
// the start comes from a run that ended midway, as the finished file is renamed away.
void OneSQL::removeLeftovers() {
    for (const auto& p : {dbFileBackup + ".part", dbFileBackup + ".part-journal", dbFile + ".restore",
                          dbFile + ".restore.part"}) {
        if (files_->exists(p)) files_->remove(p);
    }
}

// Opens whichever of the three connections is absent, so it can be called again after _close() or
// closeLive(). The write connection goes first since it creates the file that the read-only one
// needs. All three blocks run even after a failure, and the last one to fail decides the error
// code.
void OneSQL::_open() {
    if (openErrFlg != ERR_NONE) return;

    if (!connIns) {
        plat::SqlResult err;
        auto c = plat::SqliteConnection::open(dbFile, plat::OpenMode::Create, &err);
        // The connection is kept only when the file is intact and the durable setting took hold;
        // otherwise it is closed and the store counts as not writable.
        if (c && c->isIntact(true) && makeDurable(*c)) {
            connIns = std::move(c);
            // Comes after connIns is set, because the first backup is copied through that
            // connection.
            onDatabaseOpen();
        } else {
            logError("_open() @ write connection failed: " + (c ? c->lastError().message : err.message));
            openErrFlg = ERR_WRITE_OPEN;
        }
    }
    if (!conn) {
        plat::SqlResult err;
        auto c = plat::SqliteConnection::open(dbFile, plat::OpenMode::ReadOnly, &err);
        if (c && readable(*c)) {
            conn = std::move(c);
        } else {
            logError("_open() @ read connection failed: " + (c ? c->lastError().message : err.message));
            openErrFlg = ERR_READ_OPEN;
        }
    }
    if (!connMaster) {
        plat::SqlResult err;
        auto c = plat::SqliteConnection::open(dbMster, desktop_ ? plat::OpenMode::Create : plat::OpenMode::ReadOnly, &err);
        if (c && readable(*c)) {
            connMaster = std::move(c);
        } else {
            logError("_open() @ master connection failed: " + (c ? c->lastError().message : err.message));
            openErrFlg = ERR_MASTER_OPEN;
        }
    }
    if (openErrFlg == ERR_NONE) return;

    if ((openErrFlg == ERR_READ_OPEN || openErrFlg == ERR_WRITE_OPEN) && !autoRekabari) {
        // Set before the retry, so the nested _open() cannot start a second recovery and the
        // recursion ends after one step.
        autoRekabari = 1;
        auto liveTime = files_->modificationTime(dbFile);
        auto backupTime = files_->modificationTime(dbFileBackup);
        // The backup is taken without asking only when it is at least as new as the live file, so
        // no later save is lost. With the live file from 10:00 and the backup from 10:05 it is
        // copied back; with the live file from 10:10 the player is asked instead.
        if (liveTime && backupTime && *liveTime <= *backupTime) {
            const int code = openErrFlg;
            // Has to be cleared first, as _open() returns at once while a code is set. The old
            // code is put back if the copy fails, so that the message can show it.
            openErrFlg = ERR_NONE;
            if (replaceLiveWith(dbFileBackup)) {
                logWarning("_open() @ live database unreadable; recovered from the backup");
                _open();
                return;
            }
            logError("_open() @ recovery copy from the backup failed");
            openErrFlg = code;
        }
    }

    // No restore button is offered here: the backup is a copy of the live file and cannot mend the
    // master.
    if (openErrFlg == ERR_MASTER_OPEN) {
        disp_err_pop(StorageMessages::masterOpenFailed(openErrFlg));
        return;
    }
    showSaveDataOpenFailed(openErrFlg);
}

void OneSQL::showSaveDataOpenFailed(int code) {
    if (files_->exists(dbFileBackup)) {
        // The callback is stored in this very object, so a shared_ptr in it would keep the store
        // alive for ever.
        std::weak_ptr<OneSQL> weak = weak_from_this();
        disp_err_pop(StorageMessages::saveDataOpenFailed(code, fileDateToString(dbFileBackup)),
                     StorageMessages::RESTORE_BUTTON, [weak] {
                         if (auto self = weak.lock()) self->_backup();
                     });
    } else {
        disp_err_pop(StorageMessages::saveDataOpenFailed(code, std::nullopt));
    }
}

// Acts once per store, however often the write connection is reopened, and copies only when no
// backup existed at the start. A failed copy is logged and the store goes on.
void OneSQL::onDatabaseOpen() {
    if (writeOpenedOnce_) return;
    writeOpenedOnce_ = true;
    if (firstFLg && !copyLiveTo(dbFileBackup)) logWarning("onDatabaseOpen() @ first backup copy failed");
}

void OneSQL::_close() {
    if (openErrFlg != ERR_NONE) return;
    conn.reset();
    connIns.reset();
    connMaster.reset();
}

// Leaves the master open, since only the live file is about to be replaced.
void OneSQL::closeLive() {
    conn.reset();
    connIns.reset();
}

// Builds the copy under a ".part" name and renames it at the end, so a failure midway leaves the
// old target as it was.
bool OneSQL::copyDatabase(plat::SqliteConnection& source, const std::string& target) {
    const std::string part = target + ".part";
    // Create mode would open a leftover file and work on its old content, so it is removed first,
    // together with its journal.
    files_->remove(part);
    files_->remove(part + "-journal");
    plat::SqlResult r;
    {
        // The inner block closes the new database before it is renamed.
        auto dest = plat::SqliteConnection::open(part, plat::OpenMode::Create, &r);
        if (dest && !makeDurable(*dest)) r = dest->lastError();
        if (dest && r.ok()) r = plat::SqliteConnection::backup(source, *dest);
    }
    if (!r.ok()) {
        logWarning("copyDatabase() @ " + target + ": " + r.message);
        files_->remove(part);
        return false;
    }
    // A journal left beside the old target must not be replayed into the new one.
    files_->remove(target + "-journal");
    if (!files_->rename(part, target)) {
        logWarning("copyDatabase() @ rename to " + target + " failed");
        files_->remove(part);
        return false;
    }
    return true;
}

bool OneSQL::copyLiveTo(const std::string& path) {
    if (connIns && connIns->isOpen()) return copyDatabase(*connIns, path);
    // Without a write connection the file is opened for this copy alone, and not in Create mode,
    // since an empty new file must not become the backup.
    auto source = plat::SqliteConnection::open(dbFile, plat::OpenMode::ReadWrite);
    if (!source) return false;
    return copyDatabase(*source, path);
}

// False also means that nothing was written since the last copy, so it is not always a failure.
// The flag is cleared only after a good copy, so a failed one stays due.
bool OneSQL::backupEXE() {
    if (openErrFlg != ERR_NONE || backUpupdFlg == 0) return false;
    if (!copyLiveTo(dbFileBackup)) return false;
    backUpupdFlg = 0;
    return true;
}

// Leaves the live connections closed whether it succeeds or not; the caller decides whether to
// reopen.
bool OneSQL::replaceLiveWith(const std::string& path) {
    closeLive();
    const std::string staged = dbFile + ".restore";
    // The copy is staged first. If it fails, the live file and its journal are still untouched.
    if (!files_->copy(path, staged)) return false;
    // These side files belong to the old database, and SQLite would apply them to the new one if
    // they stayed. They go before the rename, so the new file never lies beside them.
    for (const char* side : {"-journal", "-wal", "-shm"}) files_->remove(dbFile + side);
    if (!files_->rename(staged, dbFile)) {
        files_->remove(staged);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

bool OneSQL::execute_in(Target target, const std::string& sql, const std::vector<plat::SqlValue>& param) {
    if (openErrFlg != ERR_NONE) return false;
    plat::SqliteConnection* c = target == Target::Write ? connIns.get()
                                : target == Target::Read ? conn.get()
                                                         : connMaster.get();
    if (!c || !c->isOpen()) {
        // The old result is cleared here too, so that rows of an earlier statement are not taken
        // for the answer to this one.
        lastSql = sql;
        result_.clear();
        resultRows_ = fetchCnt_ = 0;
        statementFailed({plat::sqlite_code::MISUSE, plat::sqlite_code::MISUSE, "connection not open"}, sql);
        return false;
    }
    return execute_in(*c, sql, param);
}

bool OneSQL::execute_in(plat::SqliteConnection& connection, const std::string& sql,
                        const std::vector<plat::SqlValue>& param) {
    if (openErrFlg != ERR_NONE) return false;
    lastSql = sql;
    result_.clear();
    resultRows_ = fetchCnt_ = 0;
    // Rows are gathered in a local list, so a query that fails partway leaves an empty result and
    // not half of one.
    std::vector<plat::SqlRow> rows;
    auto r = connection.query(sql, param, &rows);
    if (!r.ok()) {
        statementFailed(r, sql);
        return false;
    }
    result_ = std::move(rows);
    resultRows_ = static_cast<int>(result_.size());
    return true;
}

int OneSQL::getResultLength() const { return openErrFlg != ERR_NONE ? 0 : resultRows_; }

// Hands out each buffered row once. After a query with two rows, three calls give the first, the
// second and nullopt; the next statement starts again from zero.
std::optional<plat::SqlRow> OneSQL::fetchRow() {
    if (openErrFlg != ERR_NONE) return std::nullopt;
    if (fetchCnt_ >= resultRows_ || fetchCnt_ >= static_cast<int>(result_.size())) return std::nullopt;
    return result_[static_cast<std::size_t>(fetchCnt_++)];
}

// A failed statement does more than log: both branches show a message, which sets openErrFlg and
// makes execute_in() refuse further statements.
void OneSQL::statementFailed(const plat::SqlResult& r, const std::string& what) {
    logError("execute() @ " + what + " : " + std::to_string(r.extended) + " " + r.message);
    // A full disk or an I/O error gets the storage message with the free space in it. The primary
    // code is compared here; the extended one is for the texts.
    if (r.code == plat::sqlite_code::FULL || r.code == plat::sqlite_code::IOERR) {
        disp_err_pop(StorageMessages::writeFailed(getSpaceSIze()));
    } else {
        disp_err_pop(StorageMessages::sqlError(r.extended, plat::SqlResult::describe(r.extended), r.message));
    }
}

// Copies the definitions of the named tables and their indexes, not their rows.
void OneSQL::copyTablesFromMaster(const std::vector<std::string>& copyTables) {
    if (copyTables.empty()) return;
    auto wanted = [&copyTables](const std::string& name) {
        for (const auto& t : copyTables)
            if (t == name) return true;
        return false;
    };
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and come with
    // their table, so they are left out.
    if (!execute_in(Target::Master, "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL"))
        return;
    // A copy is needed because the CREATE statements below go through execute_in(), which clears
    // result_.
    auto rows = result_;
    for (const auto& row : rows) {
        // All tables come before any index, as an index cannot be created without its table.
        // "CREATE TABLE t(a)" is run as "CREATE TABLE IF NOT EXISTS t(a)", so a table from an
        // earlier start stays.
        if (row.text("type").value_or("") != "table" || !wanted(row.text("name").value_or(""))) continue;
        if (!execute_in(Target::Write,
                        Str::replaceFirst(row.text("sql").value_or(""), "CREATE TABLE", "CREATE TABLE IF NOT EXISTS")))
            return;
    }
    for (const auto& row : rows) {
        if (row.text("type").value_or("") != "index" || !wanted(row.text("tbl_name").value_or(""))) continue;
        // The result is not looked at: an index that cannot be made does not stop the store,
        // whereas a failed table ends the copying with a message.
        connIns->exec(Str::replaceFirst(row.text("sql").value_or(""), "CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
    }
}

// ---------------------------------------------------------------------------------------------------

std::optional<KeptSlots::Slot> KeptSlots::find(SaveMap& kept, std::uint64_t order, const std::string& key) {
    // A new generation means the remembered positions in the kept map can no longer be used, so
    // all are dropped.
    if (kept.generation() != generation_) {
        generation_ = kept.generation();
        byOrder_.clear();
    }
    // The key is compared as well, because flush() may number entries by plain position in one run
    // and by the map's own order in another. An order that now means another key is then a miss
    // and not a wrong entry.
    if (order < byOrder_.size())
        if (const auto& at = byOrder_[order]; at && at->second->first == key) return at;
    auto found = kept.slot(key);
    // Orders rise with every key the live map took in; far past its size the table would be mostly holes.
    if (found && order < 4 * kept.size() + 1024) {
        if (order >= byOrder_.size()) byOrder_.resize(order + 1);
        byOrder_[order] = found;
    }
    return found;
}

FlushStatements OneSQL::prepareFlushStatements(const std::string& table) {
    FlushStatements s;
    if (!isWritable()) return s;
    // The three texts share one numbering, 1 for key, 2 for value and 3 for type, so flush() binds
    // them all with the same code. ON CONFLICT(key) needs a unique key column in the table.
    const std::string texts[3] = {
        "INSERT INTO " + table + " (key,value,type) VALUES (?1,?2,?3)"
        " ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type",
        "UPDATE " + table + " SET value = ?2, type = ?3 WHERE key = ?1",
        "DELETE FROM " + table + " WHERE key = ?1"};
    std::shared_ptr<plat::SqliteStatement>* slots[3] = {&s.ins, &s.upd, &s.del};
    for (int i = 0; i < 3; ++i) {
        plat::SqlResult err;
        *slots[i] = connIns->prepare(texts[i], &err);
        if (!*slots[i]) {
            statementFailed(err, texts[i]);
            // All or none: the statements prepared so far are dropped, so flush() is never left
            // with part of the set.
            return {};
        }
    }
    return s;
}

// An empty list can mean an empty table or a failure. A failed read or a refused table also shows
// a message, while a connection that is not open gives no sign.
std::vector<SaveRow> OneSQL::loadRows(const std::string& table) {
    if (openErrFlg != ERR_NONE || !conn || !conn->isOpen()) return {};
    auto read = SaveTable::read(*conn, table);
    if (!read.sql.ok()) {
        statementFailed(read.sql, "load " + table);
        return {};
    }
    if (read.refused) {
        // Nothing of it is taken and nothing is written over it: the player may restore the backup.
        logError("loadRows() @ the save data is damaged: " + *read.refused);
        showSaveDataOpenFailed(ERR_READ_OPEN);
        return {};
    }
    return std::move(read.rows);
}

// Picks the entries that may differ from dataLast, writes the real differences in one transaction,
// and brings dataLast up to date only after the commit. Returns true also when there was nothing
// to write.
bool OneSQL::flush(SaveMap& data, SaveMap& dataLast, FlushStatements& st) {
    if (!isWritable() || !st.ready()) return false;

    // The texts are bound where they lie (the statements number them key, value, type); the bindings are
    // cleared before they go. A run leaves its statement reset.
    auto run = [](plat::SqliteStatement& stmt, const std::string& key, const SaveCodec::Encoded* enc) {
        auto r = stmt.bindTextInPlace(1, key);
        if (r.ok() && enc) r = stmt.bindTextInPlace(2, enc->text);
        if (r.ok() && enc) r = stmt.bindTextInPlace(3, enc->type);
        if (r.ok()) r = stmt.run();
        stmt.clearBindings();
        return r;
    };

    // The transaction begins with the first write, so a flush with nothing to write touches no lock.
    flushFlg = 1;
    bool began = false;
    plat::SqlResult r;
    // A failed begin leaves its error in the shared r, which is what gets reported after the loop.
    auto begin = [&] {
        if (!began) {
            r = connIns->begin(true);
            began = r.ok();
        }
        return began;
    };
    // What the kept copy takes after the commit: keyed by the entries of `data`, which stay where they are
    // through the flush, with the kept copy's own entry when it has one (found once).
    struct Kept {
        std::string_view key;
        std::optional<std::pair<std::uint64_t, SaveMap::iterator>> at;
        const SaveValue* value;  // in `data`; nullptr: deleted
    };
    std::vector<Kept> kept;
    bool wrote = false;
    std::string failedKey;
    // Only what was written to since the last flush, and the containers, can differ from the last one.
    std::optional<SaveMap::Candidates> candidates;
    // When the kept copy cannot name what was touched in it, every entry of the live map is
    // compared instead.
    if (!dataLast.allTouched()) candidates = data.unsettled();
    if (candidates) {
        const std::size_t own = candidates->size();
        // A change to the kept copy counts too, since the comparison has two sides. A touched key
        // that the live map does not have is passed over.
        for (std::string_view k : dataLast.touchedKeys())
            if (auto slot = data.slot(k)) candidates->push_back(*slot);
        if (candidates->size() > own) {
            auto byOrder = [](const auto& a, const auto& b) { return a.first < b.first; };
            auto sameOrder = [](const auto& a, const auto& b) { return a.first == b.first; };
            // A key can be in both sets and must be handled once. Orders 2, 5, 9 with 5 and 1
            // added become 1, 2, 5, 9; unique() drops only neighbours, hence the sort.
            std::sort(candidates->begin(), candidates->end(), byOrder);
            candidates->erase(std::unique(candidates->begin(), candidates->end(), sameOrder), candidates->end());
        }
    } else {
        candidates.emplace();
        candidates->reserve(data.size());
        std::uint64_t order = 0;
        for (auto it = data.begin(); it != data.end(); ++it) candidates->emplace_back(order++, it);
    }
    kept.reserve(candidates->size());
    SaveCodec::Encoded enc;
    for (auto& [order, entry] : *candidates) {
        const std::string& key = entry->first;
        SaveValue& value = entry->second;
        const auto lastAt = st.kept.find(dataLast, order, key);
        const SaveValue* last = lastAt ? &lastAt->second->second : nullptr;
        // A key deleted earlier stays in the kept copy as null, so a missing entry and a null one
        // are treated alike.
        const bool lastUnset = !last || last->isUnset();
        // A NaN has no text that reads back as a number; it is stored as unset.
        const bool unset = value.isUnset() || value.isNaN();
        // Changes the live value itself, and before the comparison, so that changed() and encode()
        // see the same form.
        if (value.isListLike()) SaveCodec::applyBlankRule(value);
        // The order of the terms protects *last. Without a kept entry lastUnset is true, so one of
        // the first two terms already decides and changed() is not reached. An unset candidate
        // always leads to a DELETE, which does nothing if there is no row.
        const bool write = (lastUnset && !unset) || unset || SaveCodec::changed(value, *last);
        if (!write) continue;
        if (!unset) {
            SaveCodec::encode(value, enc);
            if (enc.refused) {
                // The warning appears once per key. The table and the kept copy hold on to their
                // former value, and the other keys are still written.
                if (refusedKeys_.insert(key).second)
                    logWarning("flush() @ " + key + " not written: " + *enc.refused);
                continue;
            }
            // Forgotten after a good encoding, so a later refusal of the same key is logged again.
            if (!refusedKeys_.empty()) refusedKeys_.erase(key);
        }
        if (!begin()) {
            failedKey = key;
            break;
        }
        if (lastUnset && !unset) {
            // The insert is an upsert, so a row the kept copy knows nothing of is overwritten and
            // does not cause a conflict.
            r = run(*st.ins, key, &enc);
            kept.push_back({key, lastAt, &value});
        } else if (unset) {
            r = run(*st.del, key, nullptr);
            kept.push_back({key, lastAt, nullptr});
        } else {
            r = run(*st.upd, key, &enc);
            // An update that met no row means the row went away behind the kept copy, for instance
            // through deleteAction(). The value is then inserted.
            if (r.ok() && connIns->changes() == 0) r = run(*st.ins, key, &enc);
            kept.push_back({key, lastAt, &value});
        }
        if (!r.ok()) {
            failedKey = key;
            break;
        }
        wrote = true;
    }
    if (r.ok() && began) r = connIns->commit();
    // On failure dataLast has not been changed, so it still matches the table after the rollback.
    // failedKey is empty when the commit itself failed.
    if (!r.ok()) {
        if (began) connIns->rollback();
        flushFlg = 0;
        statementFailed(r, "flush " + failedKey);
        return false;
    }
    flushFlg = 0;
    if (wrote) backUpupdFlg = 1;
    // Applied only now, because before the commit any of these writes could still have been
    // undone. A deleted key becomes null in the kept copy and is not removed.
    for (const auto& k : kept) {
        if (k.at && k.value) dataLast.setSettledClone(*k.at, *k.value);
        else if (k.at) dataLast.setSettled(*k.at, SaveValue::null());
        else dataLast.setSettled(k.key, k.value ? k.value->clone() : SaveValue::null());
    }
    // Both maps start afresh, so the next flush looks only at later changes and at containers.
    data.markSettled();
    dataLast.markSettled();
    return true;
}

// ---------------------------------------------------------------------------------------------------

bool OneSQL::checkTable(const std::string& table) const {
    // A table name cannot be a bound parameter and goes into the SQL as text, so only the store's
    // own table is let through.
    if (table == tableName(appPrefix)) return true;
    logError("rowAction() @ unknown table: " + table);
    return false;
}

// Field names also become SQL text, so they are limited to the three columns. They are compared in
// lower case: "Key" beside "key" counts as repeated.
bool OneSQL::checkFields(const RowFields& data) const {
    if (data.empty()) {
        logError("rowAction() @ no fields");
        return false;
    }
    std::set<std::string> seen;
    for (const auto& [name, v] : data) {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!isColumn(name) || !seen.insert(lower).second) {
            logError("rowAction() @ unknown or repeated field: " + name);
            return false;
        }
    }
    return true;
}

// A condition of columns, bound parameters, comparison and logic words only: no literals, no other names.
bool OneSQL::checkWhere(const std::string& where, std::size_t params) const {
    // Only the vocabulary is checked; wrong grammar is left for SQLite to report. "key = ? AND
    // type IN (?,?)" passes with three parameters, while "key = 'a'" stops at the quote and "value
    // > 5" at the digit.
    static const char* words[] = {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "IN", "BETWEEN"};
    std::size_t marks = 0;
    std::size_t i = 0;
    // An empty condition is refused.
    bool ok = !where.empty();
    while (ok && i < where.size()) {
        char c = where[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '?') {
            // A numbered mark such as ?1 is refused at its digit, so the marks can be counted and
            // match the parameters from left to right.
            ++marks;
            ++i;
        } else if (c == '(' || c == ')' || c == ',' || c == '=' || c == '<' || c == '>') {
            ++i;
        } else if (c == '!' && i + 1 < where.size() && where[i + 1] == '=') {
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i;
            while (i < where.size() && (std::isalnum(static_cast<unsigned char>(where[i])) || where[i] == '_')) ++i;
            std::string word = where.substr(start, i - start);
            bool known = isColumn(word);
            for (const char* w : words) known = known || equalsIgnoreCase(word, w);
            ok = known;
        } else {
            ok = false;
        }
    }
    if (ok && marks == params) return true;
    logError("rowAction() @ condition refused: " + where);
    return false;
}

bool OneSQL::runRowStatement(const std::string& sql, const std::vector<plat::SqlValue>& param) {
    // While a flush is running its transaction is already open, and SQLite does not nest BEGIN.
    // The statement then joins that transaction, and commit or rollback is left to the flush.
    const bool own = flushFlg == 0;
    if (own) {
        auto r = connIns->begin(true);
        if (!r.ok()) {
            statementFailed(r, "BEGIN");
            return false;
        }
    }
    if (!execute_in(Target::Write, sql, param)) {
        // execute_in() has already shown the error, so only the transaction is left to end.
        if (own && connIns) connIns->rollback();
        return false;
    }
    if (own) {
        auto r = connIns->commit();
        if (!r.ok()) {
            connIns->rollback();
            statementFailed(r, "COMMIT");
            return false;
        }
    }
    backUpupdFlg = 1;
    return true;
}

bool OneSQL::deleteAction(const std::string& table, const std::string& where,
                          const std::vector<plat::SqlValue>& param) {
    if (!isWritable() || !checkTable(table) || !checkWhere(where, param.size())) return false;
    return runRowStatement("DELETE FROM " + table + " where " + where, param);
}

bool OneSQL::updateAction(const std::string& table, const RowFields& data, const std::string& where,
                          const std::vector<plat::SqlValue>& param) {
    if (!isWritable() || !checkTable(table) || !checkFields(data) || !checkWhere(where, param.size())) return false;
    std::string sql = "UPDATE " + table + " SET ";
    std::vector<plat::SqlValue> values;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto& [name, v] = data[i];
        sql += " " + name + " = ";
        // An expression goes into the text as it is and takes no place among the bound values.
        if (auto* e = std::get_if<SqlExpression>(&v)) {
            sql += e->sql();
        } else {
            sql += "?";
            values.push_back(bindable(v));
        }
        if (i + 1 < data.size()) sql += ",";
    }
    sql += " WHERE " + where;
    // The parameters of the condition come last because its marks stand after those of SET.
    // Setting value to "a" where "key = ?" with "k" binds "a", then "k".
    values.insert(values.end(), param.begin(), param.end());
    return runRowStatement(sql, values);
}

// Names and marks are built in one pass, so the nth name always belongs to the nth mark or
// expression.
bool OneSQL::insertAction(const std::string& table, const RowFields& data) {
    if (!isWritable() || !checkTable(table) || !checkFields(data)) return false;
    std::string names;
    std::string marks;
    std::vector<plat::SqlValue> values;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto& [name, v] = data[i];
        const bool last = i + 1 == data.size();
        names += " " + name + (last ? " " : ", ");
        if (auto* e = std::get_if<SqlExpression>(&v)) {
            marks += " " + e->sql() + (last ? " " : ", ");
        } else {
            marks += last ? " ? " : " ?, ";
            values.push_back(bindable(v));
        }
    }
    return runRowStatement("INSERT INTO " + table + "  ( " + names + ")  VALUES ( " + marks + ")  ", values);
}

// ---------------------------------------------------------------------------------------------------

double OneSQL::getDBSize() const {
    auto n = files_->size(dbFile);
    return n ? static_cast<double>(*n) : 0;
}

// Zero can mean a full disk or an unknown amount; getDBSize() likewise gives 0 when the size
// cannot be read.
double OneSQL::getSpaceSIze() const {
    auto n = files_->freeSpace(files_->storageFolder());
    return n ? static_cast<double>(*n) : 0;
}

std::string OneSQL::getUserDB_PATH() const { return files_->nativePath(dbFile); }
std::string OneSQL::getbackupDB_PATH() const { return files_->nativePath(dbFileBackup); }
std::string OneSQL::getMsterDB_PATH() const {
    // dbMster is still empty when construct() stopped for lack of space, so the path is worked out
    // here in that case.
    return files_->nativePath(dbMster.empty() ? files_->installPath(appPrefix + "DB_Master.db") : dbMster);
}

std::string OneSQL::fileDateToString(const std::string& path) const {
    auto t = files_->modificationTime(path);
    // Without a modification time the text is empty, and callers put it into the message as it is.
    if (!t) return {};
    std::time_t secs = std::chrono::system_clock::to_time_t(*t);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 is written as 3月. Nothing is
    // padded: five past nine reads 9時5分.
    return std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) + "月" +
           std::to_string(local.tm_mday) + "日 " + std::to_string(local.tm_hour) + "時" +
           std::to_string(local.tm_min) + "分" + std::to_string(local.tm_sec) + "秒";
}

// ---------------------------------------------------------------------------------------------------

void OneSQL::disp_err_pop(const std::string& errMSG, const std::optional<std::string>& btnMsg,
                          std::function<void()> func) {
    // Without a button label the function is dropped, so a callback from an earlier message cannot
    // be run by a later one.
    errLastFunc_ = btnMsg ? std::move(func) : std::function<void()>();
    // Replaces any more exact code, so callers that still need the old one must put it into the
    // text beforehand.
    openErrFlg = ERR_MESSAGE_SHOWN;
    message_ = StorageMessage{errMSG, btnMsg};
    logError("disp_err_pop() @ " + errMSG);
    showCurrent();
}

void OneSQL::showCurrent() {
    // The message is kept when there is no presenter yet, and setPresenter() shows it later.
    if (!presenter_ || !message_) return;
    std::function<void()> onButton;
    if (message_->button) {
        std::weak_ptr<OneSQL> weak = weak_from_this();
        onButton = [weak] {
            if (auto self = weak.lock()) self->pressMessageButton();
        };
    }
    presenter_->show(*message_, std::move(onButton));
}

void OneSQL::setPresenter(std::shared_ptr<StorageMessagePresenter> presenter) {
    presenter_ = std::move(presenter);
    // Brings up a message raised before this presenter was there, for example during construct().
    showCurrent();
}

void OneSQL::pressMessageButton() {
    // Works on a copy: the callback can reach disp_err_pop(), which assigns errLastFunc_ and would
    // otherwise destroy the function while it runs.
    if (auto f = errLastFunc_) f();
}

// Restores the live file from the backup at the player's wish, once per store; a second press does
// nothing, even after a failure. Nothing is reopened afterwards, and the closing message leaves
// openErrFlg set, so this store stays out of use also after a success.
void OneSQL::_backup() {
    if (backFlg) return;
    backFlg = 1;
    bool sound = false;
    {
        // The block closes the test connection before the file is copied.
        auto test = plat::SqliteConnection::open(dbFileBackup, plat::OpenMode::ReadOnly);
        sound = test && test->isIntact(true);
    }
    if (!sound) {
        disp_err_pop(StorageMessages::RESTORE_FAILED);
        return;
    }
    if (replaceLiveWith(dbFileBackup)) {
        // The live file now equals the backup, so no new copy is due.
        backUpupdFlg = 0;
        disp_err_pop(StorageMessages::RESTORE_SUCCEEDED);
    } else {
        disp_err_pop(StorageMessages::RESTORE_FAILED);
    }
}

namespace {
// After this reset there is no files service, so making a new store throws until the environment
// is set again.
const StaticReset kReset([] { OneSQL::setEnvironment({}); });
}  // namespace

}  // namespace mofu
