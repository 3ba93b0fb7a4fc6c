#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "kilnkit/core/Logging.h"
#include "platform/Files.h"
#include "platform/Sqlite.h"
#include "savedata/SaveTable.h"
#include "common/SaveValue.h"
#include "savedata/StorageMessages.h"

namespace mofu {

// What the store runs on: set before the first store is opened (the shell at start-up, each test on
// its own folder).
struct SaveStoreEnvironment {
    std::shared_ptr<plat::Files> files;  // required
    // A missing master file is created instead of refused; unset: the platform identity decides.
    std::optional<bool> desktopBuild;
    std::shared_ptr<StorageMessagePresenter> presenter;
};

// An SQL expression the generic row operations may write into a statement; only getNow and getTime
// make one.
class SqlExpression {
public:
    const std::string& sql() const { return sql_; }

private:
    friend class OneSQL;
    explicit SqlExpression(std::string sql) : sql_(std::move(sql)) {}
    std::string sql_;
};

// A field value of the generic row operations: bound as NULL, text or number, or an expression.
using RowValue = std::variant<std::monostate, std::string, double, SqlExpression>;
using RowFields = std::vector<std::pair<std::string, RowValue>>;

// Where the kept copy holds each key of the live map, remembered by the key's order in the live map, so that
// a flush of many changed keys finds them without a look-up by text. A remembered entry is trusted while the
// kept copy has lost no entry since (its generation) and it still holds that key.
class KeptSlots {
public:
    using Slot = std::pair<std::uint64_t, SaveMap::iterator>;
    std::optional<Slot> find(SaveMap& kept, std::uint64_t order, const std::string& key);

private:
    std::uint64_t generation_ = 0;
    std::vector<std::optional<Slot>> byOrder_;
};

// What the flush keeps between runs: its three prepared statements, on the write connection, and where the
// kept copy holds each key.
struct FlushStatements {
    std::shared_ptr<plat::SqliteStatement> ins;  // an upsert: also right when the row already exists
    std::shared_ptr<plat::SqliteStatement> upd;
    std::shared_ptr<plat::SqliteStatement> del;
    KeptSlots kept;
    bool ready() const { return ins && ins->valid() && upd && upd->valid() && del && del->valid(); }
};

// The single owner of the database files and connections behind the save store.
class OneSQL : public BaseClass, public std::enable_shared_from_this<OneSQL> {
public:
    static constexpr std::uint64_t FREE_SPACE_MIN = 50'000'000;

    // openErrFlg values.
    static constexpr int ERR_NONE = 0;
    static constexpr int ERR_READ_OPEN = 1;
    static constexpr int ERR_WRITE_OPEN = 2;
    static constexpr int ERR_MASTER_OPEN = 3;
    static constexpr int ERR_MESSAGE_SHOWN = 4;

    static void setEnvironment(SaveStoreEnvironment environment);
    static const SaveStoreEnvironment& environment();

    // The single object, built by the first call; later calls return it whatever their arguments.
    static std::shared_ptr<OneSQL> getInstance(const std::string& appPrefix,
                                               const std::vector<std::string>& copyTables = {},
                                               const std::string& SD_PATH = "");
    static std::shared_ptr<OneSQL> instanceIfAny();
    // Closes everything and forgets the object (a test's fresh start, or the end of the process).
    static void resetInstance();

    ~OneSQL() override;

    // ---- files
    std::string appPrefix;
    std::string dbFile;        // live
    std::string dbFileTmp;     // the device transfer's download
    std::string dbFileBackup;  // backup copy of the live file
    std::string dbMster;       // master, in the install folder
    plat::Files& files() const { return *files_; }

    // ---- state
    int openErrFlg = ERR_NONE;
    int backUpupdFlg = 0;  // something was written since the last backup copy
    int firstFLg = 0;      // no backup file existed at start
    int autoRekabari = 0;  // the automatic recovery has been tried
    int backFlg = 0;       // the restore button has been pressed
    int flushFlg = 0;      // a flush is between its begin and its commit
    std::string lastSql;

    std::unique_ptr<plat::SqliteConnection> connIns;     // write
    std::unique_ptr<plat::SqliteConnection> conn;        // read
    std::unique_ptr<plat::SqliteConnection> connMaster;  // master

    bool isWritable() const { return openErrFlg == ERR_NONE && connIns && connIns->isOpen(); }

