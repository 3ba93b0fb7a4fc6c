#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/BaseSharedObject.h"
#include "savedata/OneSQL.h"
#include "savedata/SaveTransfer.h"

namespace mofu {

// The save store on SQLite: `data` mirrored into the table "etc_data_" + prefix.
//
//   auto so = MySqlLite::getLocal("mofu");
//   int ini = so->data.get("ini").toInt();
//   so->data["ini"] = 1;
//   so->flush();
class MySqlLite : public BaseSharedObject, public std::enable_shared_from_this<MySqlLite> {
public:
    // The store of that prefix, opened and loaded on the first call (later arguments are ignored).
    static std::shared_ptr<MySqlLite> getLocal(const std::string& appPrefix = "mofu",
                                               const std::vector<std::string>& copyTables = {},
                                               const std::string& SD_PATH = "");
    // The first store made, or nullptr.
    static std::shared_ptr<MySqlLite> getInstance();
    // Forgets every store and closes the files (a test's fresh start; the next getLocal opens anew).
    static void resetAll();

    // The kept copy of what the table holds as far as this run wrote or loaded it (null: deleted).
    SaveMap dataLast;
    std::string appPrefix;
    std::shared_ptr<OneSQL> oneSQL;
    FlushStatements flushStatements;

    const std::string& tableName() const { return table_; }

    bool flush() override;
    bool backupEXE() override;
    void sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) override;
    void sendSaveData(std::function<void(int, const std::string&, const std::string&)> res_func) override;
    void getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) override;
    void setTransfer(std::shared_ptr<SaveTransfer> transfer) { transfer_ = std::move(transfer); }

    void selectActionMaster(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) override;
    void selectAction(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) override;
    void execute(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) override;
    int getResultLength() override;
    std::optional<plat::SqlRow> fetchRow() override;
    std::vector<std::string> storedKeys() const override;

    bool deleteAction(const std::string& table, const std::string& where, const std::vector<plat::SqlValue>& param = {});
    bool updateAction(const std::string& table, const RowFields& fields, const std::string& where,
                      const std::vector<plat::SqlValue>& param = {});
    bool insertAction(const std::string& table, const RowFields& fields);
    static SqlExpression getNow() { return OneSQL::getNow(); }
    static SqlExpression getTime() { return OneSQL::getTime(); }

    double getDBSize() const { return oneSQL->getDBSize(); }
    double getSpaceSIze() const { return oneSQL->getSpaceSIze(); }
    std::string getUserDB_PATH() const { return oneSQL->getUserDB_PATH(); }
    std::string getbackupDB_PATH() const { return oneSQL->getbackupDB_PATH(); }
    std::string getMsterDB_PATH() const { return oneSQL->getMsterDB_PATH(); }
    void _open() { oneSQL->_open(); }
    void _close() { oneSQL->_close(); }
    // Deletes the device transfer's temporary file when it exists; a failure is ignored.
    void tmoFileDelete();

private:
    MySqlLite(std::string prefix, const std::vector<std::string>& copyTables, const std::string& sdPath);
    void load();

    std::string table_;
    std::shared_ptr<SaveTransfer> transfer_;
};

}  // namespace mofu
