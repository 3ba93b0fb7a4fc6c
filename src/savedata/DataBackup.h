#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/BaseSharedObject.h"
#include "savedata/Migration.h"

namespace mofu {

// Where the JSON backup finds the store, the migration, the app version and the clock. The shell sets
// this at start-up; by default it uses the first store, a fresh migration, an empty version and the
// game's wall clock (TimeUtil).
struct DataBackupContext {
    std::function<BaseSharedObject*()> store;
    std::function<Migration*()> migration;
    std::function<std::string()> appVersion;
    std::function<std::chrono::system_clock::time_point()> now;
};

// The whole save map as JSON text and back.
class DataBackup {
public:
    static constexpr const char* VERSION = "0.1.0";

    static void setContext(DataBackupContext context);
    static void resetContext();

    // The JSON of the store's map, stamped with "System.AppVer", "System.BackupVer" and
    // "System.BackupDate"; the last two are null in the map afterwards. nullopt on failure.
    static std::optional<std::string> exportToJson();
    // Replaces the store's map with the migrated backup. Keys of the previous save that the backup lacks
    // are set to null, so the flush deletes their rows. False (and the map untouched) on failure.
    static bool importFromJson(const std::string& saveDataJson, bool flush = true);
    // "AppVer", "BackupDate" and the named keys of a backup, without touching the store.
    static std::optional<SaveMap> dataCheck(const std::string& saveDataJson, const std::vector<std::string>& keys = {});

    // The map as JSON text (undefined values left out), and JSON text as a map; used by the three above.
    static std::string mapToJson(const SaveMap& map);
    static SaveMap jsonToMap(const std::string& json);  // throws on text that is not a JSON object
};

}  // namespace mofu
