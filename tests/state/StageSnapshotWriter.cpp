// Writes the developer panel's stage snapshots (textfile/debug/) when MOFU_WRITE_SNAPSHOTS names the
// folder to write to; otherwise skipped. It plays a fresh game headless with the automatic play towards
// each town, sets the values each snapshot must show, and exports the save map as the JSON backup.
//
//   MOFU_WRITE_SNAPSHOTS=$PWD/textfile/debug build/test_state --gtest_filter='StageSnapshotWriter.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Scene/StageSnapshot.h"
#include "devtools/BalanceDebugger.h"
#include "devtools/Debug.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataBackup.h"
#include "kilnkit/utility/Str.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/StageSnapshotRows.h"
#include "support/GameHarness.h"

namespace mofu::test {
namespace {

using Json = nlohmann::ordered_json;

// %.15g keeps up to 15 significant digits and drops trailing zeros, so 75000 gives "75000" and a
// present-day moment in milliseconds, 13 digits long, stays whole. From 1e15 on the text turns to
// the exponent form "1e+15".
std::string numberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Overwrites the played state with the row's values. It can run again on the same state with the
// same result, and the test relies on that by calling it before and after logging. Slots count
// from 1.
void applyRow(Pro& p, const SnapshotRow& r) {
    p.selectFieldKey = r.town;
    p.selectAreaKey = r.area;
    p.money = r.money;
    p.rankUpItem = r.diamonds;
    // With chickens = 3, slots 1 to 3 get status 2 and the others 0. An owned chicken still at
    // level 0 is raised to level and rank 1, while one that the play has already levelled keeps
    // its values.
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
        p.getNiwatoriStats[i] = i <= r.chickens ? 2 : 0;
        if (i > r.chickens) p.getNiwatoriLevels[i] = p.getNiwatoriRanks[i] = 0;
        else if (p.getNiwatoriLevels[i] == 0) p.getNiwatoriLevels[i] = p.getNiwatoriRanks[i] = 1;
    }
    // Must follow the loop, which would otherwise leave chicken 1 at the level the play reached.
    p.getNiwatoriLevels[1] = r.level1;
    p.getNiwatoriRanks[1] = r.rank1;
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i) p.getBadgeStats2[i] = i <= r.shopBadges ? 1 : 0;
    for (int i = 1; i <= Pro::BADGE_MAX; ++i) p.getBadgeStats[i] = p.getBadgeLevels[i] = 0;
    // Set after the loop has cleared the badges. Badge 5 is owned but stays at level 0.
    p.getBadgeStats[3] = p.getBadgeStats[5] = 1;
    p.getBadgeLevels[3] = r.badge3Level;
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) p.getSkillStats[i] = i <= r.skills ? 1 : 0;
    for (int i = 1; i < static_cast<int>(p.fieldStatus.size()); ++i) p.fieldStatus[i] = i <= r.townsDone ? 1 : 0;
    p.tutoStat = r.tutoStat;
    std::fill(p.knockDownEnemyNum.begin(), p.knockDownEnemyNum.end(), 0);
    p.ed = 0;
    p.edLoopCount = 1;
    p.playerName = "マザー";
    p.badgeTutoStat = 1;
    p.gachaTutoStat = 3;
    p.tutoRichFlg = 1;
    p.takaraFirstFlg = p.takaraFirstFreeFlg = 1;
    // 0 just for the town 2 row that is not the ending. Town 3, for instance, gives 1 and so a
    // reviewFlg of 2.
    const int later = r.town == 2 && !r.ending ? 0 : 1;
    p.subTakaraFirstFlg = p.subTakaraFirstFreeFlg = later;
    p.reviewFlg = later ? 2 : 0;
    p.soundBgmFlg = p.soundSeFlg = Pro::SOUND_ON;
    p.selectEnemyHP = r.enemyHP;
}

