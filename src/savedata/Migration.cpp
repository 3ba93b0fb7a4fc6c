/*
 * Renames the old keys of a save map in place and fills in defaults, lending the map to the
 * batches through `data`, which is set only while migrate() runs.
 */
#include "savedata/Migration.h"

namespace mofu {

Migration::Migration(bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : BaseClass("Migration", enableDebugLog, std::move(logger)) {
    // A batch's position here is its number, so a new batch must go at the end.
    batchList = {&Migration::doBatch000};
}

SaveMap& Migration::migrate(SaveMap& map) {
    data = &map;
    const SaveValue* no = map.find("System.MigrationNo");
    // A missing or negative number starts at batch 0; a stored 1 equals the list's size, so
    // nothing runs.
    batchNo = no ? no->toInt() : 0;
    for (std::size_t i = batchNo < 0 ? 0 : static_cast<std::size_t>(batchNo); i < batchList.size(); ++i) {
        logDebug("migrate() @ batch " + std::to_string(i));
        (this->*batchList[i])();
    }
    data = nullptr;
    return map;
}

// The oldest saves' keys get their "System." names. A new key that already holds a value keeps it when
// its old key is absent; the default goes only where neither is there.
void Migration::doBatch000() {
    SaveMap& m = *data;
    auto keepOrDefault = [&m](const char* key, SaveValue fallback) {
        const SaveValue* v = m.find(key);
        if (!v || v->isUnset()) m.set(key, std::move(fallback));
    };
    auto move = [&](const char* newKey, const char* oldKey, SaveValue fallback, bool asFlag) {
        // A present old key overwrites the new one, even one already filled. As a flag, 1 becomes
        // true and 2 false.
        if (m.has(oldKey)) {
            SaveValue v = m.get(oldKey);
            m.set(newKey, asFlag ? SaveValue(SaveValue::looselyEqual(v, SaveValue(1))) : v);
            m.set(oldKey, nullptr);
        } else {
            keepOrDefault(newKey, std::move(fallback));
        }
    };

    // System.LastAppData wins over lastAppData when both are there, and both are cleared.
    if (m.has("System.LastAppData")) {
        m.set("System.LastLaunch", m.get("System.LastAppData"));
        m.set("System.LastAppData", nullptr);
        m.set("lastAppData", nullptr);
    } else {
        move("System.LastLaunch", "lastAppData", 0, false);
    }
    move("System.EventUserKubun", "event_user_kubun", 0, false);
    move("System.ZrPushFlg", "pushFlg", false, true);
    move("System.NoAds", "noad", false, true);
    move("System.BKUserId", "system_bk_user_id", "", false);
    move("System.RefundCount", "system_refund_count", 0, false);
    // Set last, so a batch cut short by an exception is still due on the next run.
    m.set("System.MigrationNo", 1);
}

}  // namespace mofu