    // ---- open, close, copies
    void _open();
    void _close();
    // Copies the live database over the backup when something was written since the last copy.
    // True when a copy was made. A failure is silent (logged) and retried at the next call.
    bool backupEXE();
    // A consistent copy of the live database into `path`, whatever the changed flag says (the device
    // transfer's rollback point). The target is replaced in one step.
    bool copyLiveTo(const std::string& path);
    // Closes every connection on the live file, then replaces the file with a copy of `path` in one step.
    // The connections stay closed.
    bool replaceLiveWith(const std::string& path);

    // ---- the shared statement runner and its cursor
    enum class Target { Master, Read, Write };
    bool execute_in(Target target, const std::string& sql, const std::vector<plat::SqlValue>& param = {});
    bool execute_in(plat::SqliteConnection& connection, const std::string& sql,
                    const std::vector<plat::SqlValue>& param = {});
    int getResultLength() const;
    std::optional<plat::SqlRow> fetchRow();

    // ---- the save table
    static std::string tableName(const std::string& prefix) { return "etc_data_" + prefix; }
    FlushStatements prepareFlushStatements(const std::string& table);
    // Every row of the table on the read connection, within the caps of SaveTable. A failed statement
    // or a damaged table shows the storage message and gives no rows.
    std::vector<SaveRow> loadRows(const std::string& table);
    // The diff flush of `data` against `dataLast` in one transaction. False when nothing could be
    // written (error state, closed, or a failed statement: then nothing of this flush stays, `dataLast`
    // is untouched and the storage message is up).
    bool flush(SaveMap& data, SaveMap& dataLast, FlushStatements& statements);

    // ---- generic row operations on the save table (values bound; identifiers checked)
    bool deleteAction(const std::string& table, const std::string& where,
                      const std::vector<plat::SqlValue>& param = {});
    bool updateAction(const std::string& table, const RowFields& data, const std::string& where,
                      const std::vector<plat::SqlValue>& param = {});
    bool insertAction(const std::string& table, const RowFields& data);
    static SqlExpression getNow() { return SqlExpression("datetime('now', 'localtime')"); }
    static SqlExpression getTime() { return SqlExpression("strftime('%s', 'now')"); }
    bool isDebug() const { return false; }

    // ---- sizes and paths
    double getDBSize() const;
    double getSpaceSIze() const;
    std::string getUserDB_PATH() const;
    std::string getbackupDB_PATH() const;
    std::string getMsterDB_PATH() const;
    std::string fileDateToString(const std::string& path) const;

    // ---- the storage message
    void disp_err_pop(const std::string& errMSG, const std::optional<std::string>& btnMsg = std::nullopt,
                      std::function<void()> func = {});
    void _backup();
    const std::optional<StorageMessage>& currentMessage() const { return message_; }
    // A presenter attached after a message went up is shown it at once.
    void setPresenter(std::shared_ptr<StorageMessagePresenter> presenter);
    // What the presenter's button calls.
    void pressMessageButton();

private:
    OneSQL(std::string prefix, std::shared_ptr<plat::Files> files, bool desktop,
           std::shared_ptr<StorageMessagePresenter> presenter);
    void construct(const std::vector<std::string>& copyTables, const std::string& sdPath);
    void copyTablesFromMaster(const std::vector<std::string>& copyTables);
    void onDatabaseOpen();
    void closeLive();
    void removeLeftovers();
    bool copyDatabase(plat::SqliteConnection& source, const std::string& target);
    void statementFailed(const plat::SqlResult& result, const std::string& what);
    void showCurrent();
    void showSaveDataOpenFailed(int code);
    bool runRowStatement(const std::string& sql, const std::vector<plat::SqlValue>& param);
    bool checkTable(const std::string& table) const;
    bool checkFields(const RowFields& data) const;
    bool checkWhere(const std::string& where, std::size_t params) const;

    std::shared_ptr<plat::Files> files_;
    bool desktop_ = true;
    std::shared_ptr<StorageMessagePresenter> presenter_;
    std::optional<StorageMessage> message_;
    std::function<void()> errLastFunc_;
    bool writeOpenedOnce_ = false;

    std::vector<plat::SqlRow> result_;
    int resultRows_ = 0;
    int fetchCnt_ = 0;
    std::set<std::string> refusedKeys_;
};

}  // namespace mofu