// Picks the row's keys out of the full export, then overwrites the values that must not come from
// the played game. A failed export is reported and goes on with an empty object, so the picked
// keys start as empty texts.
Json snapshotJson(GameHarness& h, const SnapshotRow& r) {
    const auto exported = DataBackup::exportToJson();
    EXPECT_TRUE(exported);
    const Json all = Json::parse(exported.value_or("{}"));
    Json out = Json::object();
    for (const std::string& key : snapshotKeys(r)) {
        Json v = all.contains(key) ? all[key] : Json("");
        // Scalars are stored as texts holding the decimal value.
        if (v.is_number() && key != "System.LastLaunch" && key != "System.PlayTimeSec") {
            v = numberText(v.get<double>());
            if (key == "chudanTimeMoney" || key == "chudanTimeOther") v = v.get<std::string>() + ".0";
        }
        if (v.is_null()) v = "";
        out[key] = v;
    }
    out["money"] = numberText(r.money);
    out["System.BKUserId"] = "";
    out["System.MigrationNo"] = "1";
    out["System.SendWaitingEvents"] = "";
    out["System.NoAds"] = false;
    out["System.ZrPushFlg"] = false;
    out["System.BackupVer"] = DataBackup::VERSION;
    // The moments of a save taken now.
    const double now = h.clock().epochMs();
    const std::string day = Str::dateFormat(now, "yyyy-MM-dd");
    out["install_date_label"] = out["active_label"] = day;
    // A moment of 1700000000000 ms is written as "1700000000000.0", while System.LastLaunch below
    // holds whole seconds as a number, 1700000000.
    out["chudanTimeMoney"] = out["chudanTimeOther"] = numberText(now) + ".0";
    out["System.LastLaunch"] = static_cast<std::int64_t>(now / 1000);
    out["ini"] = "1";
    out["install"] = "1";
    // Written just when the row's keys include it. Town 3 gives
    // "Stage-First-001-Begin,Stage-First-002-Begin", and town 1 gives an empty text.
    if (out.contains("System.SentUniqueStageEvents")) {
        std::string sent;
        for (int t = 1; t < r.town; ++t) sent += (sent.empty() ? "" : ",") + std::string("Stage-First-00") + std::to_string(t) + "-Begin";
        out["System.SentUniqueStageEvents"] = sent;
    }
    return out;
}

TEST(StageSnapshotWriter, WritesTheTenSnapshots) {
    const char* folder = std::getenv("MOFU_WRITE_SNAPSHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "MOFU_WRITE_SNAPSHOTS names the folder to write to";
    GameHarness::Options o;
    o.settings.debug = true;
    GameHarness h(o);
    ASSERT_TRUE(h.settle());
    // The same game runs through the rows, so progress from one row carries into the next.
    for (const SnapshotRow& r : snapshotRows()) {
        Pro& p = *h.main().pro;
        auto& d = *Debug::debugger();
        // Play towards the town; the values the snapshot must show are set afterwards in any case.
        for (int play = 0; play < 40 && p.selectFieldKey < r.town; ++play) d.autoPlay(1);
        // Applied first so that the logged play data is taken from the row's values, and again
        // below because the advance and the logging run on the live state.
        applyRow(p, r);
        h.advance(3600000);
        d.resetPlayData();
        // Counts from 1, so logRows = 4 makes three calls after the reset.
        for (int row = 1; row < r.logRows; ++row) d.loggingPlayData();
        applyRow(p, r);
        // The export reads the save map, so the state has to be saved before snapshotJson().
        p.dataSave();
        const Json j = snapshotJson(h, r);
        // The folder must exist, as a stream creates no directories. The ending row takes its name
        // from ENDING instead of its town.
        std::ofstream(std::string(folder) + "/" + StageSnapshot::fileName(r.ending ? StageSnapshot::ENDING : r.town))
            << j.dump(1) << "\n";
    }
}

}  // namespace
}  // namespace mofu::test
