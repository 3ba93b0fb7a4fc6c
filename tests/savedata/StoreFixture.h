/*
 * Gives store tests headless files, a presenter that records messages, and direct SQL access to
 * the database behind the store. A test calls open(), which resets the stores, installs the
 * environment and asks for the "mofu" store; restart() repeats this over the same HeadlessFiles
 * object, so saved data carries over. The row helpers use connections of their own and so read
 * what has reached the database, not what a store holds in memory. To check writes, call
 * recordWrites() once and then takeWrites() after each action.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DeviceFacts.h"
#include "platform/Sqlite.h"
#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "support/LogCapture.h"

namespace mofu::test {

// Keeps the whole list of messages but just the latest callback, so calling button() answers the
// newest message. After open() the callback is empty until show() runs again.
struct RecordingPresenter : StorageMessagePresenter {
    std::vector<StorageMessage> shown;
    std::function<void()> button;
    void show(const StorageMessage& message, std::function<void()> onButton) override {
        shown.push_back(message);
        button = std::move(onButton);
    }
};

struct Row {
    std::optional<std::string> value;
    std::string type;
    friend bool operator==(const Row&, const Row&) = default;
};
using Rows = std::map<std::string, Row>;

// A store on a fresh folder; open() and restart() build it anew as a new process would.
struct StoreFixture : ::testing::Test {
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::optional<bool> desktop;  // unset: the platform identity decides
    LogCapture logs;

    void SetUp() override { MySqlLite::resetAll(); }
    void TearDown() override {
        MySqlLite::resetAll();
        OneSQL::setEnvironment({});
        plat::resetDeviceIdentity();
    }

    std::shared_ptr<MySqlLite> open() {
        MySqlLite::resetAll();
        presenter->shown.clear();
        presenter->button = nullptr;
        OneSQL::setEnvironment({files, desktop, presenter});
        return MySqlLite::getLocal("mofu");
    }
    std::shared_ptr<MySqlLite> restart() { return open(); }

    std::string live() const { return files->storagePath("mofuDB.db"); }
    std::string backup() const { return files->storagePath("mofuDB_BACKUP.db"); }
    std::string master() const { return files->installPath("mofuDB_Master.db"); }

    static Rows rowsOf(const std::string& path) {
        Rows out;
        auto c = plat::SqliteConnection::open(path, plat::OpenMode::ReadOnly);
        // A database that cannot be opened gives an empty map, the same answer as a table without
        // rows.
        if (!c) return out;
        std::vector<plat::SqlRow> rows;
        c->query("SELECT key, value, type FROM etc_data_mofu", {}, &rows);
        // The key is dereferenced unchecked, so each row needs one. A missing type becomes "",
        // while a missing value stays nullopt.
        for (auto& r : rows) out[*r.text("key")] = Row{r.text("value"), r.text("type").value_or("")};
        return out;
    }
    Rows rows() const { return rowsOf(live()); }

    // Records every row the table gains, changes or loses into the side table "wlog".
    static void recordWrites(const std::string& path) {
        auto c = plat::SqliteConnection::open(path, plat::OpenMode::ReadWrite);
        ASSERT_TRUE(c);
        // Call this once per database: the triggers lack IF NOT EXISTS, so a second call fails
        // here. SQLite stores triggers in the database itself, so they also fire for writes made
        // through the store's connection.
        ASSERT_TRUE(c->exec("CREATE TABLE IF NOT EXISTS wlog (op TEXT, key TEXT);"
                            "CREATE TRIGGER wi AFTER INSERT ON etc_data_mofu BEGIN INSERT INTO wlog VALUES ('I', NEW.key); END;"
                            "CREATE TRIGGER wu AFTER UPDATE ON etc_data_mofu BEGIN INSERT INTO wlog VALUES ('U', NEW.key); END;"
                            "CREATE TRIGGER wd AFTER DELETE ON etc_data_mofu BEGIN INSERT INTO wlog VALUES ('D', OLD.key); END;")
                        .ok());
    }
    // The writes recorded since the last call, as "I:key", "U:key", "D:key".
    std::vector<std::string> takeWrites() const {
        auto c = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
        std::vector<plat::SqlRow> rows;
        // Rowid order is the order in which the triggers fired; the DELETE that follows makes the
        // next call start from an empty log.
        c->query("SELECT op, key FROM wlog ORDER BY rowid", {}, &rows);
        c->exec("DELETE FROM wlog");
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(*r.text("op") + ":" + *r.text("key"));
        return out;
    }

    // Moves a file's modification time by whole seconds.
    static void touch(const std::string& path, int seconds) {
        auto t = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds));
    }
};

}  // namespace mofu::test
