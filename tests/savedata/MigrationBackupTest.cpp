/*
 * Exercises three linked paths of the save data: migration of old key names inside a map, export
 * of the live map to JSON text, and import of such text back into the map and its stored rows. The
 * migration tests need no store and work on plain maps. The backup tests run on a real store with
 * a pinned clock, app version and time zone, so stamps can be compared as exact text. Import runs
 * the same migration, so a backup with old key names ends up in the current layout.
 */
#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "savedata/DataBackup.h"
#include "savedata/Migration.h"
#include "kilnkit/utility/Str.h"

namespace mofu::test {
namespace {

// Takes the map by value because migrate() changes its argument in place; a caller's own map stays
// as it was and can be compared with the result.
SaveMap migrated(SaveMap m) {
    Migration migration;
    migration.migrate(m);
    return m;
}

TEST(Migration, FirstStartWritesTheDefaults) {
    // An empty map has no old keys to move, so each target key gets its default. The number 1
    // under System.MigrationNo is what later stops the batch from running again.
    EXPECT_EQ(migrated({}), (SaveMap{{"System.LastLaunch", 0},
                                     {"System.EventUserKubun", 0},
                                     {"System.ZrPushFlg", false},
                                     {"System.NoAds", false},
                                     {"System.BKUserId", ""},
                                     {"System.RefundCount", 0},
                                     {"System.MigrationNo", 1}}));
}

TEST(Migration, OldKeysMoveAndAreNulled) {
    // Two old sources compete for System.LastLaunch here: System.LastAppData (123) wins over
    // lastAppData (9), yet both are nulled. The flags come once as the number 1 and once as the
    // text "1", and both must turn into true.
    auto m = migrated({{"System.LastAppData", 123}, {"lastAppData", 9}, {"event_user_kubun", "1"}, {"noad", 1},
                       {"pushFlg", "1"}, {"system_bk_user_id", "abc"}, {"system_refund_count", 2}});
    EXPECT_EQ(m.get("System.LastLaunch"), SaveValue(123));
    EXPECT_TRUE(m.get("System.LastAppData").isNull());
    EXPECT_TRUE(m.get("lastAppData").isNull());
    EXPECT_EQ(m.get("System.EventUserKubun"), SaveValue("1"));
    EXPECT_EQ(m.get("System.NoAds"), SaveValue(true));
    EXPECT_EQ(m.get("System.ZrPushFlg"), SaveValue(true));
    EXPECT_EQ(m.get("System.BKUserId"), SaveValue("abc"));
    EXPECT_EQ(m.get("System.RefundCount"), SaveValue(2));
    for (const char* old : {"event_user_kubun", "noad", "pushFlg", "system_bk_user_id", "system_refund_count"})
        EXPECT_TRUE(m.get(old).isNull()) << old;

    // With the first source absent, the second one supplies the value, and the absent key must not
    // be created merely to be nulled.
    EXPECT_EQ(migrated({{"lastAppData", 7}}).get("System.LastLaunch"), SaveValue(7));
    EXPECT_FALSE(migrated({{"lastAppData", 7}}).has("System.LastAppData"));
    // The flag is not a plain truth test: 1 and "1" give true, but 2 gives false.
    EXPECT_EQ(migrated({{"pushFlg", 2}}).get("System.ZrPushFlg"), SaveValue(false));
    // Present with null still counts as present.
    EXPECT_TRUE(migrated({{"noad", nullptr}}).get("System.NoAds") == SaveValue(false));
}

TEST(Migration, ExistingSystemValuesStayWhenTheOldKeyIsAbsent) {
    // The text "1700000000" must stay text, since migration neither converts nor replaces a value
    // that is already under the new name.
    auto m = migrated({{"System.NoAds", true}, {"System.LastLaunch", "1700000000"}, {"System.BKUserId", nullptr}});
    EXPECT_EQ(m.get("System.NoAds"), SaveValue(true));
    EXPECT_EQ(m.get("System.LastLaunch"), SaveValue("1700000000"));
    EXPECT_EQ(m.get("System.BKUserId"), SaveValue(""));  // null is no value: the default goes in
}

TEST(Migration, AMigratedMapRunsNoBatch) {
    // The number is given as text on purpose: "1" has to count as migrated just like 1. The old
    // noad key then stays in place and no System.NoAds is derived from it.
    SaveMap m{{"System.MigrationNo", "1"}, {"noad", 1}};
    const SaveMap before = m;
    EXPECT_EQ(migrated(m), before);
}

// ---- JSON backup on a real store ---------------------------------------------------------------------

struct BackupTest : StoreFixture {
    Migration migration;
    void SetUp() override {
        StoreFixture::SetUp();
        // The fixed instant 1747828178 is 11:49:38 UTC on 2025-05-21; with the nine-hour offset
        // set below it prints as 20:49:38, the text the tests expect.
        DataBackup::setContext({nullptr, [this] { return &migration; }, [] { return std::string("1.2.3"); },
                                [] { return std::chrono::system_clock::from_time_t(1747828178); }});
        Str::setLocalOffset([](auto) { return std::chrono::hours(9); });
    }
    // The context and the offset are set through static calls and would outlast the test. The
    // context also holds a lambda that captures this fixture, so it has to go before the fixture
    // does.
    void TearDown() override {
        DataBackup::resetContext();
        Str::reset();
        StoreFixture::TearDown();
    }
};

TEST_F(BackupTest, ExportStampsTheMapAndNullsTwoStamps) {
    auto so = open();
    so->data["money"] = 5;
    so->data["name"] = "ぴよ";
    so->data["flag"] = true;
    so->data["stats"] = SaveValue::make<IntVector>({0, 2});
    so->data["grid"] = SaveValue::make<IntVector2>({{1}, {}});
    // An undefined value must leave no trace in the text: the expected JSON below has no "nothing"
    // key, not even one set to null.
    so->data["nothing"] = undefined;
    auto first = DataBackup::exportToJson();
    ASSERT_TRUE(first);
    auto j = nlohmann::ordered_json::parse(*first);
    // ordered_json keeps the key order, so comparing the dumps also checks that the stamps follow
    // the game's keys. The date is spliced in from the result itself and is therefore only checked
    // by the next expectation.
    EXPECT_EQ(j.dump(), nlohmann::ordered_json::parse(
                            R"({"money":5,"name":"ぴよ","flag":true,"stats":[0,2],"grid":[[1],[]],)"
                            R"("System.AppVer":"1.2.3","System.BackupVer":"0.1.0","System.BackupDate":")" +
                            j["System.BackupDate"].get<std::string>() + R"("})")
                            .dump());
    EXPECT_EQ(j["System.BackupDate"], "2025-05-21 20:49:38");
    EXPECT_EQ(so->data.get("System.AppVer"), SaveValue("1.2.3"));
    // The app version stays in the live map after an export, while the two backup stamps are set
    // to null once the text has been made.
    EXPECT_TRUE(so->data.get("System.BackupVer").isNull());
    EXPECT_TRUE(so->data.get("System.BackupDate").isNull());
    EXPECT_EQ(DataBackup::exportToJson(), first);  // same clock, same map: same text
}

