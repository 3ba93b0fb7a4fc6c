#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sqlite.h"
#include "common/SaveValue.h"

namespace mofu {

// The abstract face of the save store: the live map `data` and its persistence.
class BaseSharedObject {
public:
    virtual ~BaseSharedObject() = default;

    // The live map; public and replaceable as a whole.
    SaveMap data;
    // Set once a received save awaits the restart: from then on every flush is refused.
    bool torikomiSaikidou = false;
    // Runs at the start of every flush (the game state copies its arrays into `data` there).
    std::function<void()> beforeFlush;

    static double spaceAvailable() { return -1; }

    // Writes what changed since the last flush; false when nothing could be written.
    virtual bool flush() { return false; }
    virtual void sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) {}
    virtual void sendSaveData(std::function<void(int, const std::string&, const std::string&)> res_func) {}
    virtual void getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> res_func) {}
    virtual bool backupEXE() { return false; }
    virtual void selectActionMaster(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) {}
    virtual void selectAction(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) {}
    virtual void execute(const std::string& sql, const std::vector<plat::SqlValue>& param = {}) {}
    virtual int getResultLength() { return -1; }
    virtual std::optional<plat::SqlRow> fetchRow() { return std::nullopt; }
    // Keys that have a row in the table as far as the store knows (what the last load or flush left).
    virtual std::vector<std::string> storedKeys() const { return {}; }
    virtual bool isDebug() const { return false; }
};

}  // namespace mofu
