/*
 * Runs the save transfer as chains of asynchronous form requests over one MyHTTP. An upload goes
 * through sendSaveData, issued and the save_json reply; a download goes through getSaveData,
 * received, confirmed and install; a cancel is a single request. The steps of a chain share the
 * codes in savekey_ and rand_id_, so an operation refuses to start while another request is in
 * flight. Client and store are held weakly between steps, because either may be destroyed before a
 * reply arrives. The caller gets 1 for success and 0 for failure.
 */
#include "savedata/DataIkouClient.h"
#include "common/AppIdentity.h"

#include <algorithm>
#include <cctype>

#include "kilnkit/utility/Base64.h"
#include "kilnkit/utility/Random.h"
#include "platform/Sqlite.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "kilnkit/core/ResetStatics.h"
#include "savedata/SaveTable.h"

namespace mofu {

namespace {

DataIkouEnvironment& env() {
    static DataIkouEnvironment e;
    return e;
}

const std::string kAppId = std::to_string(appID);

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Skips leading white space and compares without regard to case, so `word` must be given in lower
// case. With "create table", the text "  CREATE TABLE t" is cut at index 2 to 12 characters and
// matches, while "CREATE VIRTUAL TABLE" is cut to "create virtu" and does not.
bool startsWithWord(const std::string& sql, const std::string& word) {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    return lower(sql.substr(i, word.size())) == word;
}

// SQLite keeps its rollback journal, write-ahead log and shared memory beside the database under
// these suffixes. They must go together with the file, or SQLite could apply them to the next
// database written under the same name.
void removeWithSides(plat::Files& files, const std::string& path) {
    files.remove(path);
    for (const char* side : {"-journal", "-wal", "-shm"}) files.remove(path + side);
}

}  // namespace

// A client that has already made its MyHTTP keeps the host and network it was made with, so a
// change here reaches only clients that have not yet sent anything.
void DataIkouClient::setEnvironment(DataIkouEnvironment environment) { env() = std::move(environment); }
void DataIkouClient::resetEnvironment() { env() = {}; }
const DataIkouEnvironment& DataIkouClient::environment() { return env(); }

std::shared_ptr<SaveTransfer> makeDataIkouClient() { return std::make_shared<DataIkouClient>(); }

DataIkouClient::DataIkouClient() : BaseClass("MySqlLite") {}

MyHTTP& DataIkouClient::myHTTP() {
    if (!http_) {
        // Without a client every request fails at once (MyHTTP refuses to start), which each operation
        // reports as a failed transfer.
        const auto& e = env();
        // The cap has to be set before the first request. 16 MiB leaves room for a file of the
        // largest accepted size, 8 MiB, which takes about 11.2 million characters as Base64.
        http_ = std::make_shared<MyHTTP>(e.host, e.http);
        http_->maxReplyBytes = MAX_REPLY_BYTES;
    }
    return *http_;
}

std::string DataIkouClient::makeUserId() {
    static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    // The 52 letters sit at indices 0 to 51, so these bounds must follow any change to the
    // alphabet.
    for (int i = 0; i < 16; ++i) id += letters[Random::range(0, 51)];
    return id;
}

// Two conditions are needed: the request itself must have completed, and the server must have
// answered "ok" in res_stat. A complete reply that carries a refusal therefore counts as a
// failure.
bool DataIkouClient::succeeded(const MyHTTP::Record& record) {
    return MyHTTP::asStat(record) == MyHTTP::AS_STAT_COMPLETE && MyHTTP::value(record, "res_stat") == "ok";
}

// False means that the request was not started; the callers then report the failure themselves
// rather than wait for the callback.
bool DataIkouClient::request(const char* path, const FormFields& fields, MyHTTP::Callback callback) {
    return myHTTP()._request(path, fields, std::move(callback));
}

// The callback belongs to the caller and may throw. Stopping the exception here keeps it out of
// the network loop and out of the handlers around the transfer steps, which would otherwise treat
// it as a failed transfer and report a second result.
void DataIkouClient::callSafely(const char* what, const std::function<void()>& call) const {
    try {
        call();
    } catch (const std::exception& e) {
        logError(std::string(what) + " @ callback raised: " + e.what());
    } catch (...) {
        logError(std::string(what) + " @ callback raised");
    }
}

// ---------------------------------------------------------------------------------------------------
// Upload

void DataIkouClient::sendSaveData(MySqlLite& store, Uploaded res_func) {
    // Each later step gets its own copy of this wrapper. It holds the client weakly, so a reply
    // that outlives the client is dropped without calling res_func.
    Uploaded done = [weak = weak_from_this(), res_func](int ok, const std::string& k, const std::string& r) {
        auto self = weak.lock();
        if (!self || !res_func) return;
        self->callSafely("sendSaveData()", [&] { res_func(ok, k, r); });
    };
    // Captures `done` by reference and is therefore only for use before this method returns; the
    // request callback below captures `done` by value instead.
    auto fail = [this, &done](const std::string& why) {
        logWarning("sendSaveData() @ " + why);
        done(0, "", "");
    };
    // Another transfer request in flight: nothing of this one runs, so its codes are not touched.
    if (myHTTP().is_setuzokuchu()) return fail("another transfer request is in flight");

    // Codes of an earlier upload are wiped in memory and on disk before new ones are requested, so
    // a chain that breaks off here does not leave old codes looking current.
    savekey_.clear();
    rand_id_.clear();
    store.data["savekey"] = "";
    store.data["rand_id"] = "";
    if (!store.flush()) return fail("the save store cannot be written");
    // The id is made once and flushed before it is sent. Later uploads find it in the store and go
    // out under the same id.
    const SaveValue id = store.data.get("bk_user_id");
    if (id.isUnset() || id.toString().empty()) {
        store.data["bk_user_id"] = makeUserId();
        if (!store.flush()) return fail("the save store cannot be written");
    }

    std::weak_ptr<DataIkouClient> weak = weak_from_this();
    std::weak_ptr<MySqlLite> weakStore = store.weak_from_this();
    // Only the codes are requested here. The database cannot be sent yet, because it must contain
    // the code the server is about to issue.
    if (!request(PATH_GET_SAVEKEY, {{"app_id", kAppId}, {"bk_user_id", store.data.get("bk_user_id").toString()}},
                 [weak, weakStore, done](const MyHTTP::Record& reply) {
                     if (auto self = weak.lock()) self->issued(weakStore, reply, done);
                 }))
        fail("get_savekey could not be sent");
}

// Second step of the upload: writes the issued codes into the store, copies the database and sends
// the copy. The order is fixed, since a copy taken before the flush would lack the new "savekey"
// row and checkReceived would refuse it on the other device.
void DataIkouClient::issued(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Uploaded done) {
    auto fail = [this, &done](const std::string& why) {
        logWarning("sendSaveData() @ " + why);
        done(0, "", "");
    };
    // The store may have been closed or destroyed while the request was running, so both it and
    // its database object are tested before use.
    auto so = weakStore.lock();
    if (!so || !so->oneSQL) return fail("the save store is gone");
    if (!succeeded(reply)) return fail("get_savekey refused (as_stat " + MyHTTP::value(reply, "as_stat") + ")");
    const std::string key = MyHTTP::value(reply, "savekey");
    const std::string rand = MyHTTP::value(reply, "rand_id");
    if (key.empty() || rand.empty()) return fail("get_savekey reply without codes");
    savekey_ = key;
    rand_id_ = rand;
    so->data["savekey"] = key;
    so->data["rand_id"] = rand;
    if (!so->flush()) return fail("the save store cannot be written");

    // The uploaded copy is the backup taken after the codes were written: its "savekey" row is what the
    // receiving device checks.
    so->backupEXE();
    // backupEXE returns nothing that is looked at here; its outcome is read from this flag, where
    // any value but 0 counts as a failed copy.
    if (so->oneSQL->backUpupdFlg != 0) return fail("the backup copy failed");
    auto bytes = so->oneSQL->files().readAll(so->oneSQL->dbFileBackup);
    if (!bytes) return fail("the backup file cannot be read");

    // Despite the field name, jsonStr carries the raw bytes of the SQLite file as Base64, not
    // JSON.
    const FormFields fields{
        {"jsonStr", Base64::encode(*bytes)}, {"savekey", savekey_}, {"rand_id", rand_id_}, {"app_id", kAppId}};
    if (!request(PATH_SAVE_JSON, fields, [weak = weak_from_this(), done](const MyHTTP::Record& r) {
            auto self = weak.lock();
            if (!self) return;
            // The codes of this reply go to the caller; the store keeps those it was issued.
            const std::string k = MyHTTP::value(r, "savekey");
            const std::string n = MyHTTP::value(r, "rand_id");
            // An "ok" without both codes is still a failure, because the user would have nothing
            // to enter on the other device.
            if (!succeeded(r) || k.empty() || n.empty()) {
                self->logWarning("sendSaveData() @ save_json refused (as_stat " + MyHTTP::value(r, "as_stat") + ")");
                return done(0, "", "");
            }
            done(1, k, n);
        }))
        fail("save_json could not be sent");
}

// ---------------------------------------------------------------------------------------------------
// Cancel

void DataIkouClient::sendSaveCan(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                                 std::function<void(int)> res_func) {
    // The store is not touched here. Clearing the stored codes after a successful withdrawal is
    // left to whoever receives the result.
    std::weak_ptr<DataIkouClient> weak = weak_from_this();
    auto report = [weak, res_func](int ok) {
        auto self = weak.lock();
        if (!self || !res_func) return;
        // Reported once: an error raised by the callback is logged, never answered with a second call.
        self->callSafely("sendSaveCan()", [&] { res_func(ok); });
    };
    if (myHTTP().is_setuzokuchu()) {
        logWarning("sendSaveCan() @ another transfer request is in flight");
        return report(0);
    }
    // The reply and a request that could not start both end in `report`, so the caller sees the
    // same 0 for a refusal, a network failure and a request never sent.
    if (!request(PATH_SAVE_CAN, {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", kAppId}},
                 [report](const MyHTTP::Record& reply) { report(succeeded(reply) ? 1 : 0); })) {
        logWarning("sendSaveCan() @ save_can could not be sent");
        report(0);
    }
}

// ---------------------------------------------------------------------------------------------------
// Download

void DataIkouClient::getSaveData(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                                 std::function<void(int)> res_func) {
    std::weak_ptr<DataIkouClient> weak = weak_from_this();
    Done done = [weak, res_func](int ok) {
        auto self = weak.lock();
        if (!self || !res_func) return;
        self->callSafely("getSaveData()", [&] { res_func(ok); });
    };
    if (myHTTP().is_setuzokuchu()) {
        logWarning("getSaveData() @ another transfer request is in flight");
        return done(0);
    }
    // The store is not kept alive by the transfer. If it goes away during the request, `received`
    // ends with 0 and writes nothing.
    std::weak_ptr<MySqlLite> weakStore = store.weak_from_this();
    if (!request(PATH_SAVE_GET, {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", kAppId}},
                 [weak, weakStore, done](const MyHTTP::Record& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     // Received data must never throw out of the loop: running out of memory on it is a
                     // failed transfer like any other.
                     try {
                         self->received(weakStore, reply, done);
                     } catch (const std::exception& e) {
                         self->logError(std::string("getSaveData() @ the received save could not be handled: ") + e.what());
                         // An exception leaves `received` without running its own cleanup, so both
                         // temporary files are deleted here, provided the store still exists to
                         // name them.
                         if (auto store = weakStore.lock(); store && store->oneSQL) {
                             removeWithSides(store->oneSQL->files(), store->oneSQL->dbFileTmp);
                             removeWithSides(store->oneSQL->files(), receivedPath(*store->oneSQL));
                         }
                         done(0);
                     }
                 })) {
        logWarning("getSaveData() @ save_get could not be sent");
        done(0);
    }
}

// Second step of the download. The bytes are decoded, written to disk, checked, read back and
// rebuilt into a fresh database, and that database is checked again before the server is asked to
// confirm. The live database is not touched in this step; each refusal after the first write
// deletes the temporary files.
void DataIkouClient::received(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Done done) {
    auto store = weakStore.lock();
    if (!store || !store->oneSQL) return done(0);
    auto fail = [this, &done](const std::string& why) {
        logWarning("getSaveData() @ " + why);
        done(0);
    };
    if (!succeeded(reply)) return fail("save_get refused (as_stat " + MyHTTP::value(reply, "as_stat") + ")");
    // From here on the codes of the reply count, not those the user typed: they are compared with
    // the "savekey" row and sent with the remaining requests.
    savekey_ = MyHTTP::value(reply, "savekey");
    rand_id_ = MyHTTP::value(reply, "rand_id");
    if (savekey_.empty()) return fail("save_get reply without a transfer code");

    OneSQL& sql = *store->oneSQL;
    plat::Files& files = sql.files();
    const std::string tmp = sql.dbFileTmp;
    const std::string asReceived = receivedPath(sql);
    const std::string& encoded = MyHTTP::value(reply, "jsonStr");
    // Estimates the size before decoding, so an oversized text is refused without allocating its
    // bytes. Padding can make the estimate up to 2 bytes too high: a file of exactly 8388608 bytes
    // takes 11184812 characters and is estimated at 8388609, which the extra 3 lets through. The
    // exact limit is applied after decoding.
    if (encoded.size() / 4 * 3 > MAX_RECEIVED_FILE_BYTES + 3)
        return fail("the received database is refused: larger than " + std::to_string(MAX_RECEIVED_FILE_BYTES) + " bytes");
    auto bytes = Base64::decode(encoded);
    if (!bytes || bytes->empty()) return fail("the received database is not Base64");
    if (bytes->size() > MAX_RECEIVED_FILE_BYTES)
        return fail("the received database is refused: larger than " + std::to_string(MAX_RECEIVED_FILE_BYTES) + " bytes");

    // A journal left beside an earlier temporary file must not be replayed into this one.
    removeWithSides(files, tmp);
    removeWithSides(files, asReceived);
    auto clear = [&] {
        removeWithSides(files, tmp);
        removeWithSides(files, asReceived);
    };
    // A view into `bytes`, not a copy, so `bytes` must stay alive and unchanged until the
    // comparison further down.
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!files.writeAtomic(asReceived, raw)) {
        clear();
        return fail("the temporary file cannot be written");
    }
    if (auto why = checkReceived(asReceived, store->tableName(), savekey_)) {
        clear();
        return fail("the received database is refused: " + *why);
    }
    // Reads the file again after SQLite has had it open. Only if it still equals the decoded bytes
    // is it rebuilt and, as `back`, returned to the server for confirmation.
    auto back = files.readAll(asReceived);
    if (!back || *back != raw) {
        clear();
        return fail("the temporary file does not read back");
    }
    // What is installed is never the file as it came, with whatever header, schema or constraints it
    // carries: its rows go into a fresh database of the game's own schema.
    if (auto why = rebuild(asReceived, tmp, store->tableName())) {
        clear();
        return fail("the received database is refused: " + *why);
    }
    // The received file has served its purpose: `back` holds its bytes in memory, and only the
    // rebuilt file at `tmp` goes on to `install`.
    removeWithSides(files, asReceived);
    // The rebuilt file must pass the same test as the received one. This shows that the "savekey"
    // row survived the rebuild and that the new schema is the expected one.
    if (auto why = checkReceived(tmp, store->tableName(), savekey_)) {
        clear();
        return fail("the rebuilt database is refused: " + *why);
    }

    std::weak_ptr<DataIkouClient> weak = weak_from_this();
    // The server gets the bytes as they were received. The rebuilt file holds the same save, but
    // need not match them byte for byte.
    const FormFields fields{
        {"jsonStr", Base64::encode(*back)}, {"savekey", savekey_}, {"rand_id", rand_id_}, {"app_id", kAppId}};
    if (!request(PATH_SAVE_CHECK, fields, [weak, weakStore, done](const MyHTTP::Record& r) {
            if (auto self = weak.lock()) self->confirmed(weakStore, r, done);
        })) {
        removeWithSides(files, tmp);
        fail("save_check could not be sent");
    }
}

// Third step of the download, run on the save_check reply. A refusal deletes the rebuilt file, so
// nothing is left that could be installed; a confirmation leads straight to `install`.
void DataIkouClient::confirmed(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Done done) {
    auto store = weakStore.lock();
    if (!store || !store->oneSQL) return done(0);
    if (!succeeded(reply)) {
        removeWithSides(store->oneSQL->files(), store->oneSQL->dbFileTmp);
        logWarning("getSaveData() @ save_check refused (as_stat " + MyHTTP::value(reply, "as_stat") + ")");
        return done(0);
    }
    install(*store, std::move(done));
}

// Last step: swaps the rebuilt file in for the live database, verifies the result and undoes the
// swap if anything is wrong. The rollback copy must exist before the swap, because afterwards the
// old save is found nowhere else in this step.
void DataIkouClient::install(MySqlLite& store, Done done) {
    OneSQL& sql = *store.oneSQL;
    plat::Files& files = sql.files();
    const std::string tmp = sql.dbFileTmp;
    const std::string rollback = sql.dbFile + ".rollback";
    // For failures before the swap only. It deletes the temporary file and reports 0, but neither
    // restores nor reopens anything.
    auto fail = [&](const std::string& why) {
        logWarning("getSaveData() @ " + why);
        removeWithSides(files, tmp);
        done(0);
    };

    // Checked before any file is touched: the rollback copy is taken through the open store, so a
    // closed one could not be backed up first.
    if (!sql.isWritable()) return fail("the save store is not open; nothing installed");
    // The file may have changed on disk since it was checked.
    if (auto why = checkReceived(tmp, store.tableName(), savekey_))
        return fail("the received database is refused: " + *why);
    // The rollback point: a consistent copy of the live file as it is right now.
    removeWithSides(files, rollback);
    if (!sql.copyLiveTo(rollback)) return fail("the rollback copy failed; nothing installed");

    // Measured before the swap, to be compared with the live file afterwards. A size that cannot
    // be read counts as a failure below, not as a match.
    const auto expected = files.size(tmp);
    bool replaced = sql.replaceLiveWith(tmp);
    // The tests run from cheap to costly and stop at the first that fails. An empty `why` after
    // them is the only sign of success.
    std::string why;
    if (!replaced) {
        why = "the received database could not be put in place";
    } else if (!files.exists(sql.dbFile)) {
        why = "the live database is missing after the copy";
    } else if (!expected || files.size(sql.dbFile) != expected) {
        why = "the live database differs in size from the received one";
    } else if (auto bad = checkReceived(sql.dbFile, store.tableName(), savekey_)) {
        why = "the installed database does not verify: " + *bad;
    }

    if (why.empty()) {
        // The running game still holds the old save in memory, so the flag marks that a restart is
        // due. The popup reads it too, and leaves its panels alone while it is set.
        store.torikomiSaikidou = true;
        removeWithSides(files, tmp);
        removeWithSides(files, rollback);
        // Tells the server that the transfer is finished. The save is already in place, so neither
        // the reply nor a failure to send changes the result.
        request(PATH_SAVE_COMP, {{"savekey", savekey_}, {"rand_id", rand_id_}, {"app_id", kAppId}},
                [](const MyHTTP::Record&) {});
        logInfo("getSaveData() @ received save installed; it takes effect at the next start");
        done(1);
        return;
    }

    logWarning("getSaveData() @ " + why);
    removeWithSides(files, tmp);
    // The old file is put back only if the swap took place. If `replaced` is false, the rollback
    // copy is not needed and control goes on to the reopening.
    if (replaced && !sql.replaceLiveWith(rollback)) {
        // Neither file can be trusted to stay: nothing more may be written before a restart.
        store.torikomiSaikidou = true;
        logError("getSaveData() @ the rollback copy could not be put back; restart needed");
        done(0);
        return;
    }
    // Opens the store again on the old save, so that the game can go on saving after a failed
    // installation.
    sql._open();
    if (!sql.isWritable()) {
        store.torikomiSaikidou = true;
        logError("getSaveData() @ the save store did not reopen; restart needed");
    } else {
        // The rollback copy is deleted only once the store is writable again. On the paths that
        // ask for a restart it stays on disk.
        removeWithSides(files, rollback);
    }
    done(0);
}

// ---------------------------------------------------------------------------------------------------

std::string DataIkouClient::receivedPath(const OneSQL& sql) { return sql.dbFileTmp + "-received"; }

// Works in two halves: the rows are read into memory, then written to a new database. Only row
// contents cross over, so triggers, constraints or settings of the received file cannot. The
// caller must have removed any older file at `fresh`.
std::optional<std::string> DataIkouClient::rebuild(const std::string& received, const std::string& fresh,
                                                   const std::string& table) {
    plat::SqlResult err;
    SaveTable::Read read;
    {
        // The inner block closes the received database as soon as its rows are in `read`, before
        // the new one is made.
        auto source = plat::SqliteConnection::open(received, plat::OpenMode::ReadOnly, &err);
        if (!source) return "cannot be opened: " + err.message;
        source->setDefensive();
        read = SaveTable::read(*source, table);
    }
    // Two kinds of failure are told apart: an SQL error while reading, and rows that were readable
    // but refused by SaveTable.
    if (!read.sql.ok()) return "rows unreadable: " + read.sql.message;
    if (read.refused) return *read.refused;
    auto target = plat::SqliteConnection::open(fresh, plat::OpenMode::Create, &err);
    if (!target) return "the fresh database cannot be made: " + err.message;
    auto r = SaveTable::write(*target, table, read.rows);
    if (!r.ok()) return "the fresh database cannot be written: " + r.message;
    return std::nullopt;
}

// Goes from the general to the particular: file integrity, then schema, columns and transfer code,
// each relying on the one before. It returns the reason at the first mismatch. The download runs
// it on the received file, on the rebuilt one before and after confirmation, and on the live file
// after the swap.
std::optional<std::string> DataIkouClient::checkReceived(const std::string& path, const std::string& table,
                                                         const std::string& savekey) {
    plat::SqlResult err;
    auto c = plat::SqliteConnection::open(path, plat::OpenMode::ReadOnly, &err);
    if (!c) return "cannot be opened: " + err.message;
    c->setDefensive();

    const auto integrity = c->integrityCheck();
    // SQLite answers a sound database with a single row "ok"; any other answer lists problems.
    if (integrity.size() != 1 || integrity.front() != "ok") {
        // The whole report on one line: rows, and the lines inside a row, joined by "; ".
        std::string why = "integrity check failed";
        // The first separator is a colon, later ones semicolons: rows "a" and "b\nc" become
        // "integrity check failed: a; b; c".
        const char* sep = ": ";
        for (const auto& line : integrity) {
            why += sep;
            sep = "; ";
            for (char ch : line) {
                if (ch == '\n') why += "; ";
                else why += ch;
            }
        }
        return why;
    }

    std::vector<plat::SqlRow> rows;
    // sqlite_master lists every table, index, view and trigger, so going through all its rows
    // finds anything beyond the save table.
    auto r = c->query("SELECT type, name, tbl_name, sql FROM sqlite_master", {}, &rows);
    if (!r.ok()) return "schema unreadable: " + r.message;
    int tables = 0;
    for (const auto& row : rows) {
        const std::string type = row.text("type").value_or("");
        const std::string name = row.text("name").value_or("");
        const std::string owner = row.text("tbl_name").value_or("");
        const auto text = row.text("sql");
        if (type == "table" && name == table && text && startsWithWord(*text, "create table")) {
            // Counted rather than just accepted, because an empty schema would otherwise pass the
            // loop without a single refusal.
            ++tables;
        } else if (type == "index" && owner == table && !text &&
                   name.rfind("sqlite_autoindex_" + table + "_", 0) == 0) {
            // The primary key's own index.
        } else {
            return "unexpected " + type + " \"" + name + "\"";
        }
    }
    if (tables != 1) return "no table " + table;

    rows.clear();
    // table_xinfo also lists generated and hidden columns, which table_info leaves out.
    r = c->query("SELECT name, hidden FROM pragma_table_xinfo(?)", {table}, &rows);
    if (!r.ok()) return "columns unreadable: " + r.message;
    std::vector<std::string> names;
    for (const auto& row : rows) {
        // SQL column names do not depend on case, so "Key" and "key" must compare equal.
        const std::string name = lower(row.text("name").value_or(""));
        if (row.text("hidden").value_or("0") != "0") return "the column " + name + " is computed";
        names.push_back(name);
    }
    // Sorting makes the column order irrelevant. The list it is compared with has to stay in
    // alphabetical order, and an extra or missing column makes the two differ.
    std::sort(names.begin(), names.end());
    if (names != std::vector<std::string>{"key", "type", "value"}) return "columns are not key, value, type";

    rows.clear();
    // A table name cannot be bound as a parameter, so it is joined into the text. It is the name
    // passed in by the caller, never one read from the file.
    r = c->query("SELECT value FROM " + table + " WHERE key = 'savekey'", {}, &rows);
    if (!r.ok()) return "savekey unreadable: " + r.message;
    if (rows.empty()) return "no savekey row";
    // A NULL value is read as "" and does not match, since `received` has already refused an empty
    // code.
    if (rows.front().text("value").value_or("") != savekey) return "savekey row holds another code";
    return std::nullopt;
}

namespace {
const StaticReset kReset([] { DataIkouClient::resetEnvironment(); });
}  // namespace

}  // namespace mofu