TEST_F(BackupTest, ExportFailureKeepsTheStamps) {
    auto so = open();
    // The bytes 0xFF and 0xFE occur in no valid UTF-8, so this value cannot be written as JSON
    // text.
    so->data["bad"] = std::string("\xff\xfe");  // not UTF-8
    EXPECT_FALSE(DataBackup::exportToJson());
    EXPECT_GE(logs.find("[DataBackup] <ERROR> exportToJson() @ エクスポートエラー"), 0);
    // The stamps go into the map before the text is made and are nulled only after success, so a
    // failed export leaves them behind.
    EXPECT_EQ(so->data.get("System.BackupVer"), SaveValue("0.1.0"));
}

TEST_F(BackupTest, ImportReplacesTheSaveAndItsRows) {
    auto so = open();
    so->data["old"] = 1;
    so->data["money"] = 100;
    so->flush();
    // After the restart "old" and "money" come from stored rows, while "unflushed" exists only in
    // memory; the import has to clear both kinds.
    so = restart();
    so->data["unflushed"] = 2;
    ASSERT_TRUE(DataBackup::importFromJson(
        R"({"money":"7","getNiwatoriStats":["0","2"],"empty":[],"blank":[null],"mixed":[1.9,true,"x",null],)"
        R"("DEBUG.logs":["a","b"],"System.MigrationNo":1,"System.BackupDate":"2025-05-21 20:49:38"})"));
    auto& d = so->data;
    EXPECT_EQ(d.get("money"), SaveValue("7"));
    EXPECT_EQ(d.get("getNiwatoriStats"), SaveValue::make<IntVector>({0, 2}));
    EXPECT_EQ(d.get("empty"), SaveValue::make<IntVector>({}));
    EXPECT_EQ(d.get("blank"), SaveValue::make<IntVector>({}));
    // Elements are cut to integers: 1.9 gives 1, true gives 1, "x" and null give 0. A lone null,
    // as in "blank", gives an empty vector instead.
    EXPECT_EQ(d.get("mixed"), SaveValue::make<IntVector>({1, 1, 0, 0}));
    // This key is exempt from the integer rule and keeps its texts.
    EXPECT_EQ(d.get("DEBUG.logs"), SaveValue::list({"a", "b"}));
    // The imported text has neither an app version nor a backup version, yet both are in the map
    // afterwards.
    EXPECT_EQ(d.get("System.AppVer"), SaveValue("1.2.3"));
    EXPECT_EQ(d.get("System.BackupVer"), SaveValue("0.1.0"));
    EXPECT_EQ(d.get("System.BackupDate"), SaveValue("2025-05-21 20:49:38"));
    EXPECT_TRUE(d.get("old").isNull());
    EXPECT_TRUE(d.get("unflushed").isNull());

    // Flushed: the previous save's rows are gone and do not come back.
    EXPECT_FALSE(rows().count("old"));
    so = restart();
    EXPECT_FALSE(so->data.has("old"));
    EXPECT_EQ(so->data.get("getNiwatoriStats"), SaveValue::make<IntVector>({0, 2}));
}

