/*
 * Checks the JSON snapshots that put the game at the start of a chosen town or just before the
 * ending. The first tests read each stored file straight from the source tree and compare it with
 * its row in the table of expected values, then pass the text through the freshening step and
 * through the failure cases. The last ones press the developer buttons in a running game and look
 * at the state and title that come back.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Scene/StageSnapshot.h"
#include "devtools/DevFixture.h"
#include "platform/headless/HeadlessFiles.h"
#include "state/StageSnapshotRows.h"

namespace mofu::test {
namespace {

using Json = nlohmann::ordered_json;

Json stored(const SnapshotRow& r) {
    const auto path = std::filesystem::path(MOFU_SOURCE_DIR) / StageSnapshot::FOLDER /
                      StageSnapshot::fileName(r.ending ? StageSnapshot::ENDING : r.town);
    std::ifstream in(path);
    // Exceptions are off: a missing or damaged file gives a discarded value, which fails the
    // caller's is_object check and stops that test before any field is read.
    return Json::parse(in, nullptr, false);
}

// A value may be stored as text or as a plain number, so both forms are brought to double.
double number(const Json& v) { return v.is_string() ? std::stod(v.get<std::string>()) : v.get<double>(); }
// Both ends are included and the range is cut at the end of the list, so a short array gives a low
// count and no read past it.
int count(const Json& list, int value, int from, int to) {
    int n = 0;
    for (int i = from; i <= to && i < static_cast<int>(list.size()); ++i) n += list[i].get<int>() == value;
    return n;
}

TEST(StageSnapshotFiles, EachHoldsItsRowOfValues) {
    for (const SnapshotRow& r : snapshotRows()) {
        const std::string name = StageSnapshot::fileName(r.ending ? StageSnapshot::ENDING : r.town);
        SCOPED_TRACE(name);
        const Json j = stored(r);
        ASSERT_TRUE(j.is_object());
        const auto keys = snapshotKeys(r);
        EXPECT_EQ(j.size(), keys.size());
        EXPECT_EQ(keys.size(), r.town == 2 && !r.ending ? 107u : 108u);
        for (const auto& k : keys) EXPECT_TRUE(j.contains(k)) << k;
        EXPECT_EQ(number(j["selectFieldKey"]), r.town);
        EXPECT_EQ(number(j["selectAreaKey"]), r.area);
        // The tolerance is relative: a row of 1e6 may differ by 1e-6, and a row of 0 must match
        // exactly.
        EXPECT_NEAR(number(j["money"]), r.money, std::fabs(r.money) * 1e-12);
        EXPECT_EQ(number(j["rankUpItem"]), r.diamonds);
        // Counting status 2 over all 42 and then over the first r.chickens alone proves that none
        // stands outside the leading block: with 5 chickens both counts must be 5.
        EXPECT_EQ(count(j["getNiwatoriStats"], 2, 1, 42), r.chickens);
        EXPECT_EQ(count(j["getNiwatoriStats"], 2, 1, r.chickens), r.chickens) << "the first ones by number";
        EXPECT_EQ(j["getNiwatoriLevels"][1].get<int>(), r.level1);
        EXPECT_EQ(j["getNiwatoriRanks"][1].get<int>(), r.rank1);
        EXPECT_EQ(count(j["getBadgeStats2"], 1, 1, r.shopBadges), r.shopBadges);
        EXPECT_EQ(count(j["getBadgeStats2"], 1, 1, 40), r.shopBadges);
        EXPECT_EQ(j["getBadgeLevels"][3].get<int>(), r.badge3Level);
        EXPECT_EQ(count(j["getSkillStats"], 1, 1, 5), r.skills);
        EXPECT_EQ(count(j["fieldStatus"], 1, 1, 10), r.townsDone);
        EXPECT_EQ(number(j["tutoStat"]), r.tutoStat);
        ASSERT_EQ(j["DEBUG.logs"].size(), static_cast<std::size_t>(r.logRows));
        // Row 0 is left out of the prefix check.
        for (std::size_t i = 1; i < j["DEBUG.logs"].size(); ++i)
            EXPECT_EQ(j["DEBUG.logs"][i].get<std::string>().rfind("手動\t", 0), 0u) << "manual rows only";
        EXPECT_EQ(j["playerName"], "マザー");
        EXPECT_EQ(j["loadOK"], "1");
        EXPECT_EQ(j["badgeTutoStat"], "1");
    }
}

TEST(StageSnapshotFiles, OverwritesMakeTheLoadStartFresh) {
    const Json town = Json::parse(StageSnapshot::freshen(stored(snapshotRows()[3]).dump(), 5, 1.7e12));
    EXPECT_EQ(town["chudanTimeMoney"], 1.7e12);
    EXPECT_EQ(town["skillIntervalStat"], Json::array({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(town["kanemochiInterval"], 300);
    EXPECT_EQ(town["selectAreaKey"], 1);
    EXPECT_EQ(town["selectFieldKey"], 5);
    const Json ending = Json::parse(StageSnapshot::freshen(stored(snapshotRows().back()).dump(), StageSnapshot::ENDING, 1.7e12));
    EXPECT_EQ(number(ending["selectAreaKey"]), 79) << "the ending check keeps its place";
    EXPECT_EQ(ending["houchiMoney"], 0);
}

TEST(StageSnapshotFiles, AMissingOrDamagedSnapshotReadsEmpty) {
    const auto root = std::filesystem::temp_directory_path() / "mofu-no-snapshots";
    std::filesystem::create_directories(root / StageSnapshot::FOLDER);
    plat::HeadlessFiles files(root.string(), root.string());
    EXPECT_EQ(StageSnapshot::read(files, 4), "");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the read below.
    std::ofstream(root / StageSnapshot::FOLDER / "stage4.json") << "{ not json";
    EXPECT_EQ(StageSnapshot::freshen(StageSnapshot::read(files, 4), 4, 0), "");
    // This is valid JSON but an array, and it is refused like broken text.
    EXPECT_EQ(StageSnapshot::freshen("[1, 2]", 4, 0), "");
    std::filesystem::remove_all(root);
}

struct SnapshotLoadTest : DevTest {
    // The developer buttons are tapped on the opened title, so the title animation is tapped first
    // when titleFlg is not set, and one step lets that take effect. A failed ASSERT leaves only
    // this helper, not the calling test.
    void press(const std::string& name) {
        if (!title()->titleFlg) {
            ASSERT_TRUE(h.tap("anime_title"));
            h.step();
        }
        ASSERT_TRUE(h.tap(name));
    }
};

TEST_F(SnapshotLoadTest, OnlyTownsTwoToTenHaveData) {
    for (int n : {-1, 0, 1, 11, 99}) EXPECT_EQ(title()->getStageData(n), "") << n;
    for (int n = 2; n <= 10; ++n) EXPECT_FALSE(title()->getStageData(n).empty()) << n;
}

TEST_F(SnapshotLoadTest, TheTownJumpLoadsTheNextTownAndRebuildsTheTitle) {
    auto oldTitle = title();
    auto oldPro = h.main().pro;
    press("moveFieldButton");
    ASSERT_TRUE(h.settle());
    ASSERT_NE(title(), oldTitle) << "the scene was rebuilt";
    ASSERT_NE(h.main().pro, oldPro);
    EXPECT_EQ(pro().selectFieldKey, 2);
    EXPECT_EQ(pro().selectAreaKey, 1);
    EXPECT_DOUBLE_EQ(pro().money, 6844141.5365827);
    EXPECT_EQ(title()->moveField_text->text(), "ステージ移動2");
    EXPECT_TRUE(data().get("System.SentUniqueStageEvents").isUnset());
    EXPECT_EQ(h.storedValue("selectFieldKey").value_or(""), "2") << "stored at once";

    // Entered within two minutes of the load: no time away to pay.
    h.advance(60000);
    ASSERT_TRUE(h.tapTitleStart());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(pro().houchiMoney, 0);
}

TEST_F(SnapshotLoadTest, TheEndingCheckStandsOneAreaBeforeTheEnd) {
    press("edKakuninButton");
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(pro().selectFieldKey, 10);
    EXPECT_EQ(pro().selectAreaKey, 79);
    EXPECT_EQ(pro().rankUpItem, 71255);
    EXPECT_EQ(title()->moveField_text->text(), "ステージ移動10");
}

}  // namespace
}  // namespace mofu::test