TEST_F(BackupTest, ImportMigratesAnOldBackup) {
    auto so = open();
    // The second argument turns off the flush, so the result is visible in the map only. The text
    // has no System.MigrationNo, which makes the batch run on the imported keys.
    ASSERT_TRUE(DataBackup::importFromJson(R"({"noad":"1","lastAppData":55})", false));
    EXPECT_EQ(so->data.get("System.NoAds"), SaveValue(true));
    EXPECT_EQ(so->data.get("System.LastLaunch"), SaveValue(55));
    EXPECT_EQ(so->data.get("System.MigrationNo"), SaveValue(1));
    EXPECT_TRUE(rows().empty());  // not flushed
}

TEST_F(BackupTest, ImportOfNoJsonLeavesTheMap) {
    auto so = open();
    so->data["a"] = 1;
    const SaveMap before = so->data;
    // Both deep texts are well-formed JSON and are refused for their nesting alone; walking 50000
    // levels recursively could exhaust the stack.
    const std::string deepArray = R"({"a":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    std::string deepObject;
    for (int i = 0; i < 50000; ++i) deepObject += R"({"k":)";
    deepObject += "1" + std::string(50000, '}');
    for (const std::string& bad : {std::string("not json"), std::string("[1,2]"), std::string("{\"a\":"),
                                   std::string(), deepArray, deepObject}) {
        EXPECT_FALSE(DataBackup::importFromJson(bad)) << bad.substr(0, 40);
        // A refused text must not leave a half-replaced save, so the whole map is compared after
        // each attempt.
        EXPECT_EQ(so->data, before);
        EXPECT_FALSE(DataBackup::dataCheck(bad)) << bad.substr(0, 40);
    }
    EXPECT_GE(logs.find("[DataBackup] <ERROR> importFromJson() @ インポートエラー"), 0);
}

TEST_F(BackupTest, DataCheckSummarises) {
    // No store is opened: the check works on the text alone. It reports the stamps without their
    // "System." prefix and adds the requested keys, with undefined for those the text lacks.
    auto check = DataBackup::dataCheck(R"({"System.BackupDate":"2025-05-21 20:49:38","money":"5"})", {"money", "gem"});
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->get("AppVer").isUndefined());
    EXPECT_EQ(check->get("BackupDate"), SaveValue("2025-05-21 20:49:38"));
    EXPECT_EQ(check->get("money"), SaveValue("5"));
    EXPECT_TRUE(check->get("gem").isUndefined());
    EXPECT_FALSE(DataBackup::dataCheck("nope"));
    EXPECT_GE(logs.find("dataCheck() @ データチェックエラー"), 0);
}

TEST_F(BackupTest, ExportImportRoundTripThroughTheStore) {
    auto so = open();
    so->data["n"] = 2.5;
    so->data["v"] = SaveValue::make<IntVector>({4, 5});
    so->data["s"] = SaveValue::make<StringVector>({"a", std::nullopt});
    so->data["l"] = SaveValue::list({"x", 1});
    auto text = DataBackup::exportToJson();
    ASSERT_TRUE(text);
    // Changing the value after the export proves that the 2.5 below comes from the text and not
    // from the live map.
    so->data["n"] = 0;
    ASSERT_TRUE(DataBackup::importFromJson(*text));
    EXPECT_EQ(so->data.get("n"), SaveValue(2.5));
    EXPECT_EQ(so->data.get("v"), SaveValue::make<IntVector>({4, 5}));
    // Lists come back as int vectors: the import's rule for the game state's arrays.
    EXPECT_EQ(so->data.get("s"), SaveValue::make<IntVector>({0, 0}));
    // "x" is no number and becomes 0, while the 1 beside it survives.
    EXPECT_EQ(so->data.get("l"), SaveValue::make<IntVector>({0, 1}));
}

}  // namespace
}  // namespace mofu::test
